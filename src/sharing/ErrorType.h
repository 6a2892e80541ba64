#pragma once

// Why the sharing manager refused to store a downloaded level; 0 is no error and is never passed.
enum ErrorType
{
    // A level of that name is already in the downloaded-levels location.
    ErrorAlreadyDownloaded = 1,
    // The location already holds 96 levels.
    ErrorLocationFull = 2
};

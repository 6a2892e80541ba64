#pragma once

// Sizes of the JPEG thumbnails of levels and solutions.
class ThumbnailUtils
{
public:
    enum ThumbnailType
    {
        Level = 0,
        Solution = 1
    };

    // Edge length in pixels for the current asset profile.
    static int GetThumbnailSize(ThumbnailType type);
};

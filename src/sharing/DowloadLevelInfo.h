#pragma once

#include "lang/Array.h"
#include "lang/String.h"

// The file a download reports: where it came from, its thumbnail, and the bytes as received.
struct DowloadLevelInfo
{
    // For an entry of a solution list the entry's player id; empty otherwise.
    lang::String name;
    lang::String fileName;
    lang::String thumbnailFileName;
    lang::String fileUrl;
    lang::String thumbnailUrl;
    lang::String lastModified;
    lang::String eTag;
    lang::Array<unsigned char> fileData;
    lang::Array<unsigned char> thumbnailData;

    void Reset();
};

#pragma once

#include "lang/Array.h"
#include "lang/String.h"

// Everything an upload sends, and the address the server gave the uploaded level.
struct UploadLevelInfo
{
    lang::String playerId;
    lang::String deviceId;
    lang::String version;
    // The level's property-list text, plain.
    lang::String levelText;
    lang::Array<unsigned char> levelThumbnail;
    lang::Array<unsigned char> solutionThumbnail;
    lang::String author;
    bool isPublic = false;
    bool solution = false;
    lang::String locationSlug;
    lang::String levelSlug;
    int score = 0;
    lang::String title;
    lang::String url;

    void Reset();
    void Swap(UploadLevelInfo& other);
};

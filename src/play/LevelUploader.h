#pragma once

#include "lang/String.h"

namespace zq
{
struct ImageData;
struct LevelLayout;
} // namespace zq

// Where the level-play controller hands an own level the player shares; the sharing manager takes it.
class LevelUploader
{
public:
    virtual ~LevelUploader() = default;

    // Starts the upload in the background, whose outcome the uploader reports to its own listeners. The
    // image is encoded at once, so its pixels need not outlive the call.
    virtual void UploadLevel(const zq::ImageData& image, const zq::LevelLayout& layout,
                             const lang::String& title, const lang::String& playerId,
                             const lang::String& author, bool isPublic) = 0;
};

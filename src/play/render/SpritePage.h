#pragma once

#include "play/render/CountedArrayStorage.h"
#include "play/render/Frame.h"
#include "play/render/Texture.h"

namespace zq
{

// A texture atlas of the level screen: its frames, addressed by index, and the sheet they lie on.
// Empty until loaded.
struct SpritePage
{
    static constexpr int MaxFrames = 256;

    CountedArrayStorage<Frame, MaxFrames> frames;
    Texture texture;

    SpritePage();
};

} // namespace zq

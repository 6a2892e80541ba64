#pragma once

#include "lang/String.h"
#include "play/render/CountedArrayStorage.h"
#include "play/render/Frame.h"
#include "play/render/Texture.h"

namespace zq
{

class SequentialAllocator;

// A texture atlas of the level screen: its frames, addressed by index, and the sheet they lie on.
// Empty until loaded.
struct SpritePage
{
    static constexpr int MaxFrames = 256;

    CountedArrayStorage<Frame, MaxFrames> frames;
    Texture texture;

    SpritePage();

    // The page named without extension, from the asset tree. A sheet that cannot be opened throws
    // io::IOException naming "{name}.pvr"; the sheet and its frames are not decoded yet, so the page
    // stays empty.
    int Load(const lang::String& name, SequentialAllocator& allocator);
    // The texture is released and the frames dropped.
    void Unload();
};

} // namespace zq

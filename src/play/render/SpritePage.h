#pragma once

#include "lang/String.h"
#include "play/render/Texture.h"
#include "world/records/CountedArrayStorage.h"
#include "world/records/Frame.h"
#include "world/records/FrameListUtils.h"

namespace io
{
class InputStream;
}

namespace zq
{

class SequentialAllocator;

// A texture atlas of the level screen: its frames, addressed by their index in the frame list, and
// the sheet they lie on. Empty until loaded; it may be loaded again once unloaded.
struct SpritePage
{
    static constexpr int MaxFrames = FrameListUtils::MaxFrames;

    CountedArrayStorage<Frame, MaxFrames> frames;
    Texture texture;

    SpritePage();
    SpritePage(const SpritePage&) = delete;
    SpritePage& operator=(const SpritePage&) = delete;

    // The sheet "{name}.pvr" and the frame list "{name}.plist" from the asset tree; 1 once loaded.
    // Throws io::IOException naming the file when the sheet cannot be loaded (TextureUtils) and naming
    // the page when its frame list is missing, has no "frames" or more than the page holds; the page
    // is then left empty.
    int Load(const lang::String& name, SequentialAllocator& allocator);
    // Appends frames from a regions text of "name x y w h" lines: 1 at an empty line, the end of the
    // stream or a line longer than 254 characters, 0 at a line that does not hold a name and four
    // numbers or a frame beyond what the page holds.
    int LoadRegions(io::InputStream& stream);
    // The texture is released and the frames dropped.
    void Unload();
};

} // namespace zq

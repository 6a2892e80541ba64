/*
 * Fills a page with a texture and the frame rectangles on it, either both from named assets or
 * frames alone from a text stream. Load starts from an empty page and empties it again if the
 * frame list fails, whereas LoadRegions adds to the frames already there and keeps those read
 * before a bad line.
 */
#include "play/render/SpritePage.h"

#include "Containers/DataDictionary.h"
#include "io/IOException.h"
#include "io/InputStream.h"
#include "lang/Format.h"
#include "play/render/TextureUtils.h"
#include "world/progress/SerializationUtils.h"
#include "world/records/FrameListUtils.h"

#include <cstdio>
#include <memory>

namespace zq
{

namespace
{

// Far above any frame list of a page's 256 frames.
const int MaxFrameListBytes = 1 << 20;

// The longest line of a regions text.
const int MaxRegionLine = 254;

} // namespace

SpritePage::SpritePage() : frames(), texture() {}

// Frame lists

int SpritePage::Load(const lang::String& name, SequentialAllocator& allocator)
{
    // The old texture has to be released while its name is still known, and the frame count has to
    // restart at zero.
    Unload();
    TextureUtils::LoadCompressedTexture(texture, name, allocator);
    const std::unique_ptr<Containers::DataDictionary> list(SerializationUtils::LoadDictionary(
        lang::Format("{0}.plist", name).format(), true, MaxFrameListBytes));
    if (list == nullptr || !FrameListUtils::AppendFrames(*list, frames))
    {
        Unload();
        lang::throwError(
            io::IOException(lang::Format("Sprite page {0} has no frame list it can hold", name)));
    }
    return 1;
}

// Regions text

int SpritePage::LoadRegions(io::InputStream& stream)
{
    for (;;)
    {
        char line[MaxRegionLine + 1];
        int length = 0;
        unsigned char c = 0;
        bool ended = false;
        for (;;)
        {
            if (stream.read(&c, 1) != 1)
            {
                ended = true;
                break;
            }
            if (c == '\n')
            {
                break;
            }
            if (length == MaxRegionLine)
            {
                return 1;
            }
            line[length++] = static_cast<char>(c);
        }
        line[length] = '\0';
        if (length == 0)
        {
            return 1;
        }
        char regionName[MaxRegionLine + 1];
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        // The name is parsed only to be skipped, and its buffer is as long as the line's, so the
        // 254 limit fits. Room is checked once a line has arrived, so a full page followed by an
        // empty line still gives 1.
        if (std::sscanf(line, "%254s %d %d %d %d", regionName, &x, &y, &w, &h) != 5 ||
            frames.count >= frames.capacity)
        {
            return 0;
        }
        // The line "leaf 10 50 20 30" gives left 10, right 30, top 50 and bottom 20: y is the
        // larger edge.
        frames.elements[frames.count] = Frame{Rect{static_cast<float>(y), static_cast<float>(y - h),
                                                   static_cast<float>(x), static_cast<float>(x + w)}};
        ++frames.count;
        // A last line without a newline is stored before the end of the stream is honoured.
        if (ended)
        {
            return 1;
        }
    }
}

void SpritePage::Unload()
{
    texture.Unload();
    frames.count = 0;
}

} // namespace zq

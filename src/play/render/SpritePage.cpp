#include "play/render/SpritePage.h"

#include "Containers/DataDictionary.h"
#include "io/IOException.h"
#include "io/InputStream.h"
#include "lang/Format.h"
#include "play/render/TextureUtils.h"
#include "world/progress/SerializationUtils.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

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
    Unload();
    TextureUtils::LoadCompressedTexture(texture, name, allocator);
    const std::unique_ptr<Containers::DataDictionary> list(SerializationUtils::LoadDictionary(
        lang::Format("{0}.plist", name).format(), true, MaxFrameListBytes));
    if (list == nullptr || !AppendFrames(*list, frames))
    {
        Unload();
        lang::throwError(
            io::IOException(lang::Format("Sprite page {0} has no frame list it can hold", name)));
    }
    return 1;
}

bool SpritePage::AppendFrames(const Containers::DataDictionary& list, CountedArray<Frame>& frames)
{
    const Containers::DataDictionary* const entries = list.GetValueDictionary("frames");
    if (entries == nullptr)
    {
        return false;
    }
    for (int i = 0; i < entries->Size(); ++i)
    {
        const Containers::DataDictionary* const entry = entries->GetValueDictionary(i);
        if (entry == nullptr || !entry->ContainsKey("frame"))
        {
            continue;
        }
        if (frames.count >= frames.capacity)
        {
            return false;
        }
        frames.elements[frames.count] = ParseFrame(entry->GetValueString("frame"));
        ++frames.count;
    }
    return true;
}

Frame SpritePage::ParseFrame(const lang::String& text)
{
    std::string blanked = text.c_str();
    for (char& c : blanked)
    {
        if (c == '{' || c == '}')
        {
            c = ' ';
        }
    }
    int values[4] = {0, 0, 0, 0};
    size_t start = 0;
    for (int& value : values)
    {
        if (start > blanked.size())
        {
            break;
        }
        const size_t comma = blanked.find(',', start);
        const size_t end = comma == std::string::npos ? blanked.size() : comma;
        value = std::atoi(blanked.substr(start, end - start).c_str());
        start = end + 1;
    }
    const float x = static_cast<float>(values[0]);
    const float y = static_cast<float>(values[1]);
    return Frame{Rect{y + static_cast<float>(values[3]), y, x, x + static_cast<float>(values[2])}};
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
        if (std::sscanf(line, "%254s %d %d %d %d", regionName, &x, &y, &w, &h) != 5 ||
            frames.count >= frames.capacity)
        {
            return 0;
        }
        frames.elements[frames.count] = Frame{Rect{static_cast<float>(y), static_cast<float>(y - h),
                                                   static_cast<float>(x), static_cast<float>(x + w)}};
        ++frames.count;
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

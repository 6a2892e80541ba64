/*
 * Turns a sprite page's property list into frames: AppendFrames walks the entries and ParseFrame
 * converts each one's text to a rectangle. Frames go behind those already in the array.
 */
#include "world/records/FrameListUtils.h"

#include "Containers/DataDictionary.h"

#include <cstdlib>
#include <string>

namespace zq
{

bool FrameListUtils::AppendFrames(const Containers::DataDictionary& list, CountedArray<Frame>& frames)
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
        // The frames appended so far stay in the array when the rest do not fit.
        if (frames.count >= frames.capacity)
        {
            return false;
        }
        frames.elements[frames.count] = ParseFrame(entry->GetValueString("frame"));
        ++frames.count;
    }
    return true;
}

Frame FrameListUtils::ParseFrame(const lang::String& text)
{
    std::string blanked = text.c_str();
    for (char& c : blanked)
    {
        // atoi skips leading blanks but would stop at a brace and give 0.
        if (c == '{' || c == '}')
        {
            c = ' ';
        }
    }
    int values[4] = {0, 0, 0, 0};
    size_t start = 0;
    for (int& value : values)
    {
        // After the last piece start lies one past the end, where substr would throw; the
        // remaining values stay 0.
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
    // "{{2,4},{30,20}}" gives the values 2, 4, 30, 20 and so the rectangle (24, 4, 2, 32).
    return Frame{Rect{y + static_cast<float>(values[3]), y, x, x + static_cast<float>(values[2])}};
}

} // namespace zq

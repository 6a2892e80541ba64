/*
 * Reads, checks and writes the frame rectangles of a sprite page. parse and text are counterparts:
 * one turns a property list into Frame records, the other turns records into such a list. parse
 * looks only at the form of the numbers; whether the rectangles fit is left to check, which is
 * given the texture's size. The three share no state, so a caller hands the frames from one to the
 * next.
 */
#include "asset-build/art/FrameList.h"

#include "Containers/DataDictionary.h"
#include "asset-build/BuildError.h"
#include "asset-build/plists/PropertyListFile.h"

#include <cstdio>

namespace assetbuild
{

namespace
{

bool placeholder(const FrameList::Frame& frame)
{
    return frame.width == 1 && frame.height == 1;
}

bool overlap(const FrameList::Frame& a, const FrameList::Frame& b)
{
    // Edges are half open: frames at x 0 and x 8, both 8 wide, touch but do not overlap, as 8 < 0
    // + 8 is false.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// "{{x,y},{w,h}}" exactly, with whole numbers; false for anything else.
bool parseRectangle(const std::string& text, FrameList::Frame& frame)
{
    // sscanf returns 4 after the last number whether or not the closing braces follow, but it
    // reaches %n only when they do. used is then the length read, 13 for {{0,0},{8,8}}, so one
    // more character in text fails.
    int used = 0;
    return std::sscanf(text.c_str(), "{{%d,%d},{%d,%d}}%n", &frame.x, &frame.y, &frame.width, &frame.height,
                       &used) == 4 &&
           static_cast<size_t>(used) == text.size();
}

} // namespace

std::vector<FrameList::Frame> FrameList::parse(const std::string& path, const std::string& text)
{
    const std::string problem = PropertyListFile::problemOf(text);
    if (!problem.empty())
    {
        throw BuildError(path + ": not a property list: " + problem);
    }
    Containers::DataDictionary list;
    list.FromString(text.c_str());
    const Containers::DataDictionary* const entries = list.GetValueDictionary("frames");
    if (entries == nullptr)
    {
        throw BuildError(path + ": no frames dictionary");
    }
    std::vector<Frame> frames;
    for (int i = 0; i < entries->Size(); ++i)
    {
        Frame frame;
        frame.name = entries->GetKeys()[i].c_str();
        const Containers::DataDictionary* const entry = entries->GetValueDictionary(i);
        if (entry == nullptr || !entry->ContainsKey("frame") ||
            !parseRectangle(entry->GetValueString("frame").c_str(), frame))
        {
            throw BuildError(path + ": frame " + frame.name + " has no frame {{x,y},{w,h}} of whole numbers");
        }
        frames.push_back(frame);
    }
    return frames;
}

void FrameList::check(const std::string& page, const std::vector<Frame>& frames, int width, int height)
{
    for (size_t f = 0; f < frames.size(); ++f)
    {
        const Frame& frame = frames[f];
        // Compared by subtraction so that a large x or y cannot overflow a sum: in a texture 256
        // wide, a frame 32 wide may start at 224 but not at 225.
        if (frame.width < 1 || frame.height < 1 || frame.x < 0 || frame.y < 0 ||
            frame.x > width - frame.width || frame.y > height - frame.height)
        {
            throw BuildError(page + ": frame " + frame.name + " lies outside the " + std::to_string(width) +
                             " x " + std::to_string(height) + " texture");
        }
        // Looking at earlier frames only tests each pair once, and those have already passed the
        // range test.
        for (size_t g = 0; g < f; ++g)
        {
            if (overlap(frames[g], frame) && !(placeholder(frames[g]) && placeholder(frame)))
            {
                throw BuildError(page + ": frame " + frame.name + " overlaps frame " + frames[g].name);
            }
        }
    }
}

std::string FrameList::text(const std::vector<Frame>& frames)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<plist version=\"1.0\">\n    <dict>\n"
                       "        <key>frames</key>\n        <dict>\n";
    for (const Frame& frame : frames)
    {
        text += "            <key>" + frame.name +
                "</key>\n            <dict>\n                <key>frame</key>\n"
                "                <string>{{" +
                std::to_string(frame.x) + "," + std::to_string(frame.y) + "},{" +
                std::to_string(frame.width) + "," + std::to_string(frame.height) +
                "}}</string>\n            </dict>\n";
    }
    return text + "        </dict>\n    </dict>\n</plist>\n";
}

} // namespace assetbuild

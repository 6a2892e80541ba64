/*
 * Checks that a sprite page's frames lie on its texture without covering one another, and writes
 * frames as a property list. The two steps are separate: text checks nothing. It also puts names
 * into the XML unescaped, so they must hold no markup characters.
 */
#include "assetbuild/FrameList.h"

#include "assetbuild/BuildError.h"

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
    // Edges that only touch do not overlap: with x 0 and width 10 beside x 10, 10 < 10 is false.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

} // namespace

void FrameList::check(const std::string& page, const std::vector<Frame>& frames, int width, int height)
{
    for (size_t f = 0; f < frames.size(); ++f)
    {
        const Frame& frame = frames[f];
        // Subtracting the size from the texture avoids a sum that could overflow; on a 64 pixel
        // texture a frame 16 wide may start at 48 at most.
        if (frame.width < 1 || frame.height < 1 || frame.x < 0 || frame.y < 0 || frame.x > width - frame.width ||
            frame.y > height - frame.height)
        {
            throw BuildError(page + ": frame " + frame.name + " lies outside the " + std::to_string(width) +
                             " x " + std::to_string(height) + " texture");
        }
        // Comparing with earlier frames only tests each pair once. Two 1 x 1 frames may share a
        // pixel, but neither may lie on a larger frame.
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
        text += "            <key>" + frame.name + "</key>\n            <dict>\n                <key>frame</key>\n"
                "                <string>{{" + std::to_string(frame.x) + "," + std::to_string(frame.y) + "},{" +
                std::to_string(frame.width) + "," + std::to_string(frame.height) +
                "}}</string>\n            </dict>\n";
    }
    return text + "        </dict>\n    </dict>\n</plist>\n";
}

} // namespace assetbuild

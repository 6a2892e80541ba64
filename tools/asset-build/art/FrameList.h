#pragma once

#include <string>
#include <vector>

namespace assetbuild
{

// The frame list of a world sprite page, "{page}.plist": "frames", a dictionary of named frames in index
// order, each with "frame" = "{{x,y},{w,h}}" in the page's pixels, top left first.
class FrameList
{
public:
    struct Frame
    {
        std::string name;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    // The frames of a frame list's text, in its order, read as the game reads the list. A text that is no
    // property list, lacks "frames", or has an entry without a "frame" of four whole numbers is a
    // BuildError naming path and the entry, because the game would shift every later index.
    static std::vector<Frame> parse(const std::string& path, const std::string& text);
    // Every frame lies inside the width x height texture and no two overlap, except placeholders (1 x 1
    // frames), which may share their pixel with one another; a BuildError naming the page and the frame
    // otherwise, because the renderer would draw a neighbour's pixels or past the texture.
    static void check(const std::string& page, const std::vector<Frame>& frames, int width, int height);
    // The plain property-list text of the frames, in their order.
    static std::string text(const std::vector<Frame>& frames);
};

} // namespace assetbuild

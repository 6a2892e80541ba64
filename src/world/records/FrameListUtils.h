#pragma once

#include "lang/String.h"
#include "world/records/CountedArray.h"
#include "world/records/Frame.h"

namespace Containers
{
class DataDictionary;
}

namespace zq
{

// The frame lists of the sprite pages, property lists that name each frame's place on the sheet. The
// world measures its items from the same list that the level screen draws them from.
class FrameListUtils
{
public:
    // The most frames one page holds.
    static constexpr int MaxFrames = 256;

    // Appends the frames of a frame list in file order; an entry without "frame" is skipped, so later
    // entries take its index. False without a "frames" dictionary or with more frames than fit.
    static bool AppendFrames(const Containers::DataDictionary& list, CountedArray<Frame>& frames);
    // "{{x,y},{w,h}}" as the frame lists write a frame, as (y + h, y, x, x + w); text that is not a
    // number reads as 0.
    static Frame ParseFrame(const lang::String& text);
};

} // namespace zq

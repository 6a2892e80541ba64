#pragma once

namespace UI
{

// One animation's values: end values for one view, or amounts of change for a group of views, and how
// the animation runs. A plain record of thirteen 32-bit words.
struct AnimationParameters
{
    float x;
    float y;
    float width;
    float height;
    // Radians.
    float angle;
    float alpha;
    float scale;
    float pivotX;
    float pivotY;
    // 0 linear, 1 ease-in, 2 ease-out, 3 and 4 smooth; any other value runs linear.
    int curve;
    // Seconds before the first run starts.
    float delay;
    // Seconds of one run.
    float duration;
    // Number of runs; 0 repeats for ever.
    int repeat;
};

} // namespace UI

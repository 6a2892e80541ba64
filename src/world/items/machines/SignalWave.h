#pragma once

namespace zq
{

// One radio wave drawn between a remote and the item it drives.
struct SignalWave
{
    float offset;
    float scale;
    float alpha;
    // Seconds.
    float age;
};

} // namespace zq

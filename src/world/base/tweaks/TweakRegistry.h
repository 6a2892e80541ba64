#pragma once

#include "world/base/tweaks/Tweak.h"

#include <vector>

namespace zq
{

// The live-tunable variables a debug console may list, print, set and watch, in registration order.
class TweakRegistry
{
public:
    // Appends a copy. Names are letters, digits, '_', '/' and '-', each registered once; the registry
    // trusts its callers on both.
    void Add(const Tweak& tweak);
    // The first tweak with exactly this name, or null.
    const Tweak* Find(const char* name) const;
    // Its index, or -1.
    int FindIndex(const char* name) const;
    // Null outside 0 .. count - 1.
    const Tweak* Get(int index) const;
    int GetCount() const;
    void Reset();

private:
    std::vector<Tweak> tweaks;
};

} // namespace zq

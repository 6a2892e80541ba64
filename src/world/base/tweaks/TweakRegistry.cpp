/*
 * Keeps tweaks in a vector and finds them by a linear, case-sensitive scan. An index stays good
 * until Reset, but a returned pointer may dangle after the next Add, which can reallocate the
 * vector.
 */
#include "world/base/tweaks/TweakRegistry.h"

#include <cstring>

namespace zq
{

void TweakRegistry::Add(const Tweak& tweak)
{
    tweaks.push_back(tweak);
}

const Tweak* TweakRegistry::Find(const char* name) const
{
    return Get(FindIndex(name));
}

int TweakRegistry::FindIndex(const char* name) const
{
    if (name == nullptr)
    {
        return -1;
    }
    for (size_t i = 0; i < tweaks.size(); ++i)
    {
        // Stored names were cut to 31 characters, so a longer name matches nothing here.
        if (std::strcmp(tweaks[i].name, name) == 0)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const Tweak* TweakRegistry::Get(int index) const
{
    return index >= 0 && index < GetCount() ? &tweaks[static_cast<size_t>(index)] : nullptr;
}

int TweakRegistry::GetCount() const
{
    return static_cast<int>(tweaks.size());
}

void TweakRegistry::Reset()
{
    tweaks.clear();
}

} // namespace zq

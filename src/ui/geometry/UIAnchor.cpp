/*
 * Turns the settings' anchor words into numbers by their position in two tables.
 */
#include "ui/geometry/UIAnchor.h"

namespace
{

// The order must match UIAnchor's constants: "HCENTER" is at index 2, the value of
// UIAnchor::HCENTER.
const char* const HorizontalNames[] = {"HNONE", "LEFT", "HCENTER", "RIGHT", "HPIVOT"};
const char* const VerticalNames[] = {"VNONE", "TOP", "VCENTER", "BOTTOM", "VPIVOT", "BASELINE"};

template <int Count> int indexOf(const lang::String& name, const char* const (&names)[Count])
{
    for (int i = 0; i < Count; ++i)
    {
        if (name == names[i])
        {
            return i;
        }
    }
    return 0;
}

} // namespace

UIAnchor UIAnchor::fromString(const lang::String& horizontal, const lang::String& vertical)
{
    return {indexOf(horizontal, HorizontalNames), indexOf(vertical, VerticalNames)};
}

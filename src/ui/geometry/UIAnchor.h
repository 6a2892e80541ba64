#pragma once

#include "lang/String.h"

// Which point of a view is placed (its own anchor), or which point of another view it is placed on
// (the target anchor), horizontally and vertically; 0 on a side leaves that side unanchored.
struct UIAnchor
{
    static constexpr int HNONE = 0;
    static constexpr int LEFT = 1;
    static constexpr int HCENTER = 2;
    static constexpr int RIGHT = 3;
    static constexpr int HPIVOT = 4;

    static constexpr int VNONE = 0;
    static constexpr int TOP = 1;
    static constexpr int VCENTER = 2;
    static constexpr int BOTTOM = 3;
    static constexpr int VPIVOT = 4;
    static constexpr int BASELINE = 5;

    int horizontal;
    int vertical;

    // The settings' words, matched exactly ("HCENTER", "BOTTOM", ...); an empty or unknown word is 0.
    static UIAnchor fromString(const lang::String& horizontal, const lang::String& vertical);
};

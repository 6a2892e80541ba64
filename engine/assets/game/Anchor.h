#pragma once

#include "gr/Rect.h"

namespace game
{

// Where a sprite, composite sprite or string lies relative to the point it is drawn at. A plain value
// with no constructor of its own: every user sets both fields (the UI starts from TOP and LEFT).
struct Anchor
{
    enum Vertical : int
    {
        TOP = 0,
        VCENTER = 1,
        BOTTOM = 2,
        BASELINE = 3,
        VPIVOT = 4
    };
    enum Horizontal : int
    {
        LEFT = 0,
        HCENTER = 1,
        RIGHT = 2,
        HPIVOT = 3
    };

    Vertical vertical;
    Horizontal horizontal;

    // Sets the field that the word names ("TOP" .. "VPIVOT", "LEFT" .. "HPIVOT", case matters) and keeps
    // the other; a null or empty word changes nothing. lang::Exception "Invalid anchor: {0}" otherwise.
    void fromString(const char* word);
    // The rectangle moved as this anchor moves a sprite of its size with the given pivot.
    gr::Rect offsetRect(const gr::Rect& rect, int pivotX, int pivotY) const;
    // Leaves both integers unchanged: callers that place by pivot only keep their coordinates.
    void offset(int& x, int& y, int width, int height, int pivotX) const;

    // How far a box of the given height and pivot lies above the point it is drawn at: the box's top is
    // the point's y minus this. Halves are rounded down.
    int verticalOffset(int height, int pivotY) const;
    // How far such a box lies left of the point.
    int horizontalOffset(int width, int pivotX) const;
};

} // namespace game

/*
 * Turns an anchor into the distance between a box's top left corner and the point it is drawn at.
 * The two axes are independent: each has its own field and its own offset function, and offsetRect
 * subtracts both results from a rectangle. fromString sets one axis per call, so naming both takes
 * two calls.
 */
#include "game/Anchor.h"

#include "lang/Exception.h"

#include <cstring>

namespace game
{

namespace
{

// Rounded down for negative sizes too (an arithmetic shift).
int halfDown(int value)
{
    // 7 gives 3 and -3 gives -2, where -3 / 2 would give -1.
    return value >> 1;
}

struct Word
{
    const char* text;
    // Tells which field the value belongs to; the number alone can't, since TOP and LEFT are both
    // 0.
    bool vertical;
    int value;
};

const Word WORDS[] = {
    {"TOP", true, Anchor::TOP},          {"VCENTER", true, Anchor::VCENTER},
    {"BOTTOM", true, Anchor::BOTTOM},    {"BASELINE", true, Anchor::BASELINE},
    {"VPIVOT", true, Anchor::VPIVOT},    {"LEFT", false, Anchor::LEFT},
    {"HCENTER", false, Anchor::HCENTER}, {"RIGHT", false, Anchor::RIGHT},
    {"HPIVOT", false, Anchor::HPIVOT},
};

} // namespace

void Anchor::fromString(const char* word)
{
    if (word == nullptr || *word == 0)
    {
        return;
    }
    for (const Word& candidate : WORDS)
    {
        if (std::strcmp(candidate.text, word) == 0)
        {
            if (candidate.vertical)
            {
                vertical = static_cast<Vertical>(candidate.value);
            }
            else
            {
                horizontal = static_cast<Horizontal>(candidate.value);
            }
            return;
        }
    }
    lang::throwError(lang::Exception(lang::Format("Invalid anchor: {0}", word)));
}

gr::Rect Anchor::offsetRect(const gr::Rect& rect, int pivotX, int pivotY) const
{
    // Both edges of an axis move by the same amount, so the size stays. Centred on both axes, a
    // rectangle from (10, 20) to (30, 50) has dx 10 and dy 15 and becomes (0, 5) to (20, 35).
    const int dx = horizontalOffset(rect.width(), pivotX);
    const int dy = verticalOffset(rect.height(), pivotY);
    return gr::Rect(rect.left() - dx, rect.top() - dy, rect.right() - dx, rect.bottom() - dy);
}

void Anchor::offset(int&, int&, int, int, int) const {}

int Anchor::verticalOffset(int height, int pivotY) const
{
    switch (vertical)
    {
    case VCENTER:
        return halfDown(height);
    case BOTTOM:
        return height;
    // Both words use the pivot as given, whatever the height, so a pivot outside the box is
    // allowed.
    case BASELINE:
    case VPIVOT:
        return pivotY;
    case TOP:
        break;
    }
    return 0;
}

int Anchor::horizontalOffset(int width, int pivotX) const
{
    switch (horizontal)
    {
    case HCENTER:
        return halfDown(width);
    case RIGHT:
        return width;
    case HPIVOT:
        return pivotX;
    case LEFT:
        break;
    }
    return 0;
}

} // namespace game

/*
 * Keeps an ordered list of sprite parts and a cached bounding box over them, and draws the parts
 * as one picture. Adding or removing a part computes the box again, and draw relies on that cached
 * box to place the anchor. Parts without a sprite stay in the list and keep their index, but are
 * left out of both the box and the drawing.
 */
#include "game/CompoSprite.h"

#include "game/Sprite.h"
#include "gr/Context.h"
#include "gr/RenderState2D.h"
#include "math/truncate.h"

#include <algorithm>
#include <climits>

namespace game
{

namespace
{

// Sums of offsets and sizes may pass the int range for offsets that code (not a file) gives.
int clampToInt(long long value)
{
    return static_cast<int>(std::min<long long>(std::max<long long>(value, INT_MIN), INT_MAX));
}

} // namespace

CompoSprite::CompoSprite() : m_width(0), m_height(0), m_pivotX(0), m_pivotY(0) {}

CompoSprite::~CompoSprite() = default;

// The pointer leads into the part list, so don't keep it across addSprite or removeSprite.
// Changing an offset or sprite through it leaves the box as it was until calculateBounds is
// called.
CompoSprite::Entry* CompoSprite::getSpriteEntry(int index)
{
    return index >= 0 && index < m_parts.size() ? &m_parts[index] : nullptr;
}

void CompoSprite::addSprite(int index, const lang::String& name, float x, float y, Sprite* sprite)
{
    Entry entry;
    entry.name = name;
    entry.sprite = sprite;
    entry.sheet = sprite != nullptr ? sprite->getSheet() : nullptr;
    entry.x = x;
    entry.y = y;
    const int at = std::min(std::max(index, 0), m_parts.size());
    // This only makes room at the end; the shift then opens the gap. Inserting X at 1 into A B C
    // goes through A B C X and A B B C to A X B C.
    m_parts.add(entry);
    for (int i = m_parts.size() - 1; i > at; --i)
    {
        m_parts[i] = m_parts[i - 1];
    }
    m_parts[at] = entry;
    calculateBounds();
}

void CompoSprite::removeSprite(int index)
{
    if (index < 0 || index >= m_parts.size())
    {
        return;
    }
    m_parts.remove(index);
    calculateBounds();
}

void CompoSprite::calculateBounds()
{
    long long left = 0;
    long long top = 0;
    long long right = 0;
    long long bottom = 0;
    // The first part with a sprite sets the box outright, so the origin isn't drawn into it. One
    // part at x 10 with pivot 2 and width 5 spans 8 to 13: width 5 and pivot -8, an origin left of
    // the box.
    bool first = true;
    for (const Entry& part : m_parts)
    {
        if (!part.sprite)
        {
            continue;
        }
        const long long partLeft =
            static_cast<long long>(math::truncateToInt(part.x)) - part.sprite->getPivotX();
        const long long partTop =
            static_cast<long long>(math::truncateToInt(part.y)) - part.sprite->getPivotY();
        const long long partRight = partLeft + part.sprite->getWidth();
        const long long partBottom = partTop + part.sprite->getHeight();
        left = first ? partLeft : std::min(left, partLeft);
        top = first ? partTop : std::min(top, partTop);
        right = first ? partRight : std::max(right, partRight);
        bottom = first ? partBottom : std::max(bottom, partBottom);
        first = false;
    }
    m_width = clampToInt(right - left);
    m_height = clampToInt(bottom - top);
    m_pivotX = clampToInt(-left);
    m_pivotY = clampToInt(-top);
}

// For a box 40 wide with pivot 10, RIGHT moves the origin to x + 10 - 40, which puts the box's
// right edge at x. HPIVOT leaves x alone.
void CompoSprite::draw(gr::Context* context, float x, float y, Anchor anchor) const
{
    // The origin goes where the anchor puts the box's pivot point.
    x += static_cast<float>(m_pivotX - anchor.horizontalOffset(m_width, m_pivotX));
    y += static_cast<float>(m_pivotY - anchor.verticalOffset(m_height, m_pivotY));
    const Anchor atPivot{Anchor::VPIVOT, Anchor::HPIVOT};
    gr::RenderState2D& state = context->getRenderState2D();
    if (state.rotationAngle == 0.0f)
    {
        for (const Entry& part : m_parts)
        {
            if (part.sprite)
            {
                part.sprite->draw(context, x + part.x, y + part.y, atPivot);
            }
        }
        return;
    }
    const float cosine = state.rotationA;
    const float sine = state.rotationB;
    // Saved because the loop sets the shared state's pivot for each part; it is put back at the
    // end for whatever is drawn next.
    const math::float2 pivot = state.pivot;
    for (const Entry& part : m_parts)
    {
        if (part.sprite)
        {
            state.pivot = math::float2(static_cast<float>(part.sprite->getPivotX()),
                                       static_cast<float>(part.sprite->getPivotY()));
            // Only the part's offset is rotated, not the anchor shift already in x and y. With
            // cosine 0 and sine 1, an offset of (10, 0) lands at (x, y + 10).
            part.sprite->draw(context, x + part.x * cosine - part.y * sine,
                              y + part.x * sine + part.y * cosine, atPivot);
        }
    }
    state.pivot = pivot;
}

} // namespace game

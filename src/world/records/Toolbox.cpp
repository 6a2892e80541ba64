/*
 * Holds the geometry of the toolbox: slot sizes, the tray's pull-out length, the rectangles for
 * touches and drops, and the conversion between pixels and slot coordinates. The sprite sizes are
 * shared statics that have to be filled first, since slots copy their size when built while the
 * rectangles read the statics on each call. The tray's visible width is not stored but derived
 * from ejectLength.
 */
#include "world/records/Toolbox.h"

#include "shell/GameParams.h"

#include <algorithm>
#include <cmath>

namespace zq
{

namespace
{

// Narrow icons still get a slot wide enough to hit with a finger.
const float MinSlotContentWidth = 50.0f;

} // namespace

int ToolboxSpriteSizes::ItemIconWidth[ItemType::Count] = {};
int ToolboxSpriteSizes::ItemIconHeight[ItemType::Count] = {};
float ToolboxSpriteSizes::ButtonWidth = 0.0f;
float ToolboxSpriteSizes::ButtonHeight = 0.0f;
float ToolboxSpriteSizes::Padding = 0.0f;

// With a padding of 4, an icon 32 wide gives max(32, 50) + 8 = 58. Only the width has a minimum.
ToolboxSlot::ToolboxSlot(ItemType::Enum slotType, float padding, int slotCount)
    : type(slotType), count(slotCount),
      width(std::max(static_cast<float>(ToolboxSpriteSizes::ItemIconWidth[slotType]), MinSlotContentWidth) +
            2.0f * padding),
      height(static_cast<float>(ToolboxSpriteSizes::ItemIconHeight[slotType])), scale(1.0f)
{
}

// The slots stay uninitialised; slotCount 0 keeps the loops below from reading them.
Toolbox::Toolbox()
    : flag(1), positionY(0.0f), positionX(0.0f), scroll(0.0f), openState(1), slotCount(0), buttonPressed(0),
      buttonScale(1.0f), ejectLength(0.0f)
{
}

float Toolbox::getHeight() const
{
    return ToolboxSpriteSizes::ButtonHeight;
}

float Toolbox::getPaddingAroundItems() const
{
    return ToolboxSpriteSizes::Padding;
}

// Half the button covers the tray's right end, so it is taken off. When retracted, the result is
// negative.
float Toolbox::getDisplayWidth() const
{
    return ejectLength - ToolboxSpriteSizes::ButtonWidth / 2.0f;
}

float Toolbox::getDisplayLeft() const
{
    return -ejectLength;
}

float Toolbox::ejectLengthFromDisplayLength(float displayLength) const
{
    return displayLength + ToolboxSpriteSizes::ButtonWidth / 2.0f;
}

float Toolbox::getWidth() const
{
    return ejectLength + ToolboxSpriteSizes::ButtonWidth / 2.0f + ToolboxSpriteSizes::Padding;
}

void Toolbox::setDisplayWidth(float width)
{
    const float screenLimit = 0.75f * (static_cast<float>(GameParams::NativeScreenWidth) -
                                       2.0f * GameParams::LetterBoxFrameWidth * GameParams::PixelScale);
    // The limit applies to the pull-out length, so the visible strip is half a button narrower
    // than the limit at most. With a button 80 wide, a width of 300 gives 340, and getDisplayWidth
    // returns 300 again.
    ejectLength = std::min(screenLimit, width + ToolboxSpriteSizes::ButtonWidth / 2.0f);
}

Rect Toolbox::getToolboxButtonRectangle() const
{
    const float halfWidth = ToolboxSpriteSizes::ButtonWidth / 2.0f;
    const float halfHeight = ToolboxSpriteSizes::ButtonHeight / 2.0f;
    return {positionY + halfHeight, positionY - halfHeight, positionX - halfWidth, positionX + halfWidth};
}

Rect Toolbox::getToolboxRectangle() const
{
    const float halfHeight = 0.65f * ToolboxSpriteSizes::ButtonHeight;
    // Order is top, bottom, left, right. The factor 0.65 makes the area 1.3 button heights tall.
    return {positionY + halfHeight, positionY - halfHeight,
            positionX - ejectLength - ToolboxSpriteSizes::Padding,
            positionX + ToolboxSpriteSizes::ButtonWidth / 2.0f};
}

Rect Toolbox::getDropRectangle() const
{
    const float halfHeight = 0.65f * ToolboxSpriteSizes::ButtonHeight;
    const float halfButton = ToolboxSpriteSizes::ButtonWidth / 2.0f;
    return {positionY + halfHeight, positionY - halfHeight,
            positionX + halfButton - ejectLength - 2.0f * ToolboxSpriteSizes::Padding,
            positionX + halfButton};
}

Rect Toolbox::getScrollRectangle() const
{
    const float halfHeight = 0.65f * ToolboxSpriteSizes::ButtonHeight;
    const float halfButton = ToolboxSpriteSizes::ButtonWidth / 2.0f;
    // The half buttons cancel, so the left edge equals that of getToolboxRectangle. The right edge
    // stops at the button, which keeps presses on it out of the scroll area.
    return {positionY + halfHeight, positionY - halfHeight,
            positionX - halfButton - (ejectLength - halfButton) - ToolboxSpriteSizes::Padding,
            positionX - halfButton};
}

float Toolbox::screenToUniform(float distance) const
{
    if (distance <= 0.0f)
    {
        return 0.0f;
    }
    float accumulated = 0.0f;
    for (int i = 0; i < slotCount; ++i)
    {
        accumulated += slots[i].width;
        if (distance <= accumulated)
        {
            // With widths 60 and 80, a distance of 100 ends in slot 1: 2 - (140 - 100) / 80 = 1.5.
            return static_cast<float>(i + 1) - (accumulated - distance) / slots[i].width;
        }
    }
    return static_cast<float>(slotCount);
}

// Inverse of screenToUniform within the strip: 1.5 gives 60 + 0.5 * 80 = 100. Values past the last
// slot give the full width, but negative ones extend slot 0 to the left.
float Toolbox::uniformToScreen(float uniform) const
{
    const int k =
        static_cast<int>(std::min(std::max(std::floor(uniform), 0.0f), static_cast<float>(slotCount)));
    float distance = 0.0f;
    for (int i = 0; i < k; ++i)
    {
        distance += slots[i].width;
    }
    // At k equal to slotCount there is no used slot left to take a fraction of.
    if (k < slotCount)
    {
        distance += (uniform - static_cast<float>(k)) * slots[k].width;
    }
    return distance;
}

float Toolbox::totalSlotsWidth() const
{
    return uniformToScreen(static_cast<float>(slotCount)) - uniformToScreen(0.0f);
}

bool Toolbox::isScrollable() const
{
    // A strip that fits exactly does not scroll.
    return totalSlotsWidth() > getDisplayWidth();
}

} // namespace zq

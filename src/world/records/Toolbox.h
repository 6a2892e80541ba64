#pragma once

#include "world/base/math/Rect.h"
#include "world/items/ItemType.h"

#include <cstdint>

namespace zq
{

// One item type in the toolbox with the number of items left; a negative count never runs out.
struct ToolboxSlot
{
    ItemType::Enum type;
    int32_t count;
    float width;
    float height;
    float scale;

    // Leaves the fields unset, for the unused slots of a toolbox.
    ToolboxSlot() = default;
    // Sized from the type's icon, which ToolboxSpriteSizes must already hold.
    ToolboxSlot(ItemType::Enum type, float padding, int count);
};

// Sprite sizes shared by all toolboxes, in pixels, filled from the level's sprite page before any slot
// is built.
struct ToolboxSpriteSizes
{
    static int ItemIconWidth[ItemType::Count];
    static int ItemIconHeight[ItemType::Count];
    static float ButtonWidth;
    static float ButtonHeight;
    static float Padding;
};

// The tray of items the player may still place: slots side by side that slide out to the left of the
// toolbox button and scroll when they do not fit. Lengths are native screen pixels; positions inside
// the toolbox are relative to the button's centre, y upwards.
struct Toolbox
{
    static constexpr int MaxSlots = 64;

    uint8_t flag;
    float positionY;
    float positionX;
    // How far the strip is scrolled; 0 shows the first slot at the tray's left end.
    float scroll;
    // 1 open, 0 closed.
    int32_t openState;
    int32_t slotCount;
    uint8_t buttonPressed;
    float buttonScale;
    // How far the tray is pulled out to the left of the button's centre; 0 retracted.
    float ejectLength;
    ToolboxSlot slots[MaxSlots];

    Toolbox();

    float getEjectLength() const { return ejectLength; }
    void setEjectLength(float length) { ejectLength = length; }
    float getHeight() const;
    float getPaddingAroundItems() const;
    // Width of the visible strip.
    float getDisplayWidth() const;
    // The strip's left end relative to the button's centre.
    float getDisplayLeft() const;
    float ejectLengthFromDisplayLength(float displayLength) const;
    float getWidth() const;
    // At most three quarters of the letter-boxed screen.
    void setDisplayWidth(float width);
    Rect getToolboxButtonRectangle() const;
    Rect getToolboxRectangle() const;
    Rect getDropRectangle() const;
    Rect getScrollRectangle() const;
    // Slot coordinate of a distance along the strip: slot i spans i to i + 1.
    float screenToUniform(float distance) const;
    // Distance along the strip of a slot coordinate.
    float uniformToScreen(float uniform) const;
    float totalSlotsWidth() const;
    bool isScrollable() const;
};

} // namespace zq

/*
 * Checks the toolbox's strip of item slots: how wide slots are, where they lie on the screen,
 * which slot a point hits, and how counts and slots change as items leave and return. Sizes come
 * from the static fields of ToolboxSpriteSizes, which the fixture rewrites before each test, so a
 * test that changes them does not disturb the next one of this class. Fill puts slots straight
 * into the toolbox; the tests then call Toolbox or ToolboxUtils and read the slots back.
 */
#include "play/toolbox/ToolboxUtils.h"

#include "src/world/items/PhysicsTestWorld.h"

#include "shell/GameParams.h"
#include "world/items/ItemInfos.h"
#include "world/items/WorldStateUtils.h"
#include "world/items/machines/RadioController.h"
#include "world/items/machines/Truck.h"

#include <gtest/gtest.h>

namespace zq
{
namespace
{

// Sprite sizes of a level's toolbox: 80-pixel icons, except a narrow 30-pixel one for the rope, a
// 100 x 60 button and a padding of 5, so most slots are 90 pixels wide.
class ToolboxTest : public ::testing::Test
{
protected:
    // The sizes must be in place before a slot is built, because its constructor derives the
    // slot's width and height from them.
    ToolboxTest()
    {
        for (int type = 0; type < ItemType::Count; ++type)
        {
            ToolboxSpriteSizes::ItemIconWidth[type] = 80;
            ToolboxSpriteSizes::ItemIconHeight[type] = 70;
        }
        ToolboxSpriteSizes::ItemIconWidth[ItemType::Rope] = 30;
        ToolboxSpriteSizes::ButtonWidth = 100.0f;
        ToolboxSpriteSizes::ButtonHeight = 60.0f;
        ToolboxSpriteSizes::Padding = 5.0f;
        // With the button at x 900 and an eject length of 400, the strip starts at screen x 500.
        // The positions expected in the tests build on that.
        toolbox.positionX = 900.0f;
        toolbox.positionY = 40.0f;
        toolbox.setEjectLength(400.0f);
    }

    // Appends one slot per listed type without looking for an existing slot of that type, so
    // duplicates stay separate. The caller must keep the total within Toolbox::MaxSlots. A count
    // of -1 makes a slot unlimited.
    void Fill(std::initializer_list<ItemType::Enum> types, int count)
    {
        for (const ItemType::Enum type : types)
        {
            toolbox.slots[toolbox.slotCount++] = ToolboxSlot(type, toolbox.getPaddingAroundItems(), count);
        }
    }

    // The screen x of a slot's centre.
    float CentreX(int index) const
    {
        // GetCenterForSlot answers relative to the toolbox's position, so that position is added
        // to get a screen coordinate.
        return toolbox.positionX + ToolboxUtils::GetCenterForSlot(toolbox, index).x;
    }

    Toolbox toolbox;
};

TEST_F(ToolboxTest, SlotsAreSizedFromTheIconWithAMinimumWidth)
{
    // The icon's 80 pixels plus 5 on either side give 90, while the height gets no padding. The
    // rope comes to 30 + 10 = 40 and is raised to the minimum of 60.
    const ToolboxSlot wide(ItemType::Balloon, 5.0f, 3);
    EXPECT_FLOAT_EQ(wide.width, 90.0f);
    EXPECT_FLOAT_EQ(wide.height, 70.0f);
    EXPECT_FLOAT_EQ(wide.scale, 1.0f);
    EXPECT_FLOAT_EQ(ToolboxSlot(ItemType::Rope, 5.0f, 1).width, 60.0f);
}

TEST_F(ToolboxTest, StripCoordinatesMapSlotsToDistances)
{
    // The slots are 90, 60 and 90 pixels wide. In uniform coordinates a whole number is a slot
    // boundary and the fraction is the covered part of a slot: 120 pixels are the first slot's 90
    // plus 30 of the rope's 60, hence 1.5. Distances before the start clamp to 0, those past the
    // end to the slot count, and on the way back to the total width.
    Fill({ItemType::Balloon, ItemType::Rope, ItemType::Book}, 2);
    EXPECT_FLOAT_EQ(toolbox.screenToUniform(-5.0f), 0.0f);
    EXPECT_FLOAT_EQ(toolbox.screenToUniform(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(toolbox.screenToUniform(45.0f), 0.5f);
    EXPECT_FLOAT_EQ(toolbox.screenToUniform(120.0f), 1.5f);
    EXPECT_FLOAT_EQ(toolbox.screenToUniform(1000.0f), 3.0f);
    EXPECT_FLOAT_EQ(toolbox.uniformToScreen(1.5f), 120.0f);
    EXPECT_FLOAT_EQ(toolbox.uniformToScreen(3.0f), 240.0f);
    EXPECT_FLOAT_EQ(toolbox.uniformToScreen(7.0f), 240.0f);
    EXPECT_FLOAT_EQ(toolbox.totalSlotsWidth(), 240.0f);
    // The 240 pixels of slots fit into an eject length of 400, but not into 200.
    EXPECT_FALSE(toolbox.isScrollable());
    toolbox.setEjectLength(200.0f);
    EXPECT_TRUE(toolbox.isScrollable());
}

TEST_F(ToolboxTest, EmptyStripHasNoSlotCoordinates)
{
    // Without slots any distance maps to 0, and a point well inside the strip's area still finds
    // no slot.
    EXPECT_FLOAT_EQ(toolbox.screenToUniform(50.0f), 0.0f);
    EXPECT_FLOAT_EQ(toolbox.totalSlotsWidth(), 0.0f);
    EXPECT_EQ(ToolboxUtils::GetSlotForPos(toolbox, Vec2{600.0f, 40.0f}), -1);
}

TEST_F(ToolboxTest, NearestSlotWinsAndAnEquidistantPointPicksTheEarlier)
{
    // The centres lie at screen x 545, 635 and 725. The halfway point 590 is 45 pixels from two of
    // them, and the lower index wins. The reach ends just short of 50 pixels: 775 finds nothing,
    // 774 still finds the last slot. The y of 999 shows that only x counts.
    Fill({ItemType::Balloon, ItemType::Book, ItemType::Dart}, 1);
    EXPECT_EQ(ToolboxUtils::GetSlotForPos(toolbox, Vec2{CentreX(1) + 10.0f, 0.0f}), 1);
    const float halfway = 0.5f * (CentreX(0) + CentreX(1));
    EXPECT_EQ(ToolboxUtils::GetSlotForPos(toolbox, Vec2{halfway, 999.0f}), 0);
    EXPECT_EQ(ToolboxUtils::GetSlotForPos(toolbox, Vec2{CentreX(2) + 50.0f, 0.0f}), -1);
    EXPECT_EQ(ToolboxUtils::GetSlotForPos(toolbox, Vec2{CentreX(2) + 49.0f, 0.0f}), 2);
}

TEST_F(ToolboxTest, ScrollMovesTheSlotCentres)
{
    Fill({ItemType::Balloon, ItemType::Book}, 1);
    // The second centre is 90 + 45 = 135 pixels along the strip, which itself starts 400 left of
    // the toolbox's position. Scrolling by 30 moves it another 30 to the left.
    EXPECT_FLOAT_EQ(ToolboxUtils::GetCenterForSlot(toolbox, 1).x, 135.0f - 400.0f);
    toolbox.scroll = 30.0f;
    EXPECT_FLOAT_EQ(ToolboxUtils::GetCenterForSlot(toolbox, 1).x, 135.0f - 430.0f);
    EXPECT_FLOAT_EQ(ToolboxUtils::GetCenterForSlot(toolbox, 1).y, 0.0f);
}

TEST_F(ToolboxTest, SlotWhoseCountReachesZeroIsRemoved)
{
    Fill({ItemType::Balloon, ItemType::Book, ItemType::Dart}, 2);
    ToolboxUtils::RemoveItem(toolbox, ItemType::Book);
    EXPECT_EQ(toolbox.slots[1].count, 1);
    // The second removal takes the count from 1 to 0, so the slot goes and Dart moves down from
    // index 2 to 1. A further removal finds no Book and changes nothing, which leaves 2 + 2 = 4
    // items.
    ToolboxUtils::RemoveItem(toolbox, ItemType::Book);
    ASSERT_EQ(toolbox.slotCount, 2);
    EXPECT_EQ(toolbox.slots[0].type, ItemType::Balloon);
    EXPECT_EQ(toolbox.slots[1].type, ItemType::Dart);
    EXPECT_EQ(ToolboxUtils::GetSlotIndexForType(ItemType::Book, toolbox), -1);
    ToolboxUtils::RemoveItem(toolbox, ItemType::Book);
    EXPECT_EQ(toolbox.slotCount, 2);
    EXPECT_EQ(ToolboxUtils::GetItemCount(toolbox), 4);
}

TEST_F(ToolboxTest, UnlimitedSlotsNeverRunOut)
{
    // The -1 is a mark and not a number to count with: taking an item out must not make it -2, and
    // putting one back must not make it 0.
    Fill({ItemType::Balloon}, -1);
    ToolboxUtils::RemoveItem(toolbox, ItemType::Balloon);
    ToolboxUtils::AddItem(toolbox, ItemType::Balloon, Vec2{600.0f, 40.0f});
    ASSERT_EQ(toolbox.slotCount, 1);
    EXPECT_EQ(toolbox.slots[0].count, -1);
}

TEST_F(ToolboxTest, ReturnedItemJoinsItsSlotOrOpensOneWhereItWasDropped)
{
    Fill({ItemType::Balloon, ItemType::Book}, 1);
    toolbox.openState = 0;
    // Book already has a slot, so the drop point plays no part and the count goes from 1 to 2.
    // Returning an item also opens a closed toolbox.
    ToolboxUtils::AddItem(toolbox, ItemType::Book, Vec2{0.0f, 0.0f});
    EXPECT_EQ(toolbox.slots[1].count, 2);
    EXPECT_EQ(toolbox.openState, 1);

    // Dropped 100 pixels along the strip, nearer to the boundary after the first slot than to its start.
    ToolboxUtils::AddItem(toolbox, ItemType::Dart, Vec2{toolbox.positionX - 400.0f + 100.0f, 40.0f});
    ASSERT_EQ(toolbox.slotCount, 3);
    EXPECT_EQ(toolbox.slots[0].type, ItemType::Balloon);
    EXPECT_EQ(toolbox.slots[1].type, ItemType::Dart);
    EXPECT_EQ(toolbox.slots[1].count, 1);
    EXPECT_EQ(toolbox.slots[2].type, ItemType::Book);

    // The point lies far beyond the three slots' 270 pixels, so the new slot goes to the end.
    ToolboxUtils::AddItem(toolbox, ItemType::Hook, Vec2{2000.0f, 40.0f});
    EXPECT_EQ(toolbox.slots[3].type, ItemType::Hook);
}

TEST_F(ToolboxTest, RemovingAControllerReturnsItsPartnerToTheToolbox)
{
    PhysicsTestWorld test;
    GameItem& truckItem = test.Add(ItemType::Truck, {1.0f, 1.0f});
    const Handle truck = truckItem.handle;
    GameItem& remoteItem = test.Add(ItemType::RadioController, {2.0f, 1.0f});
    const Handle remote = remoteItem.handle;
    reinterpret_cast<RadioController&>(remoteItem).linkedItem = truck;
    // The link runs both ways, so both items are set. The truck is looked up by its handle, which
    // does not rely on the reference taken before the second Add.
    reinterpret_cast<Truck&>(*static_cast<GameItem*>(test.world->handleManager.Get(truck))).controller =
        remote;

    // The partner's handle is returned and the partner gets a slot. Its handle is expected to
    // resolve to null once RemoveInvalidItems has run.
    EXPECT_EQ(ToolboxUtils::RemoveRelatedItems(remoteItem, *test.world, toolbox), truck);
    EXPECT_EQ(ToolboxUtils::GetSlotIndexForType(ItemType::Truck, toolbox), 0);
    WorldStateUtils::RemoveInvalidItems(*test.world);
    EXPECT_EQ(test.world->handleManager.Get(truck), nullptr);

    GameItem& shelf = test.Add(ItemType::Shelf, {1.0f, 1.0f});
    // An item without a partner yields the handle 0.
    EXPECT_EQ(ToolboxUtils::RemoveRelatedItems(shelf, *test.world, toolbox), 0u);
}

TEST_F(ToolboxTest, FullToolboxTakesNoNewSlot)
{
    for (int i = 0; i < Toolbox::MaxSlots; ++i)
    {
        // Fill is used because AddItem would raise the count of the one Balloon slot instead of
        // using up all the slots.
        Fill({ItemType::Balloon}, 1);
    }
    ToolboxUtils::AddItem(toolbox, ItemType::Dart, Vec2{600.0f, 40.0f});
    EXPECT_EQ(toolbox.slotCount, Toolbox::MaxSlots);
    EXPECT_EQ(ToolboxUtils::GetSlotIndexForType(ItemType::Dart, toolbox), -1);
}

TEST_F(ToolboxTest, RemovingSlots)
{
    Fill({ItemType::Balloon, ItemType::Book, ItemType::Dart}, 1);
    // Indices outside the filled slots are ignored, on either side. Removing index 0 afterwards
    // shifts Book to the front.
    ToolboxUtils::RemoveSlot(toolbox, 5);
    ToolboxUtils::RemoveSlot(toolbox, -1);
    EXPECT_EQ(toolbox.slotCount, 3);
    ToolboxUtils::RemoveSlot(toolbox, 0);
    EXPECT_EQ(toolbox.slots[0].type, ItemType::Book);
    ToolboxUtils::RemoveAllSlots(toolbox);
    EXPECT_EQ(toolbox.slotCount, 0);
}

TEST_F(ToolboxTest, FullToolboxOffersTheUnlockedTypesInTheEditorsOrder)
{
    GameProgress progress;
    for (const ItemType::Enum type :
         {ItemType::Helicopter, ItemType::Shelf, ItemType::Book, ItemType::FishBowl})
    {
        progress.items[type].unlocked = 1;
    }
    // Four types are unlocked but only three get a slot: FishBowl is left out here, though SetAll
    // does offer it. The order does not follow the order of unlocking.
    ToolboxUtils::SetFull(toolbox, progress, 32, 0);
    ASSERT_EQ(toolbox.slotCount, 3);
    EXPECT_EQ(toolbox.slots[0].type, ItemType::Shelf);
    EXPECT_EQ(toolbox.slots[1].type, ItemType::Book);
    EXPECT_EQ(toolbox.slots[2].type, ItemType::Helicopter);
    EXPECT_EQ(toolbox.slots[2].count, 32);

    // The second call replaces the contents, giving 4 slots and not 7. Goal stars need no
    // unlocking; they come first with their own count, and a count of 0 gives them no slot.
    ToolboxUtils::SetFull(toolbox, progress, 32, 2);
    ASSERT_EQ(toolbox.slotCount, 4);
    EXPECT_EQ(toolbox.slots[0].type, ItemType::GoalStar);
    EXPECT_EQ(toolbox.slots[0].count, 2);
}

TEST_F(ToolboxTest, AllUnlockedTypesInAscendingOrderWithTheirCounts)
{
    GameProgress progress;
    progress.items[ItemType::FishBowl].unlocked = 1;
    progress.items[ItemType::Shelf].unlocked = 1;
    // Indexed by item type, so the array needs an entry for each type up to ItemType::Count.
    int counts[ItemType::Count] = {};
    counts[ItemType::FishBowl] = 4;
    counts[ItemType::Shelf] = 7;
    ToolboxUtils::SetAll(toolbox, progress, counts, 1);
    ASSERT_EQ(toolbox.slotCount, 3);
    EXPECT_EQ(toolbox.slots[0].type, ItemType::GoalStar);
    EXPECT_EQ(toolbox.slots[1].type, ItemType::Shelf);
    EXPECT_EQ(toolbox.slots[1].count, 7);
    EXPECT_EQ(toolbox.slots[2].type, ItemType::FishBowl);
    EXPECT_EQ(toolbox.slots[2].count, 4);
}

TEST_F(ToolboxTest, RectanglesAroundTheButtonAndTheTray)
{
    // The button is centred on (900, 40) and y grows upwards, so top is 40 + 30 and bottom 40 -
    // 30. The tray reaches from 5 pixels left of the strip's start at 500 to the button's right
    // edge, while the scroll area stops at the button's left edge.
    const Rect button = toolbox.getToolboxButtonRectangle();
    EXPECT_FLOAT_EQ(button.top, 70.0f);
    EXPECT_FLOAT_EQ(button.bottom, 10.0f);
    EXPECT_FLOAT_EQ(button.left, 850.0f);
    EXPECT_FLOAT_EQ(button.right, 950.0f);
    const Rect tray = toolbox.getToolboxRectangle();
    EXPECT_FLOAT_EQ(tray.top, 79.0f);
    EXPECT_FLOAT_EQ(tray.bottom, 1.0f);
    EXPECT_FLOAT_EQ(tray.left, 495.0f);
    EXPECT_FLOAT_EQ(tray.right, 950.0f);
    EXPECT_FLOAT_EQ(toolbox.getDropRectangle().left, 540.0f);
    EXPECT_FLOAT_EQ(toolbox.getScrollRectangle().left, 495.0f);
    EXPECT_FLOAT_EQ(toolbox.getScrollRectangle().right, 850.0f);

    // Points exactly on an edge are outside, as x 495 and y 79 show.
    EXPECT_TRUE(ToolboxUtils::IsOverToolbox(toolbox, Vec2{600.0f, 40.0f}));
    EXPECT_FALSE(ToolboxUtils::IsOverToolbox(toolbox, Vec2{495.0f, 40.0f}));
    EXPECT_FALSE(ToolboxUtils::IsOverToolbox(toolbox, Vec2{600.0f, 79.0f}));
}

TEST_F(ToolboxTest, DisplayWidthIsLimitedByTheLetterBoxedScreen)
{
    // The limit depends on the screen, so its parameters are derived first. Eject length is
    // display width plus 50, half of the 100-pixel button: 300 becomes 350. A request for 5000 is
    // cut to 0.75 * 1024 = 768.
    deriveScreenParameters(1280, 720, 0);
    toolbox.setDisplayWidth(300.0f);
    EXPECT_FLOAT_EQ(toolbox.getEjectLength(), 350.0f);
    EXPECT_FLOAT_EQ(toolbox.getDisplayWidth(), 300.0f);
    EXPECT_FLOAT_EQ(toolbox.getDisplayLeft(), -350.0f);
    toolbox.setDisplayWidth(5000.0f);
    EXPECT_FLOAT_EQ(toolbox.getEjectLength(), 0.75f * (1280.0f - 2.0f * 128.0f));
    EXPECT_FLOAT_EQ(toolbox.ejectLengthFromDisplayLength(10.0f), 60.0f);
}

} // namespace
} // namespace zq

namespace zq
{
namespace
{

// A UI elements page whose frame i is i + 1 pixels wide and 2i + 1 high.
void FillPage(SpritePage& page, int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        const float w = static_cast<float>(i + 1);
        const float h = static_cast<float>(2 * i + 1);
        // The left edge of 10 makes a width differ from the right edge's coordinate, so reading
        // the wrong one shows up. As each frame has its own size, a result also tells which frame
        // it came from.
        page.frames.elements[i].rect = Rect{h, 0.0f, 10.0f, 10.0f + w};
    }
    page.frames.count = frames;
}

TEST_F(ToolboxTest, SpriteSizesComeFromTheUiElementsPageWhereItHasTheFrames)
{
    // With 72 frames the last index is 71, so the padding keeps the fixture's 5. With 77 frames,
    // frame 76 exists and is 77 pixels wide.
    GameResources resources;
    FillPage(resources.uiElementsPage, 72);
    ToolboxUtils::InitializeButtonSizesFromTextures(resources);
    EXPECT_EQ(ToolboxSpriteSizes::ButtonWidth, 72.0f) << "frame 71";
    EXPECT_EQ(ToolboxSpriteSizes::ButtonHeight, 143.0f);
    EXPECT_EQ(ToolboxSpriteSizes::Padding, 5.0f) << "the end cap, frame 76, is not on the page";
    const int frame = ItemInfos[ItemType::Shelf].toolboxFrameIndex;
    ASSERT_LT(frame, 72);
    EXPECT_EQ(ToolboxSpriteSizes::ItemIconWidth[ItemType::Shelf], frame + 1);
    EXPECT_EQ(ToolboxSpriteSizes::ItemIconHeight[ItemType::Shelf], 2 * frame + 1);
    FillPage(resources.uiElementsPage, 77);
    ToolboxUtils::InitializeButtonSizesFromTextures(resources);
    EXPECT_EQ(ToolboxSpriteSizes::Padding, 77.0f);
}

} // namespace
} // namespace zq

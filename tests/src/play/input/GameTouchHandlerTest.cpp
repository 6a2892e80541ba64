/*
 * Drives the level set-up touch handler through whole gestures: tapping, holding and dragging
 * items, turning and flipping them, moving the camera, and using the toolbox tray. Each helper
 * queues one touch event and at once runs a frame, so the mode left in the touch state by one step
 * decides how the next is read. Results show up as queued actions, which stay until ClearActions,
 * and as targets in the touch state. The actions are requests that nothing here carries out, so a
 * dragged box stays put unless a test moves it.
 */
#include "src/play/SetUpWorld.h"

#include "play/input/ScreenToWorld.h"
#include "play/input/TouchUtils.h"
#include "play/toolbox/ToolboxUtils.h"
#include "shell/DeviceParams.h"
#include "world/base/math/GameMath.h"
#include "world/items/GameItemUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zq
{
namespace
{

// World metres, unlike the pixel points that the AtPixel helpers take.
const Vec2 BoxPosition = {1.0f, 1.0f};

// A level in set-up with one movable box; each touch is queued as the level view queues it and the
// handler runs as the next frame runs it.
class SetUpHandler : public testing::Test
{
protected:
    SetUpHandler() : box(w.Add(ItemType::MediumBox, BoxPosition)) {}

    void Began(int id, const Vec2& world, int tapCount = 1)
    {
        TouchUtils::QueueTouchesBegan(SetUpWorld::EventAt(id, world, 0.0, tapCount), w.touches);
        w.Process();
    }
    void BeganAtPixel(int id, const Vec2& pixel)
    {
        TouchUtils::QueueTouchesBegan(SetUpWorld::EventAtPixel(id, pixel), w.touches);
        w.Process();
    }
    void Moved(int id, const Vec2& world) { MovedToPixel(id, SetUpWorld::PixelOf(world)); }
    void MovedToPixel(int id, const Vec2& pixel)
    {
        TouchUtils::QueueTouchesMoved(SetUpWorld::EventAtPixel(id, pixel), w.touches);
        w.Process();
    }
    void Ended(int id, const Vec2& world) { EndedAtPixel(id, SetUpWorld::PixelOf(world)); }
    void EndedAtPixel(int id, const Vec2& pixel)
    {
        TouchUtils::QueueTouchesEnded(SetUpWorld::EventAtPixel(id, pixel), w.touches);
        w.Process();
    }
    // The controller counts the hold timer down with the frame time.
    void Hold(float seconds)
    {
        // No event is queued here, so Process sees only the shorter timer, as in a frame where the
        // finger rests.
        w.state->touchState.holdTimer -= seconds;
        w.Process();
    }

    // Gives a live reference, so tests can also write the state to prepare a step, such as a
    // selection.
    TouchState& Touch() { return w.state->touchState; }

    // Must stay declared before box: members are initialised in this order, and box is bound to
    // the object that w.Add returns.
    SetUpWorld w;
    PhysicsObject& box;
};

using Types = std::vector<int>;

TEST_F(SetUpHandler, TapOnAMovableItemSelectsAtThePressAndShowsTheControlsAtTheRelease)
{
    Began(1, BoxPosition);
    EXPECT_EQ(w.Types(), Types{ActionType::SelectItem});
    EXPECT_EQ(w.queue.actions[0].handle, box.handle);
    EXPECT_EQ(Touch().mode, TouchMode::Pressed);
    EXPECT_EQ(Touch().object, box.index);
    EXPECT_FLOAT_EQ(Touch().holdTimer, 0.2f);
    w.ClearActions();

    Ended(1, BoxPosition);
    EXPECT_EQ(w.Types(), Types{ActionType::ShowLevelControls});
    EXPECT_EQ(Touch().mode, TouchMode::Idle);
    EXPECT_EQ(Touch().object, -1);
    // A box shows its rotation ring once tapped.
    EXPECT_EQ(Touch().selectedObject, box.index);
    w.ClearActions();

    // The second tap of a double tap.
    Began(2, BoxPosition, 2);
    Ended(2, BoxPosition);
    // The list holds only the new selection: the release of a second tap does not ask for the
    // level controls again.
    EXPECT_EQ(w.Types(), Types{ActionType::SelectItem});
}

TEST_F(SetUpHandler, StillHoldStartsTheDragAtTheEndOfTheFrameItRunsOut)
{
    Began(1, BoxPosition);
    w.ClearActions();
    Hold(0.1f);
    EXPECT_EQ(Touch().mode, TouchMode::Pressed);
    // 0.2 - 0.1 - 0.1 leaves the timer at zero, which is enough to start the drag without any
    // movement.
    Hold(0.1f);
    EXPECT_EQ(w.Types(), Types{ActionType::ManipulationStarted});
    EXPECT_EQ(Touch().mode, TouchMode::DraggingItem);
    EXPECT_FLOAT_EQ(Touch().target.x, BoxPosition.x);
    EXPECT_FLOAT_EQ(Touch().target.y, BoxPosition.y);
}

TEST_F(SetUpHandler, MoveBeyondFivePixelsDragsAndTheTargetFollowsTheFinger)
{
    const Vec2 start = SetUpWorld::PixelOf(BoxPosition);
    BeganAtPixel(1, start);
    w.ClearActions();
    // 3 and 4 pixels give a distance of exactly 5, still a press; 3 and 5 give about 5.83 and
    // start the drag.
    MovedToPixel(1, {start.x + 3.0f, start.y + 4.0f});
    EXPECT_EQ(Touch().mode, TouchMode::Pressed);
    MovedToPixel(1, {start.x + 3.0f, start.y + 5.0f});
    EXPECT_EQ(w.Types(), Types{ActionType::ManipulationStarted});
    EXPECT_EQ(Touch().mode, TouchMode::DraggingItem);
    w.ClearActions();

    MovedToPixel(1, {start.x + 100.0f, start.y});
    EXPECT_EQ(w.Types(), Types{ActionType::MoveItem});
    // 1024 pixels of the view span 3.41 metres, so 100 pixels are about 0.333 metres.
    const float metresPerPixel = 3.41f / 1024.0f;
    EXPECT_NEAR(Touch().target.x, BoxPosition.x + 100.0f * metresPerPixel, 1e-5f);
    EXPECT_NEAR(Touch().target.y, BoxPosition.y, 1e-5f);
    // The last frame went from 3 to 100 pixels, so the velocity covers 97 pixels, not the 100
    // since the press.
    EXPECT_NEAR(Touch().dragVelocity.x, 97.0f * metresPerPixel, 1e-5f);
}

TEST_F(SetUpHandler, PressOnEmptySpaceThatMovesPansAndASecondFingerOnAPhonePinches)
{
    const Vec2 start = {300.0f, 500.0f};
    BeganAtPixel(1, start);
    EXPECT_EQ(w.queue.count, 0);
    MovedToPixel(1, {start.x + 10.0f, start.y});
    EXPECT_EQ(Touch().mode, TouchMode::CameraPan);
    Ended(1, {0.5f, 0.5f});

    BeganAtPixel(1, start);
    // The first finger is still an undecided press when the second lands, and the pair becomes a
    // pinch. The spread then goes from 100 to 200 pixels.
    BeganAtPixel(2, {start.x + 100.0f, start.y});
    EXPECT_EQ(Touch().mode, TouchMode::CameraZoom);
    MovedToPixel(2, {start.x + 200.0f, start.y});
    EXPECT_NEAR(w.state->world.camera.zoom, 1.3f, 1e-5f);
}

TEST_F(SetUpHandler, SecondFingerOnATabletLeavesThePressUndecided)
{
    // The flag is shared by the whole test program, so it is put back as soon as the events are
    // handled; otherwise later tests would run as on a tablet.
    DeviceParams::IsTablet = true;
    BeganAtPixel(1, {300.0f, 500.0f});
    BeganAtPixel(2, {400.0f, 500.0f});
    DeviceParams::IsTablet = false;
    EXPECT_EQ(Touch().mode, TouchMode::Pressed);
    EXPECT_EQ(Touch().secondSlot, 1);
}

struct RingCase
{
    const char* name;
    float distance;
    bool grabs;
};

class RotationRing : public SetUpHandler, public testing::WithParamInterface<RingCase>
{
};

// 0.23 m and 0.53 m are the ring's edges; the touch lands within a rounding of them.
TEST_P(RotationRing, GrabsBetweenItsEdgesAndPicksOutside)
{
    const RingCase& c = GetParam();
    // The ring belongs to the selected object, so the selection is set by hand instead of tapping
    // first.
    Touch().selectedObject = box.index;
    Began(1, {BoxPosition.x + c.distance, BoxPosition.y});
    EXPECT_EQ(Touch().mode, c.grabs ? TouchMode::RotatingWithRing : TouchMode::Pressed);
    // A miss drops the selection to -1 and becomes an ordinary press on nothing.
    EXPECT_EQ(Touch().selectedObject, c.grabs ? box.index : -1);
    EXPECT_EQ(w.queue.count, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RotationRing,
                         testing::Values(RingCase{"InnerEdge", 0.23f + 1e-5f, true},
                                         RingCase{"OuterEdge", 0.53f - 1e-5f, true},
                                         RingCase{"InsideTheRing", 0.22f, false},
                                         RingCase{"OutsideTheRing", 0.54f, false}),
                         [](const testing::TestParamInfo<RingCase>& info) { return info.param.name; });

TEST_F(SetUpHandler, FlipHandleIsTriedBeforeTheRing)
{
    // The handle's centre lies 0.4 m out, inside the ring too.
    const Vec2 handle = {BoxPosition.x + 0.4f * std::cos(Pi / 4.0f),
                         BoxPosition.y + 0.4f * std::sin(Pi / 4.0f)};
    Touch().selectedObject = box.index;
    // Not yet flippable, so the same point falls through to the ring: 0.4 lies between 0.23 and
    // 0.53.
    Began(1, handle);
    EXPECT_EQ(Touch().mode, TouchMode::RotatingWithRing);
    Ended(1, handle);
    w.ClearActions();

    box.flags |= PhysicsObject::FlagFlippable;
    Touch().selectedObject = box.index;
    Began(1, handle);
    EXPECT_EQ(Touch().mode, TouchMode::FlipHandlePressed);
    EXPECT_EQ(w.Types(), Types{ActionType::FlipItem});
}

TEST_F(SetUpHandler, TurnPastHalfARevolutionJumpsToTheOtherSide)
{
    Touch().selectedObject = box.index;
    const float radius = 0.3f;
    auto onRing = [&](float degrees)
    {
        return Vec2{BoxPosition.x + radius * std::cos(degrees * DegToRad),
                    BoxPosition.y + radius * std::sin(degrees * DegToRad)};
    };
    Began(1, onRing(0.0f));
    ASSERT_EQ(Touch().mode, TouchMode::RotatingWithRing);
    Moved(1, onRing(179.0f));
    EXPECT_NEAR(Touch().targetAngle, 179.0f * DegToRad, 1e-3f);
    EXPECT_EQ(w.Last(ActionType::RotateItem)->handle, box.handle);
    // 181 degrees is 181 - 360 = -179, so the target angle stays within half a turn either way
    // instead of counting the total turn.
    Moved(1, onRing(181.0f));
    EXPECT_NEAR(Touch().targetAngle, -179.0f * DegToRad, 1e-3f);
    w.ClearActions();

    Ended(1, onRing(181.0f));
    EXPECT_EQ(w.Types(), Types{ActionType::ManipulationEnded});
    EXPECT_EQ(Touch().mode, TouchMode::Idle);
}

TEST_F(SetUpHandler, FixedItemAnswersWithTheHoldActions)
{
    // The last argument fixes the item in place, so pressing it queues no selection.
    PhysicsObject& shelf = w.Add(ItemType::MediumBox, {2.0f, 1.0f}, true);
    Began(1, {2.0f, 1.0f});
    EXPECT_EQ(w.queue.count, 0);
    // Released before 0.2 seconds, the end action carries the shelf's handle; after a full hold it
    // carries 0, so the handle tells a tap from a hold.
    Ended(1, {2.0f, 1.0f});
    ASSERT_EQ(w.Types(), (Types{ActionType::FixedItemHoldEnded, ActionType::ShowLevelControls}));
    EXPECT_EQ(w.queue.actions[0].handle, shelf.handle);
    w.ClearActions();

    Began(1, {2.0f, 1.0f});
    Hold(0.2f);
    EXPECT_EQ(w.Types(), Types{ActionType::FixedItemHoldStarted});
    EXPECT_EQ(Touch().mode, TouchMode::HoldingFixedItem);
    EXPECT_EQ(Touch().fixedItemHoldCount, 1);
    w.ClearActions();
    Ended(1, {2.0f, 1.0f});
    ASSERT_EQ(w.Types(), Types{ActionType::FixedItemHoldEnded});
    EXPECT_EQ(w.queue.actions[0].handle, 0u);
}

TEST_F(SetUpHandler, DropOverTheToolboxIsDecidedByWhereTheItemIs)
{
    const Vec2 overToolbox = {700.0f, 40.0f};
    Began(1, BoxPosition);
    // 0.1 metres are about 30 pixels, well past the 5 that start a drag.
    Moved(1, {BoxPosition.x + 0.1f, BoxPosition.y});
    ASSERT_EQ(Touch().mode, TouchMode::DraggingItem);
    // The finger ends over the tray, but the item stayed where it was.
    EndedAtPixel(1, overToolbox);
    EXPECT_EQ(w.Last(ActionType::ManipulationEnded)->handle, box.handle);
    EXPECT_EQ(w.Count(ActionType::ReturnToToolbox), 0);
    EXPECT_EQ(Touch().mode, TouchMode::Idle);
    EXPECT_EQ(Touch().selectedObject, box.index);
    w.ClearActions();

    // The box is still selected, but the press at its centre lies inside the ring's inner edge, so
    // it picks the box and not the ring.
    Began(1, BoxPosition);
    Moved(1, {BoxPosition.x + 0.1f, BoxPosition.y});
    // The controller moved the item over the tray; the finger lifts far from it.
    GameItemUtils::SetPos(w.ItemOf(box), box, screenToWorld(w.state->world, overToolbox));
    Ended(1, {BoxPosition.x + 0.1f, BoxPosition.y});
    EXPECT_EQ(w.Last(ActionType::ReturnToToolbox)->handle, box.handle);
    EXPECT_EQ(w.Count(ActionType::ManipulationEnded), 0);
    EXPECT_EQ(Touch().mode, TouchMode::ItemGoingBack);
    EXPECT_EQ(Touch().selectedObject, -1);
}

TEST_F(SetUpHandler, ReservedTouchesBlockEveryEvent)
{
    w.touchesReserved = true;
    Began(1, BoxPosition);
    Ended(1, BoxPosition);
    w.touchesReserved = false;
    EXPECT_EQ(w.queue.count, 0);
    EXPECT_EQ(w.touches.count, 0);
    EXPECT_EQ(Touch().mode, TouchMode::Idle);
}

TEST_F(SetUpHandler, ToolboxButtonTogglesTheTrayWithItsSounds)
{
    BeganAtPixel(1, {900.0f, 40.0f});
    EXPECT_EQ(Touch().mode, TouchMode::ToolboxButtonPressed);
    ASSERT_EQ(w.Types(), Types{ActionType::PlaySound});
    EXPECT_EQ(w.queue.actions[0].words[0].intValue, 3);
    MovedToPixel(1, {905.0f, 40.0f});
    EXPECT_EQ(w.toolbox.buttonPressed, 1);
    w.ClearActions();

    EndedAtPixel(1, {905.0f, 40.0f});
    ASSERT_EQ(w.Types(), Types{ActionType::PlaySound});
    EXPECT_EQ(w.queue.actions[0].words[0].intValue, 4);
    EXPECT_EQ(w.toolbox.openState, 0);
    EXPECT_EQ(w.toolbox.buttonPressed, 0);
    EXPECT_EQ(Touch().mode, TouchMode::Idle);
}

// One drag over the tray, given as its length in pixels and its angle from the tray's direction;
// the slot count decides whether the tray can scroll at all.
struct ToolboxMoveCase
{
    const char* name;
    int slots;
    float pixels;
    float degrees;
    TouchMode::Enum mode;
    bool takes;
};

class ToolboxMove : public SetUpHandler, public testing::WithParamInterface<ToolboxMoveCase>
{
};

// The first move only remembers where the finger is; the second decides.
TEST_P(ToolboxMove, SecondMoveAlongTheTrayScrollsAndAcrossItTakes)
{
    const ToolboxMoveCase& c = GetParam();
    for (int i = 0; i < c.slots; ++i)
    {
        w.toolbox.slots[w.toolbox.slotCount++] =
            ToolboxSlot(ItemType::Book, w.toolbox.getPaddingAroundItems(), 2);
    }
    ASSERT_EQ(w.toolbox.isScrollable(), c.slots > 3);
    const Vec2 start = {w.toolbox.positionX + ToolboxUtils::GetCenterForSlot(w.toolbox, 1).x, 40.0f};
    // The finger goes left and up: 8 pixels at 15 degrees are about 7.7 along and 2.1 across, at
    // 25 degrees about 7.3 and 3.4.
    const Vec2 moved = {start.x - c.pixels * std::cos(c.degrees * DegToRad),
                        start.y + c.pixels * std::sin(c.degrees * DegToRad)};
    BeganAtPixel(1, start);
    ASSERT_EQ(Touch().mode, TouchMode::ToolboxTouched);
    MovedToPixel(1, moved);
    EXPECT_EQ(Touch().mode, TouchMode::ToolboxTouched);
    EXPECT_EQ(w.queue.count, 0);

    // The same point again, so the decision cannot rest on motion between the two events; it rests
    // on the offset from the press.
    MovedToPixel(1, moved);
    EXPECT_EQ(Touch().mode, c.mode);
    ASSERT_EQ(w.Count(ActionType::TakeFromToolbox), c.takes ? 1 : 0);
    if (c.takes)
    {
        EXPECT_EQ(w.Last(ActionType::TakeFromToolbox)->words[0].intValue, ItemType::Book);
        const Vec2 centre = screenToWorld(w.state->world, start);
        EXPECT_NEAR(Touch().objectStart.x, centre.x, 1e-5f);
        EXPECT_NEAR(Touch().objectStart.y, centre.y, 1e-5f);
    }
}

// The cases bracket the limits: 7 pixels are too few and 8 enough, 15 degrees counts as along and
// 25 as across. With 3 slots the tray cannot scroll, so even 15 degrees takes the item.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolboxMove,
    testing::Values(
        ToolboxMoveCase{"AlongTheTrayScrolls", 5, 8.0f, 15.0f, TouchMode::ScrollingToolbox, false},
        ToolboxMoveCase{"AcrossTheTrayTakes", 5, 8.0f, 25.0f, TouchMode::TakingFromToolbox, true},
        ToolboxMoveCase{"SevenPixelsDecideNothing", 5, 7.0f, 15.0f, TouchMode::ToolboxTouched, false},
        ToolboxMoveCase{"TrayThatDoesNotScrollTakes", 3, 8.0f, 15.0f, TouchMode::TakingFromToolbox, true}),
    [](const testing::TestParamInfo<ToolboxMoveCase>& info) { return info.param.name; });

TEST_F(SetUpHandler, ScrolledTrayFlingsAgainstTheFinger)
{
    for (int i = 0; i < 5; ++i)
    {
        w.toolbox.slots[w.toolbox.slotCount++] =
            ToolboxSlot(ItemType::Book, w.toolbox.getPaddingAroundItems(), 2);
    }
    BeganAtPixel(1, {700.0f, 40.0f});
    MovedToPixel(1, {690.0f, 40.0f});
    MovedToPixel(1, {680.0f, 40.0f});
    ASSERT_EQ(Touch().mode, TouchMode::ScrollingToolbox);
    MovedToPixel(1, {660.0f, 40.0f});
    ASSERT_EQ(w.Count(ActionType::ToolboxFling), 1);
    // 680 to 660 is 20 pixels to the left, reported as +20; the lift at 655 adds a last step of 5.
    EXPECT_FLOAT_EQ(w.Last(ActionType::ToolboxFling)->position.x, 20.0f);
    EndedAtPixel(1, {655.0f, 40.0f});
    EXPECT_FLOAT_EQ(w.Last(ActionType::ToolboxFling)->position.x, 5.0f);
    EXPECT_EQ(Touch().mode, TouchMode::Idle);
}

} // namespace
} // namespace zq

/*
 * Turns the frame's touch events into item, toolbox and camera gestures. Process feeds the queued
 * events in order to a short-lived Handler, whose Began, Moved and Lifted advance a mode kept in
 * the state's touchState, so a gesture lasts across frames. Pressed is the undecided mode: a move
 * or the hold timer turns it into a drag, a pan or a hold on a fixed item, and a lift makes it a
 * tap. Item changes go out as queued actions, while the camera, the toolbox button and the touch
 * state are written directly. The hold timer is set and read here, so it has to be counted down
 * between calls.
 */
#include "play/input/GameTouchHandler.h"

#include "play/input/ButtonUtils.h"
#include "play/input/ScreenToWorld.h"
#include "play/input/TouchUtils.h"
#include "play/toolbox/ToolboxUtils.h"
#include "shell/DeviceParams.h"
#include "world/base/ActionQueueUtils.h"
#include "world/base/CameraUtils.h"
#include "world/base/math/GameMath.h"
#include "world/base/math/Rect.h"
#include "world/items/ItemActionUtils.h"
#include "world/items/ItemType.h"
#include "world/items/WorldStateUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"

#include <algorithm>
#include <cmath>

namespace zq
{

namespace
{

// Seconds a finger may rest before its press is decided without a move.
const float HoldTime = 0.2f;
// Squared pixels a press moves before it drags or pans.
const float PressMoveSquared = 25.0f;
// Squared pixels a toolbox touch moves before it scrolls or takes an item.
const float ToolboxMoveSquared = 50.0f;
// Steepest angle from the horizontal at which a toolbox move still scrolls.
const float ScrollConeDegrees = 20.0f;
// Distances in world units from the selected item's position; a touch on either bound still takes
// the ring.
const float RingInner = 0.23f;
const float RingOuter = 0.53f;
// Measured along the 45 degree diagonal, so about 0.283 on each axis. At 0.4 the handle lies
// within the ring's band, which is why it is tested before the ring.
const float FlipHandleDistance = 0.4f;
const float FlipHandleHalfSize = 0.1f;
const float MinZoom = 1.0f;
const float MaxZoom = 2.5f;
// Fingers spreading by 100 more pixels add 0.3 to the zoom.
const float ZoomPerPixel = 0.003f;
// Seconds between two drag snapshots, and the longest rest before a release that still flings.
const float SnapshotGap = 0.1f;
// Pixels above or below a slot from which a toolbox touch still takes its item.
const float TakeReach = 20.0f;
const int UIButtonPush = 3;
const int UIButtonRelease = 4;
const float UISoundVolume = 0.2f;

// Saves the square root; limits compared with it are squared too, so 25 stands for 5 pixels.
float LengthSquared(const Vec2& v)
{
    return v.x * v.x + v.y * v.y;
}

Vec2 Minus(const Vec2& a, const Vec2& b)
{
    return {a.x - b.x, a.y - b.y};
}

Vec2 Plus(const Vec2& a, const Vec2& b)
{
    return {a.x + b.x, a.y + b.y};
}

// One drain of the queue against the touch state, as the events of the frame leave it.
class Handler
{
public:
    // Keeps references only, and touch and world point into the same state, so a change made
    // through one is seen through the others at once.
    Handler(Touches& touchStore, GameState& gameState, Toolbox& box, Button* gameButtons,
            ActionQueue& actions, GameTouchHandler::PickFunction pickFunction)
        : touches(touchStore), state(gameState), touch(gameState.touchState), world(gameState.world),
          toolbox(box), buttons(gameButtons), queue(actions), pick(pickFunction)
    {
    }

    void Process(const TouchEvent& event)
    {
        switch (event.type)
        {
        case TouchEvent::Began:
            Began(event.slot);
            break;
        case TouchEvent::Moved:
            Moved(event.slot);
            break;
        case TouchEvent::Ended:
        // A cancelled touch takes the path of a lift; the flag matters only to the game buttons
        // and the toolbox button.
        case TouchEvent::Cancelled:
            Lifted(event.slot, event.type == TouchEvent::Ended);
            break;
        default:
            break;
        }
    }

    // A press that rests for the hold time decides as a move would.
    void HoldCheck()
    {
        // The frame's events come first, so a press that a move has just turned into a drag or pan
        // is no longer Pressed here and is not decided twice.
        if (touch.mode != TouchMode::Pressed || touch.holdTimer > Epsilon)
        {
            return;
        }
        if (IsFixed(touch.object))
        {
            StartFixedHold();
        }
        else if (touch.primarySlot >= 0)
        {
            StartDrag(touch.primarySlot);
        }
    }

private:
    // Objects and their actions

    PhysicsObject* ObjectAt(int index)
    {
        // Null for -1, which marks no object, and for an index past the current count, so an index
        // kept from an earlier frame cannot read outside the list.
        return index >= 0 && index < world.physicsObjects.count ? &world.physicsObjects.objects[index]
                                                                : nullptr;
    }

    bool IsFixed(int index)
    {
        const PhysicsObject* object = ObjectAt(index);
        return object != nullptr && (object->flags & PhysicsObject::FlagFixed) != 0;
    }

    // Whether picking the object where the finger touched it shows its rotation ring.
    bool IsRotatable(int index)
    {
        const PhysicsObject* object = ObjectAt(index);
        if (object == nullptr)
        {
            return false;
        }
        // Permissions are kept per part. A pick without a part leaves -1, which is clamped to part
        // 0.
        const int part = std::min(std::max(touch.pickedPart, 0), PhysicsObject::MaxParts - 1);
        return (object->permissions[part] & PhysicsObject::PermissionRotatable) != 0;
    }

    void QueueForObject(ActionType::Enum type, int index)
    {
        const PhysicsObject* object = ObjectAt(index);
        // Actions name the object by its handle, not its index. Without an object the action is
        // still queued, with handle 0.
        ActionQueueUtils::Add(queue, Action(type, object != nullptr ? object->handle : 0));
    }

    void QueueUISound(int sound)
    {
        ItemActionUtils::QueueSound(queue, 0, Vec2{0.0f, 0.0f}, sound, UISoundVolume);
    }

    Vec2 ToWorld(const Vec2& pixel) const { return screenToWorld(world, pixel); }

    bool IsDown(int slot) const
    {
        // An id of -1 marks a free slot. A slot of -1 is accepted and counts as not down, so
        // callers can pass primarySlot or secondSlot unchecked.
        return slot >= 0 && slot < Touches::SlotCount && touches.slots[slot].id != -1;
    }

    IntersectionQueries::Result Pick(const Vec2& point, bool& found) const
    {
        IntersectionQueries::Result result = {nullptr, -1, -1, {0.0f, 0.0f}, -1};
        // Found needs both a hit and an object, so callers may dereference physicsObject once
        // found is true.
        found = pick(result, point, state) && result.physicsObject != nullptr;
        return result;
    }

    // The picked item becomes the one handled, at the angle it has.
    void TakePick(const IntersectionQueries::Result& result)
    {
        const PhysicsObject& object = *result.physicsObject;
        touch.object = object.index;
        touch.bodyIndex = result.bodyIndex;
        touch.pickedPart = result.part;
        // Both angles start equal, so an item that is picked but not turned has no pending
        // rotation.
        touch.startAngle = object.angle;
        touch.targetAngle = object.angle;
    }

    // Began

    void Began(int slot)
    {
        if (touch.mode == TouchMode::Pressed)
        {
            // A second finger: on phones the press becomes a pinch.
            if (!DeviceParams::IsTablet)
            {
                touch.mode = TouchMode::CameraZoom;
            }
            // On tablets the mode stays Pressed and the slot is merely remembered, so the first
            // finger can still start a drag.
            touch.secondSlot = slot;
            return;
        }
        // A gesture already under way ignores new fingers.
        if (touch.mode != TouchMode::Idle)
        {
            return;
        }
        const Touch& finger = touches.slots[slot];
        // The toolbox is tested first, in pixels, so items lying beneath it are not picked. Next
        // come the selected item's handle and ring, and last the items themselves.
        if (ToolboxUtils::IsOverToolbox(toolbox, finger.startPosition))
        {
            BeganOnToolbox(slot, finger);
            return;
        }
        const Vec2 point = ToWorld(finger.startPosition);
        if (BeganOnSelection(slot, finger, point))
        {
            return;
        }
        bool found = false;
        const IntersectionQueries::Result result = Pick(point, found);
        // Set even when nothing was hit, because a press on empty ground can still become a camera
        // pan.
        touch.primarySlot = slot;
        touch.holdTimer = HoldTime;
        touch.mode = TouchMode::Pressed;
        if (!found)
        {
            touch.selectedObject = -1;
            touch.fixedItemHoldCount = 0;
            return;
        }
        const PhysicsObject& object = *result.physicsObject;
        TakePick(result);
        if ((object.flags & PhysicsObject::FlagFixed) != 0)
        {
            // fixedItemHoldCount is kept on this path, while a touch on the toolbox, on empty
            // ground or on a movable item clears it. Holds on fixed items one after another
            // therefore add up.
            touch.selectedObject = -1;
            return;
        }
        touch.fixedItemHoldCount = 0;
        // Touching the selected item again keeps its selection; another item loses it, and gets
        // its own only when the press ends as a tap.
        if (touch.selectedObject != object.index)
        {
            touch.selectedObject = -1;
        }
        QueueForObject(ActionType::SelectItem, object.index);
    }

    void BeganOnToolbox(int slot, const Touch& finger)
    {
        touch.fixedItemHoldCount = 0;
        touch.selectedObject = -1;
        // The open button lies within the toolbox's touch area, so it has to be tested before the
        // tray.
        if (IsStrictlyInside(toolbox.getToolboxButtonRectangle(), finger.currentPosition))
        {
            touch.mode = TouchMode::ToolboxButtonPressed;
            QueueUISound(UIButtonPush);
            return;
        }
        touch.mode = TouchMode::ToolboxTouched;
        touch.primarySlot = slot;
        // An x of zero marks that no move has been seen yet; MovedOnToolbox tests it before it
        // decides anything.
        touch.lastPosition = {0.0f, 0.0f};
    }

    // The flip handle and the rotation ring of the selected item; the handle wins where both lie.
    bool BeganOnSelection(int slot, const Touch& finger, const Vec2& point)
    {
        const PhysicsObject* selected = ObjectAt(touch.selectedObject);
        if (selected == nullptr)
        {
            // False lets Began go on and pick an item at the same point.
            return false;
        }
        if ((selected->flags & PhysicsObject::FlagFlippable) != 0)
        {
            const Vec2 handle = {selected->position.x + FlipHandleDistance * std::cos(Pi / 4.0f),
                                 selected->position.y + FlipHandleDistance * std::sin(Pi / 4.0f)};
            if (std::fabs(point.x - handle.x) < FlipHandleHalfSize &&
                std::fabs(point.y - handle.y) < FlipHandleHalfSize)
            {
                // The flip is queued on touch-down; lifting the finger afterwards only resets the
                // touch state.
                QueueForObject(ActionType::FlipItem, selected->index);
                touch.mode = TouchMode::FlipHandlePressed;
                return true;
            }
        }
        const float distance = Length(Minus(point, selected->position));
        if (distance < RingInner || distance > RingOuter)
        {
            return false;
        }
        touch.primarySlot = slot;
        touch.mode = TouchMode::RotatingWithRing;
        touch.object = touch.selectedObject;
        touch.rotationTouch = CameraUtils::PixelToScreenPos(finger.currentPosition, world.camera);
        // Rotate adds its turn to this angle, so the item turns from where it stands instead of
        // snapping to the finger.
        touch.startAngle = selected->angle;
        touch.targetAngle = selected->angle;
        touch.objectStart = selected->position;
        return true;
    }

    // Moved

    void Moved(int slot)
    {
        Touch& finger = touches.slots[slot];
        // A finger on a game button goes to the buttons alone, even while another finger is busy
        // with an item. No real slot equals the -1 of a free buttonSlot.
        if (touch.mode == TouchMode::GameButtonHeld || slot == touch.buttonSlot)
        {
            for (int i = 0; i < Button::ControllerButtonCount; ++i)
            {
                ButtonUtils::HandleTouchMoved(buttons[i], finger.currentPosition, finger.startPosition);
            }
            return;
        }
        const bool primary = slot == touch.primarySlot;
        switch (touch.mode)
        {
        case TouchMode::Pressed:
            // A move by (3, 4) gives 25 and is still a press; (4, 4) gives 32 and decides.
            if (primary &&
                LengthSquared(Minus(finger.currentPosition, finger.startPosition)) > PressMoveSquared)
            {
                if (IsFixed(touch.object))
                {
                    StartFixedHold();
                }
                else
                {
                    StartDrag(slot);
                }
            }
            break;
        case TouchMode::DraggingItem:
            if (primary)
            {
                Drag(finger);
            }
            break;
        case TouchMode::TwoFingerRotation:
            // A rotationSlot of -1 means that neither finger turns yet. The first of the two to
            // move more than 5 pixels becomes the turning one, and the same event already rotates
            // the item below.
            if (touch.rotationSlot == -1 && (primary || slot == touch.secondSlot) &&
                LengthSquared(Minus(finger.currentPosition, finger.startPosition)) > PressMoveSquared)
            {
                touch.rotationSlot = slot;
                touch.rotationTouch = CameraUtils::PixelToScreenPos(finger.currentPosition, world.camera);
            }
            if (slot == touch.rotationSlot)
            {
                Rotate(finger);
            }
            break;
        case TouchMode::DraggingAndRotating:
            if (slot == touch.secondSlot)
            {
                Rotate(finger);
            }
            else if (primary)
            {
                const PhysicsObject* object = ObjectAt(touch.object);
                // The first finger does not move the item in this mode. Once it strays farther
                // from the item's position than the item's size, it no longer counts as holding
                // it.
                if (object != nullptr &&
                    Length(Minus(ToWorld(finger.currentPosition), object->position)) > object->size)
                {
                    touch.primarySlot = -1;
                }
            }
            break;
        case TouchMode::RotatingWithRing:
            if (primary)
            {
                Rotate(finger);
            }
            break;
        case TouchMode::CameraZoom:
            if (primary || slot == touch.secondSlot)
            {
                Pinch();
            }
            break;
        case TouchMode::CameraPan:
            if (primary)
            {
                // The view follows the finger: 10 pixels to the right lower the centre's x by 10,
                // before clamping.
                const Vec2 moved = Minus(finger.currentPosition, finger.previousPosition);
                world.camera.center =
                    CameraUtils::GetClampedCenter(world.camera, Minus(world.camera.center, moved));
            }
            break;
        case TouchMode::ToolboxTouched:
            MovedOnToolbox(slot, finger);
            break;
        case TouchMode::ToolboxButtonPressed:
            if (IsStrictlyInside(toolbox.getToolboxButtonRectangle(), finger.currentPosition))
            {
                toolbox.buttonPressed = 1;
            }
            else
            {
                // Sliding off the button gives up the press, so a later lift does not open or
                // close the toolbox.
                touch.Reset();
                toolbox.buttonPressed = 0;
            }
            break;
        case TouchMode::ScrollingToolbox:
            if (primary)
            {
                // Each move queues just the step since the last one; with nothing remembered yet
                // there is no step to send.
                if (touch.lastPosition.x != 0.0f)
                {
                    QueueFling(finger);
                }
                touch.lastPosition = finger.currentPosition;
            }
            break;
        default:
            break;
        }
    }

    void Drag(const Touch& finger)
    {
        // After a rest of over 0.1 s, the target from before this move is kept as the snapshot, so
        // this must run before target is overwritten. If the item rested at (2, 3), the finger
        // slips at 5.00 s and lifts at 5.05 s, Drop puts it back at (2, 3).
        if (finger.currentTime - finger.previousTime > SnapshotGap)
        {
            touch.lastMoveTime = finger.currentTime;
            touch.lastPosition = touch.target;
        }
        // Uses the whole way since the touch began, so errors do not build up and the grip stays
        // the same: an item at (1.2, 1) held at (1, 1) goes to (2.2, 1) when the finger reaches
        // (2, 1).
        touch.target =
            Plus(touch.objectStart, Minus(ToWorld(finger.currentPosition), ToWorld(finger.startPosition)));
        // The last step in world units, not divided by the time it took.
        touch.dragVelocity = pixelSizeToWorld(Minus(finger.currentPosition, finger.previousPosition));
        QueueForObject(ActionType::MoveItem, touch.object);
    }

    // The turn from where the finger first touched, at most half a revolution either way.
    void Rotate(const Touch& finger)
    {
        const PhysicsObject* object = ObjectAt(touch.object);
        if (object == nullptr)
        {
            return;
        }
        // Both arms run from the item's position; the dot product gives the size of the turn and
        // the cross product its direction. From (1, 0) to (0, 1) the dot product is 0 and the
        // cross product 1, so the turn is plus a quarter revolution.
        const Vec2 a = Minus(ToWorld(finger.startPosition), object->position);
        const Vec2 b = Minus(ToWorld(finger.currentPosition), object->position);
        const float lengths = Length(a) * Length(b);
        // A finger on the item's own position turns nothing.
        const float c = lengths > EpsilonSquared
                            ? std::min(std::max((a.x * b.x + a.y * b.y) / lengths, -1.0f), 1.0f)
                            : 1.0f;
        const float cross = a.x * b.y - a.y * b.x;
        const float sign = cross > 0.0f ? 1.0f : (cross < 0.0f ? -1.0f : 0.0f);
        touch.rotationDelta = sign * std::acos(c);
        // Counted from startAngle rather than from the last move, so the result depends only on
        // where the finger is now.
        touch.targetAngle = touch.startAngle + touch.rotationDelta;
        QueueForObject(ActionType::RotateItem, touch.object);
    }

    void Pinch()
    {
        // One finger alone has no distance to compare, so the pinch waits until both slots are in
        // use.
        if (!IsDown(touch.primarySlot) || !IsDown(touch.secondSlot))
        {
            return;
        }
        const Touch& a = touches.slots[touch.primarySlot];
        const Touch& b = touches.slots[touch.secondSlot];
        // Only the change between the previous and current positions counts: from 200 to 300
        // pixels apart, zoom 1.0 becomes 1.3.
        const float before = Length(Minus(a.previousPosition, b.previousPosition));
        const float after = Length(Minus(a.currentPosition, b.currentPosition));
        Camera& camera = world.camera;
        const float zoom =
            std::min(std::max(camera.zoom + (after - before) * ZoomPerPixel, MinZoom), MaxZoom);
        const Vec2 middleBefore =
            CameraUtils::PixelToScreenPos({0.5f * (a.previousPosition.x + b.previousPosition.x),
                                           0.5f * (a.previousPosition.y + b.previousPosition.y)},
                                          camera);
        const Vec2 middleAfter =
            CameraUtils::PixelToScreenPos({0.5f * (a.currentPosition.x + b.currentPosition.x),
                                           0.5f * (a.currentPosition.y + b.currentPosition.y)},
                                          camera);
        // Both middles were converted with the old zoom still in the camera, so the difference
        // comes from the fingers alone. The centre moves against it by half.
        const Vec2 moved = Minus(middleAfter, middleBefore);
        const Vec2 center = {camera.center.x - 0.5f * moved.x, camera.center.y - 0.5f * moved.y};
        // Stored before the clamp, so GetClampedCenter gets the camera with its new zoom.
        camera.zoom = zoom;
        camera.center = CameraUtils::GetClampedCenter(camera, center);
    }

    // Along the tray it scrolls; across it, or on a tray that does not scroll, it takes an item. The
    // first move only remembers where the finger is.
    void MovedOnToolbox(int slot, const Touch& finger)
    {
        const Vec2 d = Minus(finger.currentPosition, finger.startPosition);
        if (LengthSquared(d) > ToolboxMoveSquared && touch.lastPosition.x != 0.0f)
        {
            // With no sideways move 1 stands in for zero: straight up by 10 gives about 84
            // degrees, still well outside the scroll cone.
            const float along = std::fabs(d.x) != 0.0f ? std::fabs(d.x) : 1.0f;
            const float degrees = std::atan2(std::fabs(d.y), along) * RadToDeg;
            // A move by (10, 3) is about 17 degrees and scrolls; (10, 5) is about 27 degrees and
            // takes an item.
            if (!toolbox.isScrollable() || degrees > ScrollConeDegrees)
            {
                Take(slot, finger);
            }
            else
            {
                touch.mode = TouchMode::ScrollingToolbox;
            }
        }
        touch.lastPosition = finger.currentPosition;
    }

    void Take(int slot, const Touch& finger)
    {
        // The slot is looked up where the finger came down, not where it has moved to, so the item
        // first touched is the one taken.
        const int index = ToolboxUtils::GetSlotForPos(toolbox, finger.startPosition);
        if (index < 0 || index >= toolbox.slotCount)
        {
            return;
        }
        const ToolboxSlot& box = toolbox.slots[index];
        // Empty slots give nothing. The reach is measured from the tray's own y: with a slot
        // height of 60, touches up to 80 pixels away count.
        if (box.count == 0 || std::fabs(toolbox.positionY - finger.startPosition.y) > box.height + TakeReach)
        {
            return;
        }
        Action action(ActionType::TakeFromToolbox);
        action.words[0].intValue = box.type;
        ActionQueueUtils::Add(queue, action);
        // Neither Moved nor Release has a case for this mode: moves do nothing in it, and a lift
        // resets the touch and clears the selection.
        touch.mode = TouchMode::TakingFromToolbox;
        touch.bodyIndex = 0;
        touch.pickedPart = 0;
        touch.startAngle = 0.0f;
        touch.targetAngle = 0.0f;
        touch.primarySlot = slot;
        const Vec2 centre = ToolboxUtils::GetCenterForSlot(toolbox, index);
        // Slot centres are relative to the toolbox, so its position is added before the change to
        // world units.
        touch.objectStart = ToWorld({centre.x + toolbox.positionX, centre.y + toolbox.positionY});
        touch.target = touch.objectStart;
    }

    // The tray moves against the finger.
    void QueueFling(const Touch& finger)
    {
        Action action(ActionType::ToolboxFling);
        // A finger going from x 100 to 90 queues a step of plus 10.
        action.position = Minus(touch.lastPosition, finger.currentPosition);
        ActionQueueUtils::Add(queue, action);
    }

    // Decisions of a pressed finger

    void StartFixedHold()
    {
        ++touch.fixedItemHoldCount;
        // Leaving Pressed keeps HoldCheck and later moves from counting the same hold again.
        touch.mode = TouchMode::HoldingFixedItem;
        QueueForObject(ActionType::FixedItemHoldStarted, touch.object);
    }

    // The item under where the finger came down is dragged; nothing movable there pans the camera.
    void StartDrag(int slot)
    {
        bool found = false;
        // Picks again instead of relying on touch.object, so what lies under the start position
        // now decides.
        const IntersectionQueries::Result result = Pick(ToWorld(touches.slots[slot].startPosition), found);
        if (!found || (result.physicsObject->flags & PhysicsObject::FlagFixed) != 0)
        {
            // The primary slot is left as it is, since the pan follows that finger.
            touch.mode = TouchMode::CameraPan;
            touch.slingshotIndex = -1;
            touch.secondSlot = -1;
            touch.rotationSlot = -1;
            return;
        }
        TakePick(result);
        // All three start at the picked body's own position, so the first move begins there
        // without a jump, and lastPosition already holds a snapshot for Drop to return to.
        touch.objectStart = result.bodyPosition;
        touch.target = result.bodyPosition;
        touch.lastPosition = result.bodyPosition;
        touch.slingshotIndex = result.slingshotIndex;
        touch.mode = TouchMode::DraggingItem;
        QueueForObject(ActionType::ManipulationStarted, touch.object);
    }

    // Ended and cancelled

    void Lifted(int slot, bool ended)
    {
        const Touch& finger = touches.slots[slot];
        if (touch.mode == TouchMode::GameButtonHeld || slot == touch.buttonSlot)
        {
            if (!ended)
            {
                return;
            }
            for (int i = 0; i < Button::ControllerButtonCount; ++i)
            {
                if (ButtonUtils::HandleTouchEnded(buttons[i], finger.currentPosition, finger.startPosition))
                {
                    ActionQueueUtils::Add(queue,
                                          Action(ActionType::GameButtonReleased, static_cast<Handle>(i)));
                    // One lift releases at most one button.
                    break;
                }
            }
            touch.buttonSlot = -1;
            // In any other mode the button finger was an extra one, and the other fingers' gesture
            // goes on untouched.
            if (touch.mode == TouchMode::GameButtonHeld)
            {
                touch.Reset();
            }
            return;
        }
        if (touch.mode == TouchMode::ToolboxButtonPressed)
        {
            toolbox.buttonPressed = 0;
            if (ended)
            {
                QueueUISound(UIButtonRelease);
                // States 0 and 1 swap; with any other value the release leaves the toolbox as it
                // is.
                if (toolbox.openState == 0 || toolbox.openState == 1)
                {
                    toolbox.openState = 1 - toolbox.openState;
                }
            }
        }
        // The toolbox button comes through here too, and the default case clears its mode.
        Release(slot, finger);
    }

    void Release(int slot, const Touch& finger)
    {
        const bool primary = slot == touch.primarySlot;
        switch (touch.mode)
        {
        case TouchMode::Pressed:
            if (IsFixed(touch.object))
            {
                QueueForObject(ActionType::FixedItemHoldEnded, touch.object);
            }
            else if (IsRotatable(touch.object))
            {
                // Selecting the item is what makes the next touch look for its ring and flip
                // handle.
                touch.selectedObject = touch.object;
            }
            // The second tap of a double tap leaves the controls as the first one left them.
            if (!(primary && finger.tapCount == 2))
            {
                ActionQueueUtils::Add(queue, Action(ActionType::ShowLevelControls));
            }
            touch.Reset();
            break;
        case TouchMode::DraggingItem:
            // A second finger lifted during a drag changes nothing.
            if (primary)
            {
                if (touch.object >= 0)
                {
                    Drop(finger);
                }
                else
                {
                    EndWithoutObject();
                }
            }
            break;
        case TouchMode::TwoFingerRotation:
            ReleaseFromRotation(slot);
            break;
        case TouchMode::DraggingAndRotating:
            ReleaseFromDragAndRotation(slot, finger);
            break;
        case TouchMode::RotatingWithRing:
            QueueForObject(ActionType::ManipulationEnded, touch.object);
            touch.Reset();
            break;
        case TouchMode::FlipHandlePressed:
            touch.Reset();
            break;
        case TouchMode::HoldingFixedItem:
            if (primary)
            {
                ActionQueueUtils::Add(queue, Action(ActionType::FixedItemHoldEnded));
                touch.Reset();
            }
            break;
        case TouchMode::ScrollingToolbox:
            if (primary)
            {
                QueueFling(finger);
                if (touch.object >= 0)
                {
                    Drop(finger);
                }
                else
                {
                    EndWithoutObject();
                }
            }
            break;
        default:
            // Pans, pinches and toolbox touches that took nothing end here, and the selection goes
            // with them.
            touch.Reset();
            touch.selectedObject = -1;
            break;
        }
    }

    // Returns to Idle so that the next finger can begin a gesture, while selectedObject and the
    // angles stay as they are.
    void EndWithoutObject()
    {
        touch.mode = TouchMode::Idle;
        touch.primarySlot = -1;
        touch.secondSlot = -1;
        touch.rotationSlot = -1;
        touch.slingshotIndex = -1;
        touch.lastPosition = {0.0f, 0.0f};
    }

    void ReleaseFromRotation(int slot)
    {
        // Neither finger has turned the item yet, so no end of a manipulation is queued.
        if (touch.rotationSlot == -1)
        {
            touch.Reset();
            return;
        }
        if (slot == touch.rotationSlot)
        {
            const int other = slot == touch.primarySlot ? touch.secondSlot : touch.primarySlot;
            if (IsDown(other))
            {
                touch.rotationSlot = other;
                // The angle reached becomes the new base for the other finger. Having turned from
                // 0 to 0.5, a further 0.2 gives 0.7; with the old base the item would jump back to
                // 0.2.
                touch.startAngle = touch.targetAngle;
                touch.rotationTouch =
                    CameraUtils::PixelToScreenPos(touches.slots[other].currentPosition, world.camera);
            }
            else
            {
                QueueForObject(ActionType::ManipulationEnded, touch.object);
                touch.Reset();
            }
        }
        else if (slot == touch.primarySlot)
        {
            // The turning finger carries on alone. IsDown is false for -1, so its own lift then
            // ends the manipulation.
            touch.primarySlot = -1;
        }
        else if (slot == touch.secondSlot)
        {
            touch.secondSlot = -1;
        }
    }

    void ReleaseFromDragAndRotation(int slot, const Touch& finger)
    {
        if (slot == touch.rotationSlot)
        {
            touch.rotationSlot = -1;
            touch.secondSlot = -1;
            if (IsDown(touch.primarySlot))
            {
                Touch& remaining = touches.slots[touch.primarySlot];
                // Drag works from the start positions, so finger and item both restart from where
                // they are now. Otherwise the item would jump by the way this finger moved during
                // the rotation.
                remaining.startPosition = remaining.currentPosition;
                touch.objectStart = touch.target;
                touch.mode = TouchMode::DraggingItem;
            }
            else
            {
                Drop(finger);
            }
        }
        if (slot == touch.primarySlot)
        {
            // The item stays with the rotating finger, whose lift then finds no primary finger and
            // drops it.
            touch.primarySlot = -1;
        }
    }

    // Where the item is decides, not where the finger is: over the toolbox or on the return area it
    // goes back; elsewhere it stays, flung back to the last snapshot when released right after it.
    void Drop(const Touch& finger)
    {
        const PhysicsObject* object = ObjectAt(touch.object);
        if (object != nullptr && IsOverReturnPlace(*object))
        {
            QueueForObject(ActionType::ReturnToToolbox, touch.object);
            // touch.object stays set while the item goes back; the other branch clears it.
            touch.mode = TouchMode::ItemGoingBack;
            touch.selectedObject = -1;
        }
        else
        {
            if (finger.currentTime - touch.lastMoveTime < SnapshotGap)
            {
                touch.dragVelocity = pixelSizeToWorld(Minus(touch.target, touch.lastPosition));
                touch.target = touch.lastPosition;
            }
            // Must come before touch.object is cleared, because the handle is looked up through
            // that index.
            QueueForObject(ActionType::ManipulationEnded, touch.object);
            touch.mode = TouchMode::Idle;
            if (IsRotatable(touch.object))
            {
                touch.selectedObject = touch.object;
            }
            touch.object = -1;
        }
        touch.slingshotIndex = -1;
        touch.primarySlot = -1;
        touch.secondSlot = -1;
        touch.rotationSlot = -1;
    }

    bool IsOverReturnPlace(const PhysicsObject& object)
    {
        // The drop rectangle is in pixels, so the item's position goes from world to screen to
        // pixels first.
        const Vec2 pixel = CameraUtils::ScreenToPixelPos(
            WorldStateUtils::WorldPtToScreenPt(object.position, world), world.camera);
        if (IsStrictlyInside(toolbox.getDropRectangle(), pixel))
        {
            return true;
        }
        for (int i = 0; i < world.physicsObjects.count; ++i)
        {
            const PhysicsObject& area = world.physicsObjects.objects[i];
            if (area.type == ItemType::ReturnItemArea)
            {
                // Either body may be listed first in the contact.
                return PhysicsObjectUtils::IsCollidingWithAnother(object, area) ||
                       PhysicsObjectUtils::IsCollidingWithAnother(area, object);
            }
        }
        return false;
    }

    Touches& touches;
    GameState& state;
    // Part of state, and the memory of the gesture between frames; the handler keeps none of its
    // own.
    TouchState& touch;
    WorldState& world;
    Toolbox& toolbox;
    // Must hold Button::ControllerButtonCount entries, as the loops run over that many.
    Button* buttons;
    ActionQueue& queue;
    // Fills in the result and returns whether something was hit at a world position.
    GameTouchHandler::PickFunction pick;
};

} // namespace

void GameTouchHandler::Process(Touches& touches, GameState& state, Toolbox& toolbox, Button* buttons,
                               ActionQueue& queue, PickFunction pick, bool touchesReserved)
{
    Handler handler(touches, state, toolbox, buttons, queue, pick);
    if (!touchesReserved)
    {
        // Order matters, since an event is read against the mode the one before it left: a Moved
        // in the same frame as its Began needs the press to be set up first.
        for (int i = 0; i < touches.count; ++i)
        {
            handler.Process(TouchUtils::GetEvent(touches, i));
        }
    }
    // Done for reserved touches as well, so their events do not come up again in the next frame.
    // HoldCheck still reads the slots afterwards through StartDrag.
    TouchUtils::ClearEvents(touches);
    handler.HoldCheck();
}

} // namespace zq

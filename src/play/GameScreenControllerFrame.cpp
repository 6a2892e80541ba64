// The level-play controller's frame: the work of each screen state, the timers and the drawn world.
#include "play/GameScreenController.h"

#include "play/GameScreenControllerShared.h"
#include "play/GameServices.h"
#include "play/effects/LevelCompletedEffectUtils.h"
#include "play/effects/VisualWorldStateUtils.h"
#include "play/input/ButtonUtils.h"
#include "play/input/GameSimulationTouchHandler.h"
#include "play/input/GameTouchHandler.h"
#include "play/input/TouchUtils.h"
#include "play/manipulation/GhostManipulationUtils.h"
#include "play/manipulation/ManipulationAnimationUtils.h"
#include "play/render/GameRenderState.h"
#include "play/render/GameRenderer.h"
#include "play/resources/SoundRenderer.h"
#include "play/toolbox/ToolboxAnimationUtils.h"
#include "play/toolbox/ToolboxUtils.h"
#include "play/tutorial/TutorialUtils.h"
#include "shell/DeviceParams.h"
#include "shell/GameParams.h"
#include "world/GamePhysicsUtils.h"
#include "world/GameScreen.h"
#include "world/GameState.h"
#include "world/base/CameraUtils.h"
#include "world/base/math/GameMath.h"
#include "world/items/GameItem.h"
#include "world/items/GameItemUtils.h"
#include "world/items/IntersectionQueries.h"
#include "world/items/WorldStateUtils.h"
#include "world/items/links/AttachmentUtils.h"
#include "world/progress/LevelInfoUtils.h"

#include <algorithm>
#include <cmath>

using zq::ActionType;
using zq::GameItem;
using zq::GameScreenState;
using zq::Handle;
using zq::PhysicsObject;
using zq::TouchMode;
using zq::Vec2;
using zq::WorldState;
using namespace zq::controller;

namespace
{

// A running simulation stops by itself after this long without a moving object, and set-up shows the
// goals again after this long without them.
const float RestTime = 5.0f;
// The count for this runs in updateTimers. It starts again from zero while goal markers are up or
// the touch mode is not Idle.
const float IdleTime = 5.0f;
// The simulation runs at 80 % of the frame time.
const float SimulationShare = 0.8f;

// The tray opens and closes at this many pixels a second; its button grows while pressed.
const float EjectSpeed = 1000.0f;
// In scale units a second, so growing from 1.0 to 1.2 takes about 0.07 seconds.
const float ButtonScaleSpeed = 3.0f;
const float ButtonPressedScale = 1.2f;
// Multiplied by the square root of the overshoot, so the strip slows down as it nears its edge:
// 100 beyond the edge gives a speed of 1000 a second, 25 beyond gives 500.
const float ScrollSpring = 100.0f;

// With a count of zero the animation has ended from the start, since index 0 already satisfies the
// test.
bool HasEnded(const zq::GameScreenTransitionsUtils::ValueAnim& anim)
{
    return anim.index >= anim.count;
}

// The step must not be negative. The result lands exactly on the target instead of passing it:
// 0.95 towards 1.0 with a step of 0.1 gives 1.0. presentToolbox relies on this when it compares
// with ==.
float MoveTowards(float value, float target, float step)
{
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

// b - floor(b / a) * a: the phase kept in [0, a).
float floatMod(float a, float b)
{
    // Negative phases wrap upwards: with a = 6.28 and b = -1 the floor is -1, which gives 5.28.
    // The period a must not be zero.
    return b - std::floor(b / a) * a;
}

} // namespace

// ---- The frame

void GameScreenController::doFrame(float dt)
{
    // A requested toggle waits for the start of a frame, so the switch below picks its case after
    // the change and not halfway through the work.
    if (toggleRequested)
    {
        toggleRequested = false;
        // A test run first returns to editing and only then toggles. updateTimers keeps the same
        // order when it stops a test by itself.
        if (mode == GameMode::SandboxTest)
        {
            setMode(GameMode::SandboxEdit);
        }
        toggleSimulation();
    }
    zq::GameState& state = State();
    playDuration += dt;
    // Overlays kept by an earlier frame belong to a picture that is gone.
    overlaysPending = false;
    // Becomes true when simulationWork has dealt with renderCopy. In the other states the copy is
    // made from the world after the switch.
    bool rendered = false;
    // Transitions and the toolbox animation advance before the switch, because the transition
    // states read their running fields to decide whether they can end in this frame.
    zq::GameScreenTransitionsUtils::Update(dt, transitions, state.touchState.mode);
    zq::ToolboxAnimationUtils::Update(dt, toolboxAnimation, *currentToolbox);
    zq::ButtonUtils::Update(dt, buttons, zq::Button::ControllerButtonCount);
    if (HasTutorial(mode) && state.tutorialState.active)
    {
        zq::TutorialUtils::Update(dt, state.tutorialState, screenState, state, *actionQueue);
    }
    zq::Camera& camera = state.world.camera;
    if (transitions.cameraZoom.running != 0)
    {
        camera.zoom = transitions.cameraZoom.current;
        // Clamped again because the zoom has just changed and the clamp works from the whole
        // camera.
        camera.center = zq::CameraUtils::GetClampedCenter(camera, camera.center);
    }

    // Plain frame time except in Simulation, where the speed factor scales it: 0.016 at factor 2
    // becomes 0.032. Effects, presentation, drawing and timers after the switch all take this
    // scaled value.
    float stepDt = dt;
    switch (screenState)
    {
    case GameScreenState::DisplayGoals:
        // An object index of zero or more means a gesture holds something. The mode drops to Idle
        // so that the gesture does not go on under the goals.
        if (state.touchState.object >= 0)
        {
            state.touchState.mode = TouchMode::Idle;
        }
        showOverlay(GameOverlayType::DisplayGoals);
        setSimulationToSetUpTransitionState();
        processActions(*actionQueue);
        break;
    case GameScreenState::SetUp:
        setUpWork(dt);
        break;
    case GameScreenState::SetUpToSimulationTransition:
        showOverlay(GameOverlayType::SimulationControls);
        // The simulation starts only once the toolbox has finished sliding. Until then the world
        // gets paused updates.
        if (transitions.toolboxX.running == 0)
        {
            setSimulationState();
            // The tutorial update above still saw the transition state. This one passes
            // screenState as it stands after setSimulationState.
            if (HasTutorial(mode) && state.tutorialState.active)
            {
                zq::TutorialUtils::Update(dt, state.tutorialState, screenState, state, *actionQueue);
            }
        }
        zq::GameScreen::UpdatePaused(dt + simulationRemainder, state);
        processActions(*actionQueue);
        break;
    case GameScreenState::Simulation:
        stepDt = dt * state.speedFactor;
        // True means that a complete nested doFrame has already run for the new state. Going on
        // from here would draw the frame and run the timers twice.
        if (simulationWork(stepDt, dt))
        {
            return;
        }
        rendered = true;
        break;
    case GameScreenState::SimulationToSetUpTransition:
        // Both the slide and the toolbox animation must have ended. setUpWork runs below in either
        // case, so touches are already handled during the transition.
        if (transitions.toolboxX.running == 0 && toolboxAnimation.running == 0)
        {
            setSetUpState();
        }
        showOverlay(GameOverlayType::SetUpControls);
        setUpWork(dt);
        break;
    case GameScreenState::Completed:
        showOverlay(GameOverlayType::LevelCompleted);
        // The scene learns of the completion through the overlay alone.
        reportedState = GameScreenState::Completed;
        processActions(*actionQueue);
        break;
    case GameScreenState::Editor:
        showOverlay(GameOverlayType::Editor);
        break;
    case GameScreenState::LevelMenu:
        if (state.touchState.object >= 0)
        {
            state.touchState.mode = TouchMode::Idle;
        }
        processActions(*actionQueue);
        break;
    default:
        showOverlay(GameOverlayType::None);
        processActions(*actionQueue);
        break;
    }

    WorldState& world = state.world;
    if (!rendered)
    {
        zq::WorldStateUtils::CopyInUse(renderCopy, world);
    }
    zq::LevelCompletedEffectUtils::Update(stepDt, state.visualState.levelCompletedEffect, state.visualState,
                                          state.levelInfo.backgroundIndex, Resources(), *audio);
    // Only one of the two is applied in a frame. While the eject transition runs, positionX keeps
    // its value even if the slide is running too.
    if (transitions.toolboxEject.running != 0)
    {
        currentToolbox->setEjectLength(transitions.toolboxEject.current);
    }
    else if (transitions.toolboxX.running != 0)
    {
        currentToolbox->positionX = transitions.toolboxX.current;
    }
    advancePresentation(stepDt);
    // Cleared once the state's work has read them, and also in states that ignore touches, so that
    // an old tap cannot act in a later state.
    zq::TouchUtils::ClearEvents(touches);
    if (renderWorld)
    {
        renderFrame(stepDt, renderCopy);
    }
    if (screenState == GameScreenState::Simulation)
    {
        zq::GamePhysicsUtils::StopRunawayObjects(world);
    }
    // Invalid items go before the copy is taken, so previousWorld does not bring removed objects
    // into the next simulation step.
    zq::WorldStateUtils::RemoveInvalidItems(world);
    zq::WorldStateUtils::CopyPhysicsObjects(previousWorld, world);
    // Several changes within one frame give a single snapshot, taken after the invalid items are
    // gone. In the sandbox modes nothing is saved here and the flag stays as it is.
    if (undoSnapshotNeeded && !IsSandbox(mode))
    {
        saveUndoState();
        undoSnapshotNeeded = false;
        zq::LevelInfoUtils::MarkAsEdited(state.levelInfo);
    }
    // The timers can toggle the simulation, so they run before the state is compared and reported.
    updateTimers(stepDt);
    // Comparing once at the end gives the delegate at most one call for this frame, with the final
    // state. A state that was entered and left again within the frame is not reported.
    if (delegate != nullptr && screenState != reportedState)
    {
        delegate->GameStateChanged(screenState);
    }
    reportedState = screenState;
}

// Returns true when the state has changed and a nested doFrame has done the rest of the frame. dt
// is already scaled by the speed factor, while frameDt is not. The nested call gets frameDt
// because it applies the factor itself where needed.
bool GameScreenController::simulationWork(float dt, float frameDt)
{
    zq::GameState& state = State();
    const GameScreenState::Enum before = screenState;
    zq::GameSimulationTouchHandler::Process(touches, state, buttons, *actionQueue,
                                            GameServices::Get().touchesReservedByUI());
    // Actions from the touches run before the physics step, so a touch that leaves the simulation
    // takes effect without one more step.
    processActions(*actionQueue);
    if (screenState != before)
    {
        doFrame(frameDt);
        return true;
    }
    if (!paused)
    {
        // The returned remainder is added to the next call, so time that did not fill a step is
        // not lost. A dt of 0.02 contributes 0.016 here, plus whatever was left before.
        simulationRemainder = zq::GameScreen::UpdateSimulation(
            dt * SimulationShare + simulationRemainder, state, renderCopy, previousWorld, *actionQueue, this);
    }
    else
    {
        zq::WorldStateUtils::CopyInUse(renderCopy, state.world);
    }
    zq::SoundRenderer::Render(state.world, Resources(), *audio);
    // In these two modes three collected stars complete the level. The flag is set again on each
    // such frame, but the running test keeps the sequence from starting over while its effect
    // plays.
    if ((mode == GameMode::SharedLevel || mode == GameMode::SandboxTest) &&
        state.goalState.starsCollected >= 3)
    {
        state.goalState.complete = 1;
        if (state.visualState.levelCompletedEffect.running == 0)
        {
            showOverlay(GameOverlayType::LevelCompleteStart);
            startLevelCompleteSequence();
        }
    }
    // During the completion countdown simulationTime stands still, so the closing sequence does
    // not count towards it. The countdown uses scaled time: 3 seconds at speed factor 2 pass in
    // 1.5 real seconds.
    if (completionStarted)
    {
        completionCountdown -= dt;
        if (completionCountdown <= 0.0f)
        {
            setCompletedState();
            // If the state did change, the frame is run again for it, so its overlay appears now
            // and not one frame later.
            if (screenState != before)
            {
                doFrame(frameDt);
                return true;
            }
        }
    }
    else
    {
        state.simulationTime += dt;
    }
    // Outside the pause test, so sparkles keep moving while the simulation is paused.
    zq::VisualWorldStateUtils::UpdateSparkles(dt, state.visualState, Resources());
    return false;
}

// Shared by set-up and the transition back to it. Animations come first, then touches, which fill
// the action queue; the toolbox and camera follow, and only then are the queued actions carried
// out and the paused world updated. Goal markers and the ghost are handled last, on the settled
// positions.
void GameScreenController::setUpWork(float dt)
{
    zq::GameState& state = State();
    WorldState& world = state.world;
    zq::TouchState& touch = state.touchState;
    updateGhostAnimation(dt);
    updateFlippingAnimation(dt);
    // Read before the update, so the update that ends the pulse still writes its final scale to
    // the object. Otherwise the object would keep the scale of the frame before.
    const bool pulsing = manipulationAnimation.state != zq::ManipulationAnimationState::Idle;
    zq::ManipulationAnimationUtils::Update(dt, manipulationAnimation, *actionQueue);
    if (pulsing)
    {
        // The item is looked up by handle each frame. If it or its object is gone, there is
        // nothing to scale.
        if (GameItem* const item = ItemOf(world, manipulationAnimation.handle))
        {
            if (PhysicsObject* const object = ObjectOf(world, *item))
            {
                // A flipped item stays flipped.
                object->mirrorX = std::copysign(manipulationAnimation.itemScale, object->mirrorX);
                // The size comes from the pulse and the sign from the object: a scale of 1.1 on a
                // mirrorY of -1 gives -1.1.
                object->mirrorY = std::copysign(manipulationAnimation.itemScale, object->mirrorY);
            }
        }
    }
    // The timer may end slightly below zero, for instance 0.01 - 0.016 = -0.006, so "expired" has
    // to be tested as zero or less.
    if (touch.holdTimer > 0.0f)
    {
        touch.holdTimer -= dt;
    }
    // The held object is copied before the touches can move it, for comparison at the end of this
    // method. With nothing held, the copy is a default object, which the later test on its handle
    // filters out.
    const bool handled = touch.object >= 0 && touch.object < world.physicsObjects.count;
    const PhysicsObject before = handled ? world.physicsObjects.objects[touch.object] : PhysicsObject();

    // Taken before and after the touch handler to find the frames where a manipulation begins or
    // ends. The game UI is switched only on those frames.
    const bool wasManipulating = isManipulationActive();
    zq::GameTouchHandler::Process(touches, state, *currentToolbox, buttons, *actionQueue,
                                  IsSandbox(mode)
                                      ? zq::IntersectionQueries::GetNearestIntersectingObject
                                      : zq::IntersectionQueries::GetNearestIntersectingObjectMinusBillboards,
                                  GameServices::Get().touchesReservedByUI());
    const bool manipulating = isManipulationActive();
    presentToolbox(dt);
    if (!zq::DeviceParams::IsTablet)
    {
        followDraggedItemWithCamera(dt);
    }
    processActions(*actionQueue);
    if (!wasManipulating && manipulating)
    {
        disableGameUI();
    }
    else if (wasManipulating && !manipulating)
    {
        enableGameUI();
    }
    zq::GameScreen::UpdatePaused(dt, state);
    processActions(*actionQueue);
    world.camera.center = zq::CameraUtils::GetClampedCenter(world.camera, world.camera.center);

    zq::VisualWorldState& visual = state.visualState;
    // While the touch mode is not Idle the goal markers are wiped and their clocks reset on every
    // frame, so both the markers and the idle wait start afresh once the finger is lifted.
    if (touch.mode == TouchMode::Idle)
    {
        zq::VisualWorldStateUtils::UpdateGoals(dt, visual, state.levelInfo.goal, world);
    }
    else
    {
        visual.itemMarkerCount = 0;
        visual.shownCount = 0;
        visual.markerElapsed = 0.0f;
        visual.lastStrokeTime = 0.0f;
        idleTimer = 0.0f;
        zq::TutorialUtils::Stop(state.tutorialState, state);
    }

    // The range test depends on the order of the TouchMode values; a mode placed between these two
    // is treated as a manipulation. The index is checked again because touches and queued actions
    // have run since the first check.
    if (touch.mode >= TouchMode::DraggingItem && touch.mode <= TouchMode::RotatingWithRing &&
        touch.object >= 0 && touch.object < world.physicsObjects.count)
    {
        PhysicsObject& object = world.physicsObjects.objects[touch.object];
        if (GameItem* const item = ItemOf(world, object.handle))
        {
            // Kept as a value because object refers to an array slot, which may hold another
            // record after the ghost update.
            const Handle handle = object.handle;
            zq::GhostManipulationUtils::Update(ghostManipulation, *item, object, false, world, *actionQueue,
                                               mode != GameMode::SandboxPuzzle);
            // A ghost copy may have moved the records; the object keeps its slot.
            const int index = ObjectIndexOf(world, handle);
            // The sounds come from comparing the object now with its copy from before the touches.
            // An item picked up in this very frame has no such copy and stays silent, and so does
            // one shown as a ghost.
            if (ghostManipulation.inGhost == 0 && before.handle != 0 && index >= 0)
            {
                zq::AttachmentUtils::PlayAttachmentSounds(world.physicsObjects.objects[index], before,
                                                          *actionQueue);
            }
        }
    }
}

void GameScreenController::presentToolbox(float dt)
{
    zq::GameState& state = State();
    zq::Toolbox& toolbox = *currentToolbox;
    const float buttonTarget = toolbox.buttonPressed != 0 ? ButtonPressedScale : 1.0f;
    toolbox.buttonScale = std::clamp(MoveTowards(toolbox.buttonScale, buttonTarget, ButtonScaleSpeed * dt),
                                     1.0f, ButtonPressedScale);

    // The tray's length is left alone while the toolbox slides sideways. An open toolbox without
    // slots keeps a target of zero and so stays shut.
    if (transitions.toolboxX.running == 0)
    {
        float target = 0.0f;
        if (toolbox.openState == 1 && toolbox.slotCount > 0)
        {
            // At most three quarters of the width between the letterbox frames. With a screen of
            // 1280, a frame of 20 and a pixel scale of 2, that is 0.75 * (1280 - 80) = 900.
            const float widest =
                0.75f * (static_cast<float>(zq::GameParams::NativeScreenWidth) -
                         2.0f * zq::GameParams::LetterBoxFrameWidth * zq::GameParams::PixelScale);
            target = std::min(toolbox.ejectLengthFromDisplayLength(toolbox.totalSlotsWidth()), widest);
        }
        const float eject = MoveTowards(toolbox.getEjectLength(), target, EjectSpeed * dt);
        toolbox.setEjectLength(eject);
        // The tutorial waits until the tray has come to rest. The flag is also set in modes
        // without a tutorial, so this happens once until it is reset elsewhere.
        if (eject == target && !tutorialStarted)
        {
            if (HasTutorial(mode))
            {
                zq::TutorialUtils::Start(state.tutorialState, state);
            }
            tutorialStarted = true;
        }
    }

    const TouchMode::Enum touchMode = state.touchState.mode;
    if (touchMode != TouchMode::ToolboxTouched && touchMode != TouchMode::ScrollingToolbox)
    {
        // The strip springs back into range; a strip that fits has nowhere to scroll.
        const float largest = std::max(toolbox.totalSlotsWidth() - toolbox.getDisplayWidth(), 0.0f);
        if (toolbox.scroll < 0.0f)
        {
            // At -100 and a dt of 0.016 the strip moves by 16 to -84. The min stops it at zero,
            // where the next pass would otherwise push it back from the other side.
            toolbox.scroll = std::min(toolbox.scroll + ScrollSpring * std::sqrt(-toolbox.scroll) * dt, 0.0f);
        }
        else if (toolbox.scroll > largest)
        {
            toolbox.scroll =
                std::max(toolbox.scroll - ScrollSpring * std::sqrt(toolbox.scroll - largest) * dt, largest);
        }
    }
}

void GameScreenController::followDraggedItemWithCamera(float dt)
{
    zq::GameState& state = State();
    WorldState& world = state.world;
    zq::TouchState& touch = state.touchState;
    zq::Camera& camera = world.camera;
    if (touch.mode != TouchMode::DraggingItem || touch.object < 0 ||
        touch.object >= world.physicsObjects.count)
    {
        zq::CameraUtils::Update(dt, camera, false, Vec2{0.0f, 0.0f}, false, *actionQueue);
        return;
    }
    const PhysicsObject& object = world.physicsObjects.objects[touch.object];
    const float metersPerPixel = zq::WorldStateUtils::GetPixelToMetersFactor(world);
    // The camera centre is in pixels and the object in metres: a position of 2 at 0.01 metres a
    // pixel becomes 200.
    const Vec2 target = {object.position.x / metersPerPixel, object.position.y / metersPerPixel};
    const bool fingerInRange = touch.primarySlot >= 0 && touch.primarySlot < zq::Touches::SlotCount;
    const bool overToolbox =
        fingerInRange &&
        zq::ToolboxUtils::IsOverToolbox(*currentToolbox, touches.slots[touch.primarySlot].currentPosition);
    // Copied before the update, since the distance the camera really moved is what the dragged
    // item must follow.
    const Vec2 centre = camera.center;
    zq::CameraUtils::Update(dt, camera, true, target, overToolbox, *actionQueue);
    const Vec2 moved = {camera.center.x - centre.x, camera.center.y - centre.y};
    if (moved.x * moved.x + moved.y * moved.y > zq::Epsilon)
    {
        const Vec2 shift = {moved.x * metersPerPixel, moved.y * metersPerPixel};
        // When the camera moves under a resting finger, the drag's start and target move with it,
        // so the item keeps its place under the finger. A camera move of 10 pixels at 0.01 shifts
        // both by 0.1 metres.
        touch.objectStart = Vec2{touch.objectStart.x + shift.x, touch.objectStart.y + shift.y};
        touch.target = Vec2{touch.target.x + shift.x, touch.target.y + shift.y};
        // setUpWork processes the queue right after this method, so the item moves in the same
        // frame as the camera.
        queueItemAction(ActionType::MoveItem, object.handle);
    }
}

void GameScreenController::advancePresentation(float dt)
{
    zq::VisualWorldState& visual = State().visualState;
    // Nothing to animate: either no goal is shown outside a shared level, or the presentation has
    // already finished. The finished flag keeps the closing steps below from running again.
    if ((mode != GameMode::SharedLevel && visual.shownCount == 0) || visual.presentationFinished != 0)
    {
        return;
    }
    // The third animation runs along but does not hold up the end; it stops once the first two
    // have ended.
    if (!HasEnded(firstAnimation) || !HasEnded(secondAnimation))
    {
        visual.presentationValue2 = zq::GameScreenTransitionsUtils::ValueAnimator(dt, firstAnimation);
        visual.presentationValue1 = zq::GameScreenTransitionsUtils::ValueAnimator(dt, secondAnimation);
        visual.presentationValue3 = zq::GameScreenTransitionsUtils::ValueAnimator(dt, thirdAnimation);
        return;
    }
    visual.presentationFinished = 1;
    // During a simulation the shown count survives the end of the presentation, unless a
    // completion has started, in which case it is cleared after the delegate has been told.
    if (screenState != GameScreenState::Simulation)
    {
        visual.shownCount = 0;
    }
    if (completionStarted)
    {
        if (delegate != nullptr)
        {
            delegate->LevelCompletionStarted();
        }
        visual.shownCount = 0;
    }
}

void GameScreenController::updateTimers(float dt)
{
    zq::GameState& state = State();
    if (screenState == GameScreenState::Simulation)
    {
        // One moving object is enough to restart the wait, so the world must rest without a break.
        // The time is scaled here: at speed factor 2 the five seconds pass in 2.5.
        if (zq::GamePhysicsUtils::HasMovingObjects(state.world))
        {
            restTimer = 0.0f;
            return;
        }
        restTimer += dt;
        if (restTimer > RestTime)
        {
            if (mode == GameMode::SandboxTest)
            {
                setMode(GameMode::SandboxEdit);
            }
            toggleSimulation();
        }
        return;
    }
    if (screenState == GameScreenState::SetUp && HasTutorial(mode))
    {
        zq::VisualWorldState& visual = state.visualState;
        // Visible markers hold the timer at zero, so the idle wait begins only after they have
        // gone.
        if (visual.itemMarkerCount > 0)
        {
            idleTimer = 0.0f;
            return;
        }
        idleTimer += dt;
        if (idleTimer > IdleTime)
        {
            zq::VisualWorldStateUtils::SetGoalMarkers(visual, state.levelInfo.goal, state.world);
            zq::TutorialUtils::Start(state.tutorialState, state);
        }
    }
}

// ---- Drawing

void GameScreenController::renderFrame(float dt, WorldState& drawn)
{
    zq::GameState& state = State();
    // Animations advance in the live world, while the positions and indices below are read from
    // the drawn copy. Each index must therefore be checked against the copy's own count.
    zq::GameScreen::UpdateAnimations(dt, state.world, state.visualState);
    zq::GameRenderState render;
    render.viewport = zq::GameRenderer::WorldViewport();
    render.pixelToMeters = zq::WorldStateUtils::GetPixelToMetersFactor(drawn);
    render.floorOffset = render.pixelToMeters * zq::GameParams::FloorHeightInPixels;
    render.backgroundSlide = transitions.background.current;
    render.toolboxField = currentToolbox->positionY;
    render.toolboxAnimationValue = transitions.spare.current;
    render.drawToolbox = true;

    // The selection follows the touch mode.
    const zq::TouchState& touch = state.touchState;
    const bool puzzle = mode == GameMode::SandboxPuzzle;
    // 0 means no highlight, 1 an item pressed or moved, 2 one selected or rotated, and 3 a fixed
    // or marked item.
    int kind = 0;
    int index = -1;
    switch (touch.mode)
    {
    case TouchMode::Idle:
        if (!puzzle)
        {
            index = touch.selectedObject;
            kind = 2;
        }
        // The speed itself swings between +0.3 and -0.3, so the phase rocks about 0.2 to either
        // side, with a period of roughly 4.2 seconds at normal speed.
        selectionPhase += dt * 0.3f * std::cos(1.5f * playDuration);
        break;
    case TouchMode::Pressed:
        // Checked here already because the flags are read at once. The other cases leave the range
        // check to the test after the switch.
        if (!puzzle && touch.object >= 0 && touch.object < drawn.physicsObjects.count &&
            (drawn.physicsObjects.objects[touch.object].flags & PhysicsObject::FlagFixed) == 0)
        {
            index = touch.object;
            kind = 1;
        }
        break;
    case TouchMode::DraggingItem:
    case TouchMode::TakingFromToolbox:
    case TouchMode::ItemGoingBack:
        if (!puzzle)
        {
            index = touch.object;
            kind = 1;
        }
        // An eighth of a turn a second, so a full turn takes 8 seconds.
        selectionPhase += dt * zq::Pi / 4.0f;
        break;
    case TouchMode::TwoFingerRotation:
    case TouchMode::DraggingAndRotating:
    case TouchMode::RotatingWithRing:
        if (!puzzle)
        {
            index = touch.object;
            kind = 2;
        }
        break;
    case TouchMode::HoldingFixedItem:
        index = touch.object;
        kind = 3;
        break;
    default:
        break;
    }
    // An index that does not fit the drawn copy counts as no selection, which lets the animations
    // below choose the object instead.
    if (index < 0 || index >= drawn.physicsObjects.count)
    {
        index = -1;
        kind = 0;
    }
    const bool pulsing = manipulationAnimation.state != zq::ManipulationAnimationState::Idle;
    const bool gliding = ghostAnimation.state != zq::GhostAnimationState::Idle;
    // A touched object wins over a pulsing one, and a pulse over a gliding ghost. The marker
    // replaces a touched object, but it is not looked at when one of the two animations has filled
    // an empty selection.
    if (index < 0 && pulsing)
    {
        index = ObjectIndexOf(drawn, manipulationAnimation.handle);
        kind = 1;
    }
    else if (index < 0 && gliding)
    {
        index = ObjectIndexOf(drawn, ghostAnimation.handle);
        kind = 0;
    }
    else if (transitions.markerItem != 0)
    {
        const int marked = ObjectIndexOf(drawn, transitions.markerItem);
        // If the marked item is not in the drawn copy, the earlier choice stands.
        if (marked >= 0)
        {
            index = marked;
            kind = 3;
        }
    }
    if (screenState == GameScreenState::Simulation)
    {
        kind = 0;
    }
    selectionPhase = floatMod(2.0f * zq::Pi, selectionPhase);
    // The handle lookups above can fail and leave a kind without an object, so the kind is dropped
    // together with the index.
    render.selectionKind = index >= 0 ? kind : 0;
    render.selectedObject = index;
    render.selectionPosition =
        index >= 0 ? zq::GameItemUtils::GetSelectedPos(drawn.physicsObjects.objects[index], touch.bodyIndex)
                   : Vec2{0.0f, 0.0f};
    render.selectionPhase = selectionPhase;
    render.manipulationScale = manipulationAnimation.highlightScale;
    render.ghostPlacement = ghostManipulation.inGhost != 0;
    render.spotlightValue = transitions.fixedItemMarker.current;
    render.spotlightAngle = transitions.markerAngle;
    render.editor = IsSandbox(mode);
    render.buttonCount = zq::Button::ControllerButtonCount;
    render.buttons = buttons;
    // With deferred overlays only the level is drawn now. The render state is local to this call,
    // so a copy is kept for renderOverlays.
    overlaysPending = overlaysDeferred;
    if (overlaysDeferred)
    {
        zq::GameRenderer::RenderLevel(render, *device, drawn, state.visualState, Resources());
        overlayState = render;
        return;
    }
    zq::GameRenderer::Render(render, *device, drawn, state.visualState, *currentToolbox, Resources());
}

void GameScreenController::renderOverlays()
{
    if (!overlaysPending)
    {
        return;
    }
    // Cleared before drawing, so a second call in the same frame draws nothing. The overlays use
    // renderCopy, which must still hold the world that renderFrame has just drawn.
    overlaysPending = false;
    zq::GameRenderer::RenderOverlays(overlayState, *device, renderCopy, State().visualState, *currentToolbox,
                                     Resources());
}

#include "play/GameScreenController.h"
#include "world/Field.h"
#include "world/records/AudioId.h"

#include "Ads/VemoAds/VemoAds.h"
#include "io/AppDataOutputStream.h"
#include "io/ByteArrayOutputStream.h"
#include "lang/Debug.h"
#include "lang/Format.h"
#include "lang/Throwable.h"
#include "play/GameServices.h"
#include "play/ScreenshotUtils.h"
#include "play/ThumbnailUtils.h"
#include "play/UndoQueueUtils.h"
#include "play/effects/LevelCompletedEffectUtils.h"
#include "play/effects/VisualWorldStateUtils.h"
#include "play/input/ButtonUtils.h"
#include "play/input/GameSimulationTouchHandler.h"
#include "play/input/GameTouchHandler.h"
#include "play/input/TouchUtils.h"
#include "play/manipulation/FlippingAnimationUtils.h"
#include "play/manipulation/GhostAnimationUtils.h"
#include "play/manipulation/GhostManipulationUtils.h"
#include "play/manipulation/ManipulationAnimationUtils.h"
#include "play/render/GameRenderState.h"
#include "play/render/GameRenderer.h"
#include "play/render/GraphicsDevice.h"
#include "play/resources/AudioSystem.h"
#include "play/resources/GameResources.h"
#include "play/resources/GameResourcesUtils.h"
#include "play/resources/SoundRenderer.h"
#include "play/resources/SoundSystemUtils.h"
#include "play/toolbox/ToolboxAnimationUtils.h"
#include "play/toolbox/ToolboxUtils.h"
#include "play/tutorial/TutorialUtils.h"
#include "sharing/SharingManager.h"
#include "shell/AnalyticsUtils.h"
#include "shell/DeviceParams.h"
#include "shell/GameParams.h"
#include "ui/resources/ResourceProxy.h"
#include "ui/scenes/SceneManager.h"
#include "world/GamePhysicsUtils.h"
#include "world/GameScreen.h"
#include "world/GameState.h"
#include "world/GameStateUtils.h"
#include "world/LevelLayoutUtils.h"
#include "world/SettingsUtils.h"
#include "world/base/Action.h"
#include "world/base/ActionQueueUtils.h"
#include "world/base/CameraUtils.h"
#include "world/base/GameMath.h"
#include "world/items/GameItem.h"
#include "world/items/GameItemUtils.h"
#include "world/items/IntersectionQueries.h"
#include "world/items/WorldStateUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/items/links/AttachmentUtils.h"
#include "world/progress/AppConfig.h"
#include "world/progress/GameProgressUtils.h"
#include "world/progress/LevelInfoUtils.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/LocationStateUtils.h"
#include "world/progress/SerializationUtils.h"

#include <algorithm>
#include <cmath>
#include <memory>

using zq::Action;
using zq::ActionType;
using zq::GameItem;
using zq::GameScreenState;
using zq::Handle;
using zq::ItemType;
using zq::PhysicsObject;
using zq::TouchMode;
using zq::Vec2;
using zq::WorldState;

namespace
{

using Segment = zq::GameScreenTransitionsUtils::ValueAnim::Segment;

const Handle NoItem = static_cast<Handle>(-1);

// The field's centre.
const Vec2 WorldCentre = {1.705f, 1.0622950f};

// Item limits when an item leaves the toolbox.
const int MaxObjectsAfterAdd = 126;
const int MaxItemsOfTypeBeforeAdd = 31;
const int MaxStarsInOwnLevel = 3;
const int OwnToolboxCountPerSlot = 32;

// A running simulation stops by itself after this long without a moving object, and set-up shows the
// goals again after this long without them.
const float RestTime = 5.0f;
const float IdleTime = 5.0f;
// The simulation runs at 80 % of the frame time.
const float SimulationShare = 0.8f;

const float StopwatchHidden = 180.0f;
const float FixedMarkerShowTime = 0.1f;
const float FixedMarkerHideTime = 1.0f;

// The tray opens and closes at this many pixels a second; its button grows while pressed.
const float EjectSpeed = 1000.0f;
const float ButtonScaleSpeed = 3.0f;
const float ButtonPressedScale = 1.2f;
const float ScrollSpring = 100.0f;
const float FlingDecay = 0.95f;

// Completion countdowns: the second value animation, the effect, and a replay's look at the result.
const float SandboxTestCountdown = 1.5f;
const float SolutionReplayCountdown = 0.70f + 1.35f + 1.3f;
const float CompletionCountdown = 0.70f + 1.35f;

// Game buttons the controller hides.
const int MenuButtonA = 6;
const int MenuButtonB = 7;
const int SnappingButton = 9;

// The presentation of the goals at the start of the simulation, and at the start of the completion.
const Segment SimulationStartFirst[] = {{0.2f, 0.0f, 1.0f}, {0.8f, 1.0f, 0.0f}};
const Segment SimulationStartSecond[] = {{0.2f, 0.0f, 1.0f}, {0.8f, 1.0f, 0.35f}};
const Segment SimulationStartThird[] = {{0.2f, 1.37f, 1.0f}};
const Segment CompletionSecond[] = {{0.02f, 0.35f, 0.0f}, {0.68f, 0.0f, 0.0f}};
const Segment CompletionThird[] = {{0.2f, 1.29f, 1.39f}, {0.25f, 1.39f, 1.39f}, {0.25f, 1.39f, 1.1f}};

template <int N>
void StartAnimation(zq::GameScreenTransitionsUtils::ValueAnim& anim, const Segment (&segments)[N])
{
    anim.segments = segments;
    anim.index = 0;
    anim.elapsed = 0.0f;
    anim.count = N;
}

bool HasEnded(const zq::GameScreenTransitionsUtils::ValueAnim& anim)
{
    return anim.index >= anim.count;
}

zq::GameState& State()
{
    return *GameServices::Get().getGameState();
}

zq::GameResources& Resources()
{
    return *GameServices::Get().getGameScreenResources();
}

GameItem* ItemOf(const WorldState& world, Handle handle)
{
    return static_cast<GameItem*>(world.handleManager.Get(handle));
}

// The item's physics object, or null for an item without one.
PhysicsObject* ObjectOf(WorldState& world, const GameItem& item)
{
    const int index = item.physicsObjectIndex;
    return index >= 0 && index < world.physicsObjects.count ? &world.physicsObjects.objects[index] : nullptr;
}

int ObjectIndexOf(const WorldState& world, Handle handle)
{
    const GameItem* const item = ItemOf(world, handle);
    return item != nullptr && item->physicsObjectIndex < world.physicsObjects.count ? item->physicsObjectIndex
                                                                                    : -1;
}

bool IsSandbox(GameMode::Enum mode)
{
    return mode == GameMode::SandboxEdit || mode == GameMode::SandboxPuzzle;
}

bool HasTutorial(GameMode::Enum mode)
{
    return mode == GameMode::Chapter || mode == GameMode::SandboxTest;
}

int ActiveProfile(const zq::GameState& state)
{
    return state.settings.activeProfile;
}

// The item types made of two physics objects.
int ObjectsNeededBy(int type)
{
    return type == ItemType::Truck || type == ItemType::Trapdoor || type == ItemType::Helicopter ? 2 : 1;
}

float MoveTowards(float value, float target, float step)
{
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

// b - floor(b / a) * a: the phase kept in [0, a).
float floatMod(float a, float b)
{
    return b - std::floor(b / a) * a;
}

int LevelStatus(const zq::LocationState& state, int level)
{
    return level >= 0 && level < zq::LocationInfo::MaxLevels ? state.levels[level].status : 0;
}

// A save the controller cannot do anything about is left in the log; the previous file stays.
void ReportSave(bool saved, const char* what)
{
    if (!saved)
    {
        lang::Debug::printf("Could not save %s\n", what);
    }
}

} // namespace

// The index of the handle in the list, or -1.
int physIndexFromHandle(Handle handle, const lang::Array<int>& handles)
{
    for (int i = 0; i < handles.size(); ++i)
    {
        if (static_cast<Handle>(handles[i]) == handle)
        {
            return i;
        }
    }
    return -1;
}

// An item the player removes goes back into the toolbox when it came from there, and leaves the world
// at the end of the frame in any case.
void returnObjectToToolbox(PhysicsObject& object, WorldState& world, zq::Toolbox& toolbox)
{
    if ((object.flags & PhysicsObject::FlagReturnsToToolbox) != 0)
    {
        zq::ToolboxUtils::AddItem(toolbox, static_cast<ItemType::Enum>(object.type),
                                  zq::WorldStateUtils::WorldPtToScreenPt(object.position, world));
    }
    if (GameItem* const item = ItemOf(world, object.handle))
    {
        zq::WorldStateUtils::InvalidateItem(*item, world);
    }
}

// Frees a removed item from what it holds: a rope tied to it is untied, and goes back to the toolbox
// once neither of its ends is tied; snaps are released. The ropes returned are collected.
int detachAttachedObjects(PhysicsObject& object, WorldState& world, zq::Toolbox& toolbox,
                          int (&collected)[PhysicsObject::MaxAttachments])
{
    int count = 0;
    zq::PhysicsObjectCollection& objects = world.physicsObjects;
    for (int i = 0; i < object.attachmentCount && i < PhysicsObject::MaxAttachments; ++i)
    {
        const zq::AttachmentPoint& point = object.attachments[i];
        const int partner = point.partnerObject;
        if (point.state == zq::AttachmentPoint::StateAttached && partner >= 0 && partner < objects.count &&
            objects.objects[partner].type == ItemType::Rope)
        {
            zq::AttachmentUtils::Detach(object, i, objects, world.handleManager);
            PhysicsObject& rope = objects.objects[partner];
            bool tied = false;
            for (int end = 0; end < rope.attachmentCount && end < PhysicsObject::MaxAttachments; ++end)
            {
                tied = tied || rope.attachments[end].state == zq::AttachmentPoint::StateAttached;
            }
            if (!tied && (rope.flags & PhysicsObject::FlagValid) != 0)
            {
                returnObjectToToolbox(rope, world, toolbox);
                collected[count++] = partner;
            }
        }
        else if (point.state == zq::AttachmentPoint::StateSnapped)
        {
            zq::AttachmentUtils::Unsnap(object, i, objects);
        }
    }
    return count;
}

// ---- Construction

GameScreenController::GameScreenController()
    : renderWorld(false), tutorialStarted(false), device(nullptr), audio(nullptr), mode(GameMode::Chapter),
      screenState(GameScreenState::None),
      reportedState(GameScreenState::None), firstAnimation{nullptr, 0, 0.0f, 0},
      secondAnimation{nullptr, 0, 0.0f, 0}, thirdAnimation{nullptr, 0, 0.0f, 0}, currentToolbox(&ownToolbox),
      snapping(false), simulationRemainder(0.0f), selectionPhase(0.0f), actionQueue(nullptr), paused(true),
      undoSnapshotNeeded(false), playDuration(0.0f), replayCount(0), activationCount(0), levelImproved(false),
      restTimer(0.0f), idleTimer(0.0f), completionCountdown(0.0f), completionStarted(false),
      levelCompletePos{0.0f, 0.0f}, popupHalfSize{0.0f, 0.0f}, rememberedEffectPos{0.0f, 0.0f},
      delegate(nullptr), toggleRequested(false), holdingNewItem(false), removing(false), activeItem(NoItem),
      lastActionType(0), loadingNextLevel(false)
{
}

GameScreenController::~GameScreenController() = default;

void GameScreenController::Init(zq::ActionQueue& queue, zq::GraphicsDevice& graphicsDevice,
                                zq::AudioSystem& audioSystem)
{
    actionQueue = &queue;
    device = &graphicsDevice;
    audio = &audioSystem;
    simulationRemainder = 0.0f;
    rememberedEffectPos = Vec2{1.705f, 0.0f};
}

void GameScreenController::SetDelegate(GameControllerDelegate* newDelegate)
{
    delegate = newDelegate;
}

void GameScreenController::showOverlay(GameOverlayType overlay)
{
    if (delegate != nullptr)
    {
        delegate->ShowOverlay(overlay);
    }
}

void GameScreenController::disableGameUI()
{
    if (delegate != nullptr)
    {
        delegate->DisableGameUI();
    }
}

void GameScreenController::enableGameUI()
{
    if (delegate != nullptr)
    {
        delegate->EnableGameUI();
    }
}

void GameScreenController::captureLayout(zq::LevelLayout& layout) const
{
    zq::LevelLayoutUtils::Get(layout, State());
}

// ---- Modes

void GameScreenController::setMode(GameMode::Enum newMode)
{
    zq::GameState& state = State();
    WorldState& world = state.world;
    if (mode == GameMode::SandboxEdit && newMode == GameMode::SandboxTest)
    {
        currentToolbox = &ownToolbox;
        captureLayout(editSnapshot);
        zq::WorldStateUtils::MarkAllObjectsFixed(world);
    }
    else if (mode == GameMode::SandboxEdit && newMode == GameMode::SandboxPuzzle)
    {
        editorUndoBackup = undoQueue;
        zq::UndoQueueUtils::Reset(undoQueue);
        puzzleRemovedHandles.clear();
        captureLayout(puzzleStartingLayout);
        puzzleStartingHandles.clear();
        for (int i = 0; i < world.physicsObjects.count; ++i)
        {
            puzzleStartingHandles.add(static_cast<int>(world.physicsObjects.objects[i].handle));
        }
        saveUndoState();
        world.toolbox.positionY = ownToolbox.positionY;
        world.toolbox.positionX = ownToolbox.positionX;
        currentToolbox = &world.toolbox;
        zq::ToolboxUtils::RemoveAllSlots(world.toolbox);
        zq::WorldStateUtils::MarkAllStarsFixed(world);
    }
    else if (mode == GameMode::SandboxPuzzle)
    {
        while (undoQueue.position > 0)
        {
            undoLastMove();
        }
        zq::UndoQueueUtils::Reset(undoQueue);
        zq::UndoQueueUtils::Reset(editorUndoBackup);
        zq::WorldStateUtils::MarkAllObjectsNotFixed(State().world);
        currentToolbox = &ownToolbox;
    }
    else if (mode == GameMode::SandboxTest)
    {
        currentToolbox = &ownToolbox;
        if (newMode == GameMode::SandboxEdit)
        {
            zq::WorldStateUtils::MarkAllObjectsNotFixed(world);
        }
    }
    mode = newMode;
}

// ---- Screen states

void GameScreenController::displayGoals()
{
    screenState = GameScreenState::DisplayGoals;
    zq::GameScreenTransitionsUtils::DisplayToolbox(transitions, *currentToolbox);
    if (HasTutorial(mode))
    {
        zq::GameState& state = State();
        zq::VisualWorldState& visual = state.visualState;
        visual.itemMarkerCount = 0;
        visual.shownCount = 0;
        visual.markerElapsed = 0.0f;
        visual.lastStrokeTime = 0.0f;
        zq::VisualWorldStateUtils::SetGoalMarkers(visual, state.levelInfo.goal, state.world);
    }
}

void GameScreenController::setSetUpState()
{
    screenState = GameScreenState::SetUp;
    completionStarted = false;
}

void GameScreenController::setSetUpToSimulationTransitionState()
{
    zq::GameState& state = State();
    zq::VisualWorldState& visual = state.visualState;
    zq::GameScreenTransitionsUtils::RetractToolbox(transitions, *currentToolbox);
    zq::GameScreenTransitionsUtils::RetractToolbarButton(transitions);
    zq::GameScreenTransitionsUtils::ZoomCameraOut(transitions, state.world.camera.zoom);
    visual.handHighlightKind = 0;
    activeItem = NoItem;
    visual.shownCount = visual.markerCount;
    visual.presentationFinished = 0;
    visual.presentationValue1 = 0.0f;
    visual.presentationValue2 = 0.0f;
    visual.presentationValue3 = 1.0f;
    StartAnimation(firstAnimation, SimulationStartFirst);
    StartAnimation(secondAnimation, SimulationStartSecond);
    StartAnimation(thirdAnimation, SimulationStartThird);
    completionStarted = false;
    screenState = GameScreenState::SetUpToSimulationTransition;
}

void GameScreenController::setSimulationState()
{
    zq::GameState& state = State();
    state.touchState.mode = TouchMode::Idle;
    completionStarted = false;
    screenState = GameScreenState::Simulation;
    state.visualState.handHighlightKind = 0;
}

void GameScreenController::setSimulationToSetUpTransitionState()
{
    zq::VisualWorldState& visual = State().visualState;
    zq::VisualWorldStateUtils::PartialReset(visual, Resources());
    if (mode == GameMode::SolutionReplay)
    {
        zq::GameScreenTransitionsUtils::RetractToolbox(transitions, *currentToolbox);
        zq::GameScreenTransitionsUtils::RetractToolbarButton(transitions);
    }
    else
    {
        zq::GameScreenTransitionsUtils::DisplayToolbox(transitions, *currentToolbox);
        zq::GameScreenTransitionsUtils::DisplayToolbarButton(transitions);
        if (mode == GameMode::SandboxEdit)
        {
            currentToolbox->openState = 1;
        }
    }
    visual.shownCount = 0;
    screenState = GameScreenState::SimulationToSetUpTransition;
}

void GameScreenController::setLevelMenuState()
{
    zq::GameScreenTransitionsUtils::RetractToolbox(transitions, *currentToolbox);
    zq::GameScreenTransitionsUtils::RetractStopwatch(transitions);
    zq::GameScreenTransitionsUtils::ZoomCameraOut(transitions, State().world.camera.zoom);
    buttons[MenuButtonA].visible = 0;
    buttons[MenuButtonB].visible = 0;
    screenState = GameScreenState::LevelMenu;
}

void GameScreenController::setEditorState()
{
    zq::GameState& state = State();
    zq::GameScreenTransitionsUtils::RetractToolbox(transitions, *currentToolbox);
    zq::GameScreenTransitionsUtils::RetractStopwatch(transitions);
    zq::GameScreenTransitionsUtils::ZoomCameraOut(transitions, state.world.camera.zoom);
    state.visualState.shownCount = 0;
    if (mode == GameMode::SandboxTest)
    {
        setMode(GameMode::SandboxEdit);
        toggleSimulation();
        zq::WorldStateUtils::MarkAllObjectsNotFixed(State().world);
        return;
    }
    screenState = GameScreenState::Editor;
}

void GameScreenController::stopTest()
{
    undoQueue = editorUndoBackup;
    restoreGameState(editSnapshot, zq::PhysicsMode::SetUp);
    setEditorState();
}

void GameScreenController::displayToolbar()
{
    if (isManipulationActive())
    {
        return;
    }
    if (IsSandbox(mode))
    {
        setEditorState();
    }
    else
    {
        setLevelMenuState();
    }
}

void GameScreenController::setPaused(bool pause)
{
    paused = pause;
}

bool GameScreenController::isManipulationActive() const
{
    const TouchMode::Enum touchMode = State().touchState.mode;
    return touchMode > TouchMode::Pressed && touchMode != TouchMode::CameraZoom &&
           touchMode != TouchMode::CameraPan;
}

int GameScreenController::getNumItemsInToolbox() const
{
    return currentToolbox->slotCount;
}

void GameScreenController::setDefaultSnappingOptions(ItemType::Enum)
{
    snapping = true;
}

void GameScreenController::handleButtonRelease(int code)
{
    switch (code)
    {
    case 1:
        displayGoals();
        break;
    case 3:
        if (isActionEnabled(GameScreenAction::Undo))
        {
            undoLastMove();
        }
        break;
    case 4:
        if (isActionEnabled(GameScreenAction::Redo))
        {
            redoLastMove();
        }
        break;
    case 5:
        toggleSimulation();
        break;
    case 7:
        displayToolbar();
        break;
    case 8:
        stopTest();
        break;
    case 9:
        snapping = !snapping;
        break;
    case 10:
        zq::GameScreenTransitionsUtils::DisplayToolbox(transitions, *currentToolbox);
        break;
    default:
        break;
    }
}

// ---- The simulation

void GameScreenController::toggleSimulation()
{
    if (isManipulationActive())
    {
        return;
    }
    zq::GameState& state = State();
    if (paused)
    {
        const lang::String levelId = zq::GameStateUtils::CurrentLevelID(state);
        switch (mode)
        {
        case GameMode::Chapter:
            zq::AnalyticsUtils::LogEvent("Activate Chapter Level", "LevelID", levelId);
            break;
        case GameMode::SharedLevel:
            zq::AnalyticsUtils::LogEvent("Activate WoC Level", "LevelID", levelId);
            break;
        case GameMode::SandboxTest:
            zq::AnalyticsUtils::LogEvent("Activate Own Level");
            break;
        case GameMode::SolutionReplay:
            zq::AnalyticsUtils::LogEvent("Play Friend Solution");
            break;
        default:
            break;
        }
        paused = false;
        continuePlaying(false);
        captureLayout(setUpSnapshot);
        simulationRemainder = 0.0f;
        zq::WorldStateUtils::CopyPhysicsObjects(previousWorld, state.world);
        restoreGameState(setUpSnapshot, zq::PhysicsMode::Simulation);
        setSetUpToSimulationTransitionState();
        if (mode != GameMode::SolutionReplay)
        {
            currentToolbox->openState = 1;
        }
    }
    else
    {
        paused = true;
        if (mode == GameMode::SharedLevel)
        {
            recordSharedLevelResult();
        }
        restoreGameState(setUpSnapshot, zq::PhysicsMode::SetUp);
        setSimulationToSetUpTransitionState();
    }
    restTimer = 0.0f;
}

// ---- Starting levels

void GameScreenController::playNewLevel()
{
    zq::GameState& state = State();
    paused = true;
    tutorialStarted = false;
    zq::VisualWorldStateUtils::PartialReset(state.visualState, Resources());
    zq::GameResourcesUtils::UnloadOverlays(Resources());
    const int level = state.locationState.currentLevel;
    if (level >= 0)
    {
        zq::LocationStateUtils::SetLevelPlayed(state.locationState, level);
        ReportSave(zq::LocationStateUtils::Save(state.locationState, state.location, ActiveProfile(state)),
                   "the location's progress");
    }
    prepareForLevel();
    showOverlay(GameOverlayType::Reset);
    startLevelWithGoals(mode == GameMode::Chapter);
    if (mode == GameMode::Chapter || mode == GameMode::SharedLevel)
    {
        zq::AnalyticsUtils::LogEvent(mode == GameMode::Chapter ? "Start Chapter Level" : "Start WoC Level",
                                     "LevelID", zq::GameStateUtils::CurrentLevelID(state));
        if (VemoAds* const ads = GameServices::Get().ads())
        {
            ads->onContraptionStart();
        }
    }
    if (mode == GameMode::SandboxEdit)
    {
        saveSandboxLevelAndThumb();
    }
}

void GameScreenController::openOwnLevel()
{
    setMode(GameMode::SandboxEdit);
    playNewLevel();
    zq::WorldStateUtils::MarkAllObjectsNotFixed(State().world);
}

void GameScreenController::startPuzzleStep()
{
    setMode(GameMode::SandboxPuzzle);
    saveSandboxLevelAndThumb();
}

void GameScreenController::prepareForLevel()
{
    zq::GameState& state = State();
    WorldState& world = state.world;
    zq::GameResources& resources = Resources();
    playDuration = 0.0f;
    replayCount = 0;
    activationCount = 0;
    snapping = true;
    loadLocationBackground(resources, state.levelInfo.backgroundIndex);
    zq::GameResourcesUtils::LoadOverlays(resources, state.location.index, state.levelInfo.levelIndex);

    if (mode == GameMode::SandboxEdit)
    {
        const int starsInWorld = world.items.count[ItemType::GoalStar];
        zq::ToolboxUtils::SetFull(ownToolbox, state.progress, OwnToolboxCountPerSlot,
                                  std::max(MaxStarsInOwnLevel - starsInWorld, 0));
        for (int type = ItemType::Shelf; type < ItemType::Count; ++type)
        {
            const int slot =
                zq::ToolboxUtils::GetSlotIndexForType(static_cast<ItemType::Enum>(type), ownToolbox);
            if (slot < 0)
            {
                continue;
            }
            const int limit = type == ItemType::GoalStar ? MaxStarsInOwnLevel : OwnToolboxCountPerSlot;
            const int count = limit - world.items.count[type];
            if (count <= 0)
            {
                zq::ToolboxUtils::RemoveSlot(ownToolbox, slot);
            }
            else
            {
                ownToolbox.slots[slot].count = count;
            }
        }
        currentToolbox = &ownToolbox;
        ownToolbox.setEjectLength(0.0f);
    }
    else
    {
        zq::WorldStateUtils::MarkAllObjectsFixed(world);
        currentToolbox = &world.toolbox;
        if (mode == GameMode::Chapter)
        {
            // The items the level's own solution takes from the toolbox stay movable; without the file
            // they stay fixed.
            const int level = state.levelInfo.levelIndex;
            const lang::String path =
                zq::LocationInfoUtils::CreateLevelPathName(state.location, level) + lang::String(".plist");
            zq::LevelLayout original;
            if (zq::LevelLayoutUtils::LoadPlist(path, original, level, true))
            {
                zq::WorldStateUtils::MarkAllSolutionItemsFromToolboxNotFixed(world, original);
            }
        }
    }

    if (transitions.toolboxX.running)
    {
        currentToolbox->positionX = transitions.toolboxX.current;
    }
    zq::GameScreenTransitionsUtils::Reset(transitions);
    transitions.stopwatch.current = StopwatchHidden;

    actionQueue->count = 0;
    zq::UndoQueueUtils::Reset(undoQueue);
    captureLayout(startLayout);
    CreateSelectionAreaObject(&GameServices::Get());
    state.touchState.Reset();
    state.touchState.selectedObject = -1;
    screenState = GameScreenState::None;
    saveUndoState();
}

void GameScreenController::loadLocationBackground(zq::GameResources& resources, int index)
{
    // The page's texture becomes the previous background for the slide; the page lets go of it, so that a
    // page that fails to load never holds the same texture as the previous background.
    resources.previousBackgroundTexture.Unload();
    resources.previousBackgroundTexture = resources.backgroundPage.texture;
    resources.backgroundPage.texture = zq::Texture();
    resources.backgroundPage.frames.count = 0;
    const lang::String name = zq::SerializationUtils::AllocPathFromBundleAssets(
        true, lang::Format("Game/LocationBackgrounds/Location{0}{1:00}", "Background", index).format());
    try
    {
        if (resources.scratch != nullptr)
        {
            resources.backgroundPage.Load(name, *resources.scratch);
        }
    }
    catch (const lang::Throwable& error)
    {
        // Without its page the level is drawn over the clear colour.
        lang::Debug::printf("No location background: %s\n", error.getMessage().format().c_str());
        resources.backgroundPage.Unload();
    }
    resources.previousBackgroundIndex = resources.currentBackgroundIndex;
    resources.currentBackgroundIndex = index;
}

void GameScreenController::startLevelWithGoals(bool show)
{
    zq::GameState& state = State();
    if (mode == GameMode::Chapter || mode == GameMode::SharedLevel)
    {
        currentToolbox = &state.world.toolbox;
    }
    if (show)
    {
        displayGoals();
        return;
    }
    state.visualState.itemMarkerCount = 0;
    state.visualState.shownCount = 0;
    setSimulationToSetUpTransitionState();
    zq::GameScreenTransitionsUtils::DisplayStopwatch(transitions);
}

void GameScreenController::restartLevel(bool keepFixed)
{
    zq::GameState& state = State();
    if (IsSandbox(mode))
    {
        restoreGameState(zq::LevelLayout(), zq::PhysicsMode::SetUp);
        WorldState& world = state.world;
        world.toolbox = zq::Toolbox();
        GameItem* const bound =
            zq::WorldStateUtils::AddNewItem(world, ItemType::WorldBound, Vec2{0.0f, 0.0f}, 0.0f, false);
        if (bound != nullptr && world.physicsWorld != nullptr)
        {
            zq::PhysicsObjectUtils::CreatePhysics(world.physicsObjects.objects[bound->physicsObjectIndex],
                                                  *world.physicsWorld, world.handleManager,
                                                  zq::PhysicsMode::SetUp);
        }
    }
    else
    {
        restoreGameState(startLayout, zq::PhysicsMode::SetUp);
        zq::TutorialUtils::Stop(state.tutorialState, state);
        zq::TutorialUtils::Reset(state.tutorialState, state);
    }
    actionQueue->count = 0;
    zq::ManipulationAnimationUtils::Reset(manipulationAnimation);
    zq::VisualWorldStateUtils::PartialReset(state.visualState, Resources());
    if (undoQueue.last >= 0)
    {
        undoQueue.position = 0;
    }
    if (!keepFixed)
    {
        zq::WorldStateUtils::MarkAllObjectsNotFixed(state.world);
    }
    showOverlay(GameOverlayType::Reset);
    startLevelWithGoals(mode == GameMode::Chapter && state.location.index != 0);
}

void GameScreenController::PlayNextLevel()
{
    zq::GameState& state = State();
    loadingNextLevel = true;
    LoadLevelIndex(state.locationState.currentLevel + 1, state, *actionQueue);
    loadingNextLevel = false;
    playNewLevel();
}

bool GameScreenController::LoadLevelIndex(int index, zq::GameState& state, zq::ActionQueue& queue)
{
    const lang::String path =
        zq::LocationInfoUtils::CreateLevelPathName(state.location, index) + lang::String(".plist");
    // The chapters' levels are in the asset tree, the levels of the other locations in the data directory.
    zq::LevelLayout layout;
    if (!zq::LevelLayoutUtils::LoadPlist(path, layout, index, state.location.index >= 0) ||
        !zq::GameStateUtils::CreateNew(state, queue, layout))
    {
        return false;
    }
    zq::VisualWorldStateUtils::SetGoalMarkers(state.visualState, state.levelInfo.goal, state.world);
    state.locationState.currentLevel = index;
    return true;
}

// ---- Completion

void GameScreenController::setLevelCompletionPopupMaxHalfSize(math::float2 halfSize)
{
    popupHalfSize = Vec2{halfSize.x, halfSize.y};
}

bool GameScreenController::hasLevelCompletionStarted() const
{
    return completionStarted && screenState == GameScreenState::Simulation && completionCountdown > 0.0f;
}

void GameScreenController::skipLevelCompletedAnims()
{
    if (screenState != GameScreenState::Completed)
    {
        zq::LevelCompletedEffectUtils::Skip(State().visualState.levelCompletedEffect);
    }
}

void GameScreenController::startLevelCompleteSequence()
{
    zq::GameState& state = State();
    zq::VisualWorldState& visual = state.visualState;
    zq::GameScreenTransitionsUtils::RetractToolbarButton(transitions);
    zq::GameScreenTransitionsUtils::RetractStopwatch(transitions);
    visual.shownCount = visual.markerCount;
    visual.presentationFinished = 0;
    visual.presentationValue1 = 0.0f;
    StartAnimation(secondAnimation, CompletionSecond);
    StartAnimation(thirdAnimation, CompletionThird);

    // The effect plays on the first marker that names a place of the goal.
    Vec2 position = WorldCentre;
    const int markers = std::min(visual.markerCount, static_cast<int>(zq::VisualWorldState::MaxMarkers));
    for (int i = 0; i < markers; ++i)
    {
        const zq::GoalMarker& marker = visual.markers[i];
        if (marker.visible == 0)
        {
            break;
        }
        const int kind = marker.kind;
        if ((kind >= 2 && kind <= 5) || kind == 7 || kind == 8)
        {
            position = marker.position;
            break;
        }
        if (kind == 6)
        {
            position = rememberedEffectPos;
            break;
        }
    }
    // The results panel stays on screen.
    const float frame = zq::GameParams::LetterBoxFrameWidth;
    const float left = popupHalfSize.x + frame * zq::Field::Width / 1024.0f;
    const float right = (1.0f - frame / 1024.0f) * zq::Field::Width - popupHalfSize.x;
    const float bottom = popupHalfSize.y;
    const float top = zq::Field::Height - popupHalfSize.y;
    position.x = position.x < left ? left : position.x > right ? right : position.x;
    position.y = position.y < bottom ? bottom : position.y > top ? top : position.y;
    levelCompletePos = position;

    zq::LevelCompletedEffectUtils::Start(visual.levelCompletedEffect, state.goalState.starsCollected,
                                         position);
    completionCountdown = mode == GameMode::SandboxTest      ? SandboxTestCountdown
                          : mode == GameMode::SolutionReplay ? SolutionReplayCountdown
                                                             : CompletionCountdown;
    completionStarted = true;
}

bool GameScreenController::recordSharedLevelResult()
{
    zq::GameState& state = State();
    const int level = state.locationState.currentLevel;
    if (level < 0 || level >= zq::LocationInfo::MaxLevels ||
        !zq::LocationStateUtils::WasLevelImproved(state.locationState, state.goalState, level))
    {
        return false;
    }
    int& status = state.locationState.levels[level].status;
    status = std::max(status, state.goalState.starsCollected + zq::LocationState::Completed);
    ReportSave(zq::LocationStateUtils::Save(state.locationState, state.location, ActiveProfile(state)),
               "the location's progress");
    return true;
}

void GameScreenController::logCompletion(bool firstTime)
{
    const zq::GameState& state = State();
    zq::AnalyticsUtils::Parameters parameters;
    parameters.put("LevelID", zq::GameStateUtils::CurrentLevelID(state));
    parameters.put("Stars", lang::Format("{0}", state.goalState.starsCollected).format());
    parameters.put("PlayDuration", lang::Format("{0}", playDuration).format());
    parameters.put("Activations", lang::Format("{0}", activationCount).format());
    if (mode == GameMode::Chapter && firstTime)
    {
        zq::AnalyticsUtils::LogEvent("Complete Chapter Level (Unique)", parameters);
    }
    parameters.put("FirstTimeCompleted", firstTime ? "yes" : "no");
    zq::AnalyticsUtils::LogEvent(mode == GameMode::Chapter ? "Complete Chapter Level" : "Complete WoC Level",
                                 parameters);
}

void GameScreenController::setCompletedState()
{
    zq::GameState& state = State();
    completionStarted = false;
    zq::SoundRenderer::StopLoopingSounds(state.world, *audio);
    const int level = state.locationState.currentLevel;
    if (mode == GameMode::Chapter || mode == GameMode::SharedLevel)
    {
        logCompletion(LevelStatus(state.locationState, level) < zq::LocationState::Completed);
    }
    switch (mode)
    {
    case GameMode::SandboxTest:
        zq::AnalyticsUtils::LogEvent("Activate Own Level with 3 Stars");
        restoreGameState(editSnapshot, zq::PhysicsMode::SetUp);
        State().levelInfo.tested = 1;
        zq::WorldStateUtils::MarkAllObjectsFixed(State().world);
        saveSandboxLevelSolution();
        setEditorState();
        break;
    case GameMode::SharedLevel:
        levelImproved = recordSharedLevelResult();
        screenState = GameScreenState::Completed;
        break;
    case GameMode::SolutionReplay:
        restoreGameState(startLayout, zq::PhysicsMode::Simulation);
        levelImproved = false;
        paused = true;
        showOverlay(GameOverlayType::ReplayFinished);
        setSetUpState();
        break;
    default:
    {
        bool improved = false;
        if (level >= 0 && level < zq::LocationInfo::MaxLevels)
        {
            improved = zq::LocationStateUtils::WasLevelImproved(state.locationState, state.goalState, level);
            const int earlier = zq::LocationStateUtils::GetLevelStarCount(state.locationState, level);
            zq::LocationStateUtils::MarkLevelAsDone(state.locationState, state.goalState, level,
                                                    state.location);
            const int now = zq::LocationStateUtils::GetLevelStarCount(state.locationState, level);
            if (mode == GameMode::Chapter && now > earlier)
            {
                zq::GameProgressUtils::AddEarnedStars(state.progress, now - earlier, state.location.index);
            }
            if (improved)
            {
                ReportSave(zq::SerializationUtils::Save(state.progress, zq::AppConfig::GameProgressFile,
                                                        ActiveProfile(state)),
                           zq::AppConfig::GameProgressFile);
            }
            ReportSave(
                zq::LocationStateUtils::Save(state.locationState, state.location, ActiveProfile(state)),
                "the location's progress");
        }
        levelImproved = improved;
        screenState = GameScreenState::Completed;
        break;
    }
    }
}

void GameScreenController::continuePlaying(bool replay)
{
    if (loadingNextLevel)
    {
        return;
    }
    zq::GameState& state = State();
    zq::VisualWorldStateUtils::PartialReset(state.visualState, Resources());
    if (replay)
    {
        zq::GameStateUtils::CreateNew(state, *actionQueue, setUpSnapshot);
        zq::VisualWorldStateUtils::SetGoalMarkers(state.visualState, state.levelInfo.goal, state.world);
        ++replayCount;
    }
    ++activationCount;
    startLevelWithGoals(false);
}

// ---- Own levels

namespace
{

const int ThumbnailQuality = 100;
const float ShareScreenshotHeight = 333.0f;
const float SolutionThumbnailSide = 175.0f;
// Sent with an upload as the uploading device's kind.
const char* const UploaderId = "android";

// The part of the viewport that screenshots show: its whole width from the bottom, at most 323 / 512 of
// the width high.
zq::Rect CaptureRectFromViewport(const zq::Rect& viewport)
{
    const float width = std::fabs(viewport.right - viewport.left);
    const float height = std::fabs(viewport.top - viewport.bottom);
    return zq::Rect{std::min(0.630859375f * width, height), 0.0f, 0.0f, width};
}

// The current own level's name from the location's list; empty when the index or the name is refused.
lang::String SandboxLevelName(const zq::GameState& state)
{
    const int index = state.levelInfo.levelIndex;
    if (index < 0 || index >= zq::LocationInfoUtils::GetLevelCount(state.location) ||
        !zq::LocationInfoUtils::IsValidLevelName(state.location.levels[index]))
    {
        return lang::String();
    }
    return state.location.levels[index];
}

} // namespace

bool GameScreenController::saveSandboxLevel(const lang::String& name)
{
    if (!zq::LocationInfoUtils::IsValidLevelName(name.c_str()))
    {
        return false;
    }
    zq::GameState& state = State();
    zq::LevelInfoUtils::SetAuthorName(state.levelInfo,
                                      zq::SettingsUtils::GetPlayerName(state.settings).c_str());
    zq::LevelLayout layout;
    zq::LevelLayoutUtils::Get(layout, state);
    return zq::LevelLayoutUtils::SavePlist(zq::SerializationUtils::AllocSandboxFilePath(name), layout);
}

bool GameScreenController::saveSandboxLevelAndThumb()
{
    const lang::String name = SandboxLevelName(State());
    if (name.length() == 0 || !saveSandboxLevel(name + ".plist"))
    {
        return false;
    }
    const int size = ThumbnailUtils::GetThumbnailSize(ThumbnailUtils::Level);
    const lang::String path =
        zq::SerializationUtils::AllocSandboxFilePath(lang::Format("{0}_{1}{2}", name, size, ".jpg").format());
    lang::Array<unsigned char> jpeg;
    if (!levelThumbnailJPG(jpeg))
    {
        return false;
    }
    bool written = false;
    try
    {
        io::AppDataOutputStream out(path);
        out.write(jpeg.data(), jpeg.size());
        written = out.close();
    }
    catch (const lang::Throwable& error)
    {
        lang::Debug::printf("%s\n", error.getMessage().format().c_str());
    }
    // Browsers read the new thumbnail, or find none cached when the write failed.
    UI::ResourceProxy::Instance()->ReleaseSprite(path);
    if (!written)
    {
        lang::Debug::printf("Failed to write the thumbnail %s\n", path.c_str());
    }
    return written;
}

bool GameScreenController::levelThumbnailJPG(lang::Array<unsigned char>& jpeg)
{
    const float side = static_cast<float>(ThumbnailUtils::GetThumbnailSize(ThumbnailUtils::Level));
    const zq::ImageData thumbnail = screenshotOfWorld(
        [side](const zq::Rect& rect, zq::GraphicsDevice& device, zq::GameResources& resources)
        {
            return zq::ScreenshotUtils::CreateLevelThumbnail(resources.renderFrameBufferSlot, rect, side,
                                                             side, device, *resources.scratch);
        });
    if (thumbnail.pixels == nullptr)
    {
        lang::Debug::printf("No level thumbnail: no scratch memory for the screenshot\n");
        return false;
    }
    jpeg.clear();
    try
    {
        io::ByteArrayOutputStream out(&jpeg);
        thumbnail.WriteJPG(&out, ThumbnailQuality);
        return true;
    }
    catch (const lang::Throwable& error)
    {
        lang::Debug::printf("%s\n", error.getMessage().format().c_str());
        return false;
    }
}

bool GameScreenController::saveSandboxLevelSolution()
{
    const lang::String name = SandboxLevelName(State());
    return name.length() > 0 && saveSandboxLevel(name + "_solution.plist");
}

bool GameScreenController::shareLevel(bool isPublic)
{
    zq::GameState& state = State();
    const zq::ImageData image = screenshotOfWorld(
        [](const zq::Rect& rect, zq::GraphicsDevice& device, zq::GameResources& resources)
        {
            return zq::ScreenshotUtils::CreateScreenshot(0, rect, ShareScreenshotHeight, device,
                                                         *resources.scratch);
        });
    const lang::String name = SandboxLevelName(state);
    const std::unique_ptr<zq::LevelLayout> saved = std::make_unique<zq::LevelLayout>();
    if (name.length() == 0 ||
        !zq::LevelLayoutUtils::LoadPlist(zq::SerializationUtils::AllocSandboxFilePath(name + ".plist"),
                                         *saved, 0, false))
    {
        return false;
    }
    if (image.pixels == nullptr)
    {
        // The level still goes; the server keeps it without a picture.
        lang::Debug::printf("No screenshot for sharing %s: no scratch memory for it\n", name.c_str());
    }
    // Billboards stay on the author's device.
    const std::unique_ptr<zq::LevelLayout> stripped = std::make_unique<zq::LevelLayout>();
    zq::LevelLayoutUtils::StripItemsOfType(*stripped, *saved, ItemType::Billboard);
    SharingManager::Instance()->UploadLevel(image, *stripped, state.levelInfo.title, UploaderId,
                                            zq::SettingsUtils::GetPlayerName(state.settings), isPublic);
    return true;
}

void GameScreenController::shareSolution()
{
    screenshotOfWorld(
        [](const zq::Rect& rect, zq::GraphicsDevice& device, zq::GameResources& resources)
        {
            return zq::ScreenshotUtils::CreateLevelThumbnail(resources.renderFrameBufferSlot, rect,
                                                             SolutionThumbnailSide, SolutionThumbnailSide,
                                                             device, *resources.scratch);
        });
}

void GameScreenController::backgroundChanged(int direction)
{
    zq::GameState& state = State();
    loadLocationBackground(Resources(), state.levelInfo.backgroundIndex);
    zq::GameScreenTransitionsUtils::SlideBackground(transitions, -direction);
    state.levelInfo.tested = 0;
}

bool GameScreenController::isShareAllowed()
{
    return State().levelInfo.tested != 0;
}

zq::ImageData GameScreenController::screenshotOfWorld(const ScreenshotTaker& take)
{
    zq::GameResources& resources = Resources();
    if (device == nullptr || resources.scratch == nullptr)
    {
        return zq::ImageData();
    }
    // Without goal markers, sparkles or effects.
    const std::unique_ptr<zq::VisualWorldState> fresh = std::make_unique<zq::VisualWorldState>();
    zq::GameRenderer::RenderWorldForScreenshot(State().world, *fresh, *device, resources);
    return take(CaptureRectFromViewport(device->GetViewport()), *device, resources);
}

// ---- Undo and redo

bool GameScreenController::isActionEnabled(GameScreenAction::Enum action) const
{
    if (screenState != GameScreenState::SetUp)
    {
        return false;
    }
    return action == GameScreenAction::Undo ? undoQueue.position > 0 : undoQueue.position < undoQueue.last;
}

void GameScreenController::undoLastMove()
{
    if (undoQueue.position > 0)
    {
        --undoQueue.position;
        restoreGameState(undoQueue.snapshots[undoQueue.position], zq::PhysicsMode::SetUp);
    }
}

void GameScreenController::redoLastMove()
{
    if (undoQueue.position < undoQueue.last)
    {
        ++undoQueue.position;
        restoreGameState(undoQueue.snapshots[undoQueue.position], zq::PhysicsMode::SetUp);
    }
}

void GameScreenController::saveUndoState()
{
    zq::LevelLayout layout;
    captureLayout(layout);
    zq::UndoQueueUtils::Add(undoQueue, layout);
}

// ---- Rebuilding the world

void GameScreenController::restoreGameState(const zq::LevelLayout& layout, zq::PhysicsMode::Enum physicsMode)
{
    zq::GameState& state = State();
    WorldState& world = state.world;
    state.simulationTime = 0.0f;
    zq::SoundRenderer::StopLoopingSounds(world, *audio);
    const zq::LevelInfo levelInfo = state.levelInfo;
    const zq::Toolbox toolbox = world.toolbox;
    zq::GamePhysicsUtils::DestroyWorld(world);
    zq::WorldStateUtils::PartialReset(world);
    if (!zq::LevelLayoutUtils::Apply(state, layout))
    {
        lang::Debug::printf("A level layout the world cannot take was left out\n");
    }
    if (mode == GameMode::SandboxEdit)
    {
        // Editing history never changes the level's name, flags or toolbox; the editor offers the
        // stars the level lacks.
        const int wanted = MaxStarsInOwnLevel - world.items.count[ItemType::GoalStar];
        const int slot = zq::ToolboxUtils::GetSlotIndexForType(ItemType::GoalStar, ownToolbox);
        for (int stars = slot < 0 ? 0 : ownToolbox.slots[slot].count; stars < wanted; ++stars)
        {
            zq::ToolboxUtils::AddItem(ownToolbox, ItemType::GoalStar, Vec2{0.0f, 0.0f});
        }
        for (int stars = slot < 0 ? 0 : ownToolbox.slots[slot].count; stars > wanted && stars > 0; --stars)
        {
            zq::ToolboxUtils::RemoveItem(ownToolbox, ItemType::GoalStar);
        }
        state.levelInfo = levelInfo;
        world.toolbox = toolbox;
    }
    if (mode == GameMode::SandboxPuzzle)
    {
        zq::WorldStateUtils::MarkAllStarsFixed(world);
    }
    zq::GamePhysicsUtils::CreateWorld(state, *actionQueue, physicsMode);
    zq::GamePhysicsUtils::CreateDynamicPhysics(world, physicsMode);
    zq::GamePhysicsUtils::CreateAttachments(world);
}

void GameScreenController::CreateSelectionAreaObject(GameServices* app)
{
    WorldState& world = app->getGameState()->world;
    if (world.items.count[ItemType::ReturnItemArea] > 0)
    {
        return;
    }
    GameItem* const area =
        zq::WorldStateUtils::AddNewItem(world, ItemType::ReturnItemArea, Vec2{0.0f, 0.0f}, 0.0f, false);
    if (area != nullptr && world.physicsWorld != nullptr)
    {
        zq::PhysicsObjectUtils::CreatePhysics(world.physicsObjects.objects[area->physicsObjectIndex],
                                              *world.physicsWorld, world.handleManager,
                                              zq::PhysicsMode::SetUp);
    }
}

void GameScreenController::settle(float)
{
    zq::LevelLayout layout;
    captureLayout(layout);
    restoreGameState(layout, zq::PhysicsMode::Simulation);
    zq::GameScreen::UpdatePhysics(0.3f, State());
    captureLayout(layout);
    restoreGameState(layout, zq::PhysicsMode::SetUp);
}

// ---- Puzzle preparation

int GameScreenController::physicsIndexSBOriginalToCurrent(int start) const
{
    if (start < 0 || start >= puzzleStartingHandles.size())
    {
        return -1;
    }
    int current = 0;
    for (int i = 0; i < start; ++i)
    {
        current += puzzleRemovedHandles.indexOf(static_cast<Handle>(puzzleStartingHandles[i])) < 0 ? 1 : 0;
    }
    return current;
}

int GameScreenController::physicsIndexSBCurrentToOriginal(int current) const
{
    int kept = 0;
    for (int i = 0; i < puzzleStartingHandles.size(); ++i)
    {
        if (puzzleRemovedHandles.indexOf(static_cast<Handle>(puzzleStartingHandles[i])) >= 0)
        {
            continue;
        }
        if (kept == current)
        {
            return i;
        }
        ++kept;
    }
    return -1;
}

int GameScreenController::getPhysicsIndex(Handle handle) const
{
    const int start = physIndexFromHandle(handle, puzzleStartingHandles);
    return start < 0 ? -1 : physicsIndexSBOriginalToCurrent(start);
}

void GameScreenController::UpdateSandboxToolboxLayout(Handle handle)
{
    zq::LevelLayout result = puzzleStartingLayout;
    zq::LevelLayout stripped;
    for (const Handle removed : puzzleRemovedHandles)
    {
        const int start = physIndexFromHandle(removed, puzzleStartingHandles);
        zq::LevelLayoutItem* const kept =
            zq::LevelLayoutUtils::StripItemHandle(stripped, result, removed, handle);
        if (kept != nullptr)
        {
            for (zq::LevelLayoutAttachment& attachment : kept->attachments)
            {
                if (attachment.objectIndex == start)
                {
                    attachment = zq::LevelLayoutAttachment(0, -1, -1);
                }
            }
        }
        zq::LevelLayoutUtils::CleanAttachments(stripped, start);
        result = stripped;
    }
    for (int i = 0; i < result.itemCount && i < zq::LevelLayout::MaxItems; ++i)
    {
        for (zq::LevelLayoutAttachment& attachment : result.items[i].attachments)
        {
            if (attachment.objectIndex >= 0)
            {
                attachment.objectIndex = physicsIndexSBOriginalToCurrent(attachment.objectIndex);
            }
        }
    }
    const zq::Toolbox toolbox = *currentToolbox;
    restoreGameState(result, zq::PhysicsMode::SetUp);
    *currentToolbox = toolbox;
}

// ---- Item actions

void GameScreenController::processActions(zq::ActionQueue& queue)
{
    zq::GameState& state = State();
    WorldState& world = state.world;
    bool ended = false;
    float requeuedFling = 0.0f;
    // Actions queued while draining are handled in the same drain.
    for (int i = 0; i < queue.count; ++i)
    {
        const Action action = queue.actions[i];
        const int type = action.type;
        const int itemType = ItemType::FromHandle(action.handle);
        if ((type == ActionType::RemoveItem && itemType == ItemType::Balloon) ||
            (type == ActionType::BreakItem && itemType == ItemType::PiggyBank))
        {
            const int index = ObjectIndexOf(world, action.handle);
            if (index >= 0 && poppedObjects.indexOf(index) < 0)
            {
                rememberedEffectPos = world.physicsObjects.objects[index].position;
                poppedObjects.add(index);
            }
        }
        if (zq::GameScreen::ProcessSimulationAction(action, state, Resources(), *audio, queue))
        {
            continue;
        }
        const bool forActiveItem = action.handle == activeItem ||
                                   ghostAnimation.state == zq::GhostAnimationState::Running ||
                                   transitions.background.running != 0;
        if (forActiveItem)
        {
            if (!removing)
            {
                ItemActionsForSelectedAddable(action, ended);
            }
            if (!holdingNewItem && !removing)
            {
                ItemActionsForSelectedNormal(action, ended);
            }
            else
            {
                ItemActionsForSelectedCompletion(action);
            }
            if (!holdingNewItem && !removing)
            {
                ItemActionsMisc(action, requeuedFling);
            }
        }
        else if (!holdingNewItem || activeItem == NoItem)
        {
            if (!removing)
            {
                ItemActionsNewSelection(action);
            }
            if (!holdingNewItem && !removing)
            {
                ItemActionsMisc(action, requeuedFling);
            }
        }
        lastActionType = type;
    }
    queue.count = 0;
    if (requeuedFling != 0.0f)
    {
        Action fling(ActionType::ToolboxFling);
        fling.position.x = requeuedFling;
        zq::ActionQueueUtils::Add(queue, fling);
    }
}

void GameScreenController::queueItemAction(int type, Handle handle)
{
    zq::ActionQueueUtils::Add(*actionQueue, Action(static_cast<ActionType::Enum>(type), handle));
}

void GameScreenController::playSound(int sound, float volume, const Vec2& position)
{
    zq::SoundSystemUtils::Play(sound, volume, position, *audio);
}

void GameScreenController::ItemActionsForSelectedAddable(const Action& action, bool& ended)
{
    zq::GameState& state = State();
    WorldState& world = state.world;
    switch (action.type)
    {
    case ActionType::ManipulationEnded:
    {
        GameItem* const item = ItemOf(world, action.handle);
        if (item == nullptr || ObjectOf(world, *item) == nullptr)
        {
            return;
        }
        endManipulationForActiveItem(*item, ended);
        if (mode == GameMode::SandboxEdit)
        {
            state.levelInfo.tested = 0;
            state.levelInfo.sharedPublicly = 0;
        }
        if (ghostManipulation.inGhost == 0)
        {
            enableGameUI();
        }
        const GameItem* const dropped = ItemOf(world, action.handle);
        const PhysicsObject* const object = dropped != nullptr ? ObjectOf(world, *dropped) : nullptr;
        playSound(zq::AudioId::UIItemDeselected, 1.0f,
                  object != nullptr ? object->position : Vec2{0.0f, 0.0f});
        return;
    }
    case ActionType::MoveItem:
    {
        if (transitions.background.running != 0)
        {
            return;
        }
        GameItem* item = ItemOf(world, action.handle);
        if (item == nullptr || ObjectOf(world, *item) == nullptr)
        {
            return;
        }
        if (action.handle != activeItem)
        {
            endManipulationForActiveItem(*item, ended);
            activeItem = action.handle;
            item = ItemOf(world, action.handle);
        }
        PhysicsObject& object = *ObjectOf(world, *item);
        zq::GameItemUtils::UpdatePos(*item, object, state.touchState, snapping, world.handleManager,
                                     world.physicsObjects, *actionQueue);
        return;
    }
    case ActionType::ReturnToToolbox:
    {
        if (mode == GameMode::SandboxPuzzle && ItemType::FromHandle(action.handle) == ItemType::GoalStar)
        {
            return;
        }
        removing = true;
        if (mode == GameMode::SandboxEdit)
        {
            state.levelInfo.tested = 0;
        }
        enableGameUI();
        zq::ManipulationAnimationUtils::StartRemoving(manipulationAnimation, action.handle);
        playSound(zq::AudioId::UIItemRemoved, 0.2f, Vec2{0.0f, 0.0f});
        return;
    }
    default:
        return;
    }
}

void GameScreenController::ItemActionsForSelectedNormal(const Action& action, bool ended)
{
    zq::GameState& state = State();
    WorldState& world = state.world;
    GameItem* const item = ItemOf(world, action.handle);
    PhysicsObject* const object = item != nullptr ? ObjectOf(world, *item) : nullptr;
    switch (action.type)
    {
    case ActionType::ManipulationStarted:
        if (ended || ghostAnimation.state == zq::GhostAnimationState::Running || object == nullptr)
        {
            return;
        }
        disableGameUI();
        zq::GameItemUtils::ManipulationStarted(*item, *object, state.touchState.bodyIndex,
                                               world.handleManager, world.physicsObjects);
        zq::GhostManipulationUtils::SaveGoodState(ghostManipulation, *item, *object);
        snapping = true;
        return;
    case ActionType::RotateItem:
        disableGameUI();
        if (mode == GameMode::SandboxPuzzle || object == nullptr)
        {
            return;
        }
        if (mode == GameMode::SandboxEdit)
        {
            state.levelInfo.tested = 0;
        }
        zq::GameItemUtils::UpdateAngle(*item, *object, state.touchState.targetAngle, world.handleManager,
                                       world.physicsObjects);
        return;
    case ActionType::FlipItem:
        if (mode == GameMode::SandboxPuzzle || object == nullptr)
        {
            return;
        }
        if (mode == GameMode::SandboxEdit)
        {
            state.levelInfo.tested = 0;
            enableGameUI();
        }
        zq::FlippingAnimationUtils::Start(flippingAnimation, object->mirrorX, action.handle);
        UI::SceneManager::Instance()->SetUserInteractionEnabled(false);
        return;
    default:
        return;
    }
}

void GameScreenController::ItemActionsForSelectedCompletion(const Action& action)
{
    if (action.type != ActionType::RemovalAnimationEnded)
    {
        return;
    }
    activeItem = NoItem;
    holdingNewItem = false;
    removing = false;
    WorldState& world = State().world;
    GameItem* const item = ItemOf(world, action.handle);
    if (item != nullptr && ObjectOf(world, *item) != nullptr)
    {
        removeItemFromWorld(*item);
    }
    buttons[SnappingButton].visible = 0;
    undoSnapshotNeeded = true;
}

void GameScreenController::removeItemFromWorld(GameItem& item)
{
    zq::GameState& state = State();
    WorldState& world = state.world;
    const Handle handle = item.handle;
    const int index = item.physicsObjectIndex;
    const Handle related = zq::GameItemUtils::RemoveRelatedItems(item, world, *currentToolbox);
    int collected[PhysicsObject::MaxAttachments] = {};
    int collectedCount = 0;
    PhysicsObject& object = world.physicsObjects.objects[index];
    if ((object.flags & PhysicsObject::FlagValid) != 0)
    {
        if (GameItem* const record = ItemOf(world, handle))
        {
            zq::GhostManipulationUtils::ExitGhostState(ghostManipulation, *record, object, world);
        }
        collectedCount = detachAttachedObjects(object, world, *currentToolbox, collected);
        returnObjectToToolbox(object, world, *currentToolbox);
    }
    if (mode == GameMode::SandboxPuzzle)
    {
        // From the highest index down, so that each mapping still counts the pieces removed before it.
        int indices[PhysicsObject::MaxAttachments + 2];
        int count = 0;
        for (int i = 0; i < collectedCount; ++i)
        {
            indices[count++] = collected[i];
        }
        indices[count++] = index;
        const int relatedIndex = related != 0 ? ObjectIndexOf(world, related) : -1;
        if (relatedIndex >= 0)
        {
            indices[count++] = relatedIndex;
        }
        std::sort(indices, indices + count, [](int a, int b) { return a > b; });
        for (int i = 0; i < count; ++i)
        {
            const int start = physicsIndexSBCurrentToOriginal(indices[i]);
            if (start >= 0)
            {
                puzzleRemovedHandles.add(static_cast<Handle>(puzzleStartingHandles[start]));
            }
        }
        UpdateSandboxToolboxLayout(0);
    }
    state.touchState.mode = TouchMode::Idle;
    state.touchState.object = -1;
}

void GameScreenController::ItemActionsNewSelection(const Action& action)
{
    if (action.type == ActionType::TakeFromToolbox)
    {
        if (mode == GameMode::SandboxPuzzle)
        {
            putPieceBack(action);
        }
        else
        {
            takeItemFromToolbox(action);
        }
        return;
    }
    if (action.type != ActionType::SelectItem)
    {
        return;
    }
    zq::GameState& state = State();
    WorldState& world = state.world;
    GameItem* const item = ItemOf(world, action.handle);
    const PhysicsObject* const object = item != nullptr ? ObjectOf(world, *item) : nullptr;
    if (object == nullptr)
    {
        return;
    }
    activeItem = action.handle;
    holdingNewItem = false;
    if (object->index != state.touchState.selectedObject)
    {
        zq::ManipulationAnimationUtils::StartSelection(manipulationAnimation, action.handle);
    }
    playSound(zq::AudioId::UIItemSelected, 0.3f, object->position);
}

void GameScreenController::putPieceBack(const Action& action)
{
    holdingNewItem = true;
    const int type = action.words[0].intValue;
    Handle piece = 0;
    for (int i = puzzleRemovedHandles.size() - 1; i >= 0; --i)
    {
        if (ItemType::FromHandle(puzzleRemovedHandles[i]) == type)
        {
            piece = puzzleRemovedHandles[i];
            puzzleRemovedHandles.remove(i);
            break;
        }
    }
    if (piece == 0)
    {
        holdingNewItem = false;
        return;
    }
    // A piece of a linked pair comes back with its partner.
    const Handle related = zq::LevelLayoutUtils::GetRelatedItem(puzzleStartingLayout, piece);
    if (related != 0)
    {
        for (int i = puzzleRemovedHandles.size() - 1; i >= 0; --i)
        {
            if (puzzleRemovedHandles[i] == related)
            {
                puzzleRemovedHandles.remove(i);
                break;
            }
        }
    }
    UpdateSandboxToolboxLayout(piece);
    zq::ToolboxUtils::RemoveItem(*currentToolbox, static_cast<ItemType::Enum>(type));
    zq::ManipulationAnimationUtils::StartAdding(manipulationAnimation, piece);
}

void GameScreenController::takeItemFromToolbox(const Action& action)
{
    zq::GameState& state = State();
    WorldState& world = state.world;
    zq::TouchState& touch = state.touchState;
    holdingNewItem = true;
    if (mode == GameMode::SandboxEdit)
    {
        state.levelInfo.tested = 0;
    }
    if (touch.mode == TouchMode::TakingFromToolbox)
    {
        const int type = action.words[0].intValue;
        const bool known = type > ItemType::None && type < ItemType::Count;
        GameItem* item = nullptr;
        if (known && world.physicsObjects.count + ObjectsNeededBy(type) <= MaxObjectsAfterAdd &&
            world.items.count[type] <= MaxItemsOfTypeBeforeAdd && world.physicsWorld != nullptr)
        {
            item = zq::WorldStateUtils::AddNewItem(world, static_cast<ItemType::Enum>(type),
                                                   touch.objectStart, 0.0f, true);
        }
        if (item == nullptr)
        {
            // Refused silently: beyond the limits nothing is taken.
            touch.object = -1;
            holdingNewItem = false;
            touch.mode = TouchMode::Idle;
            return;
        }
        const Handle handle = item->handle;
        PhysicsObject& object = world.physicsObjects.objects[item->physicsObjectIndex];
        zq::PhysicsObjectUtils::CreatePhysics(object, *world.physicsWorld, world.handleManager,
                                              zq::PhysicsMode::SetUp);
        // The add animation grows it to its size.
        object.mirrorX = 0.6f;
        object.mirrorY = 0.6f;
        zq::ToolboxUtils::RemoveItem(*currentToolbox, static_cast<ItemType::Enum>(type));
        activeItem = handle;
        touch.startAngle = object.angle;
        touch.targetAngle = object.angle;
        touch.mode = TouchMode::DraggingItem;
        touch.object = object.index;
        if (manipulationAnimation.state != zq::ManipulationAnimationState::Idle)
        {
            if (GameItem* const pulsed = ItemOf(world, manipulationAnimation.handle))
            {
                if (PhysicsObject* const pulsedObject = ObjectOf(world, *pulsed))
                {
                    pulsedObject->mirrorX = std::copysign(1.0f, pulsedObject->mirrorX);
                    pulsedObject->mirrorY = std::copysign(1.0f, pulsedObject->mirrorY);
                }
            }
        }
        zq::ManipulationAnimationUtils::StartAdding(manipulationAnimation, handle);
        playSound(zq::AudioId::UIItemAdded, 0.2f, Vec2{0.0f, 0.0f});
        snapping = true;
        zq::GameScreenTransitionsUtils::DisplayToolbox(transitions, *currentToolbox);
    }
    disableGameUI();
}

void GameScreenController::ItemActionsMisc(const Action& action, float& requeuedFling)
{
    zq::GameState& state = State();
    switch (action.type)
    {
    case ActionType::GoalComplete:
        if ((mode == GameMode::Chapter || mode == GameMode::SolutionReplay) && state.goalState.complete == 0)
        {
            showOverlay(GameOverlayType::LevelCompleteStart);
            state.goalState.complete = 1;
            if (state.visualState.levelCompletedEffect.running == 0)
            {
                startLevelCompleteSequence();
            }
        }
        return;
    case ActionType::FixedItemHoldStarted:
        playSound(zq::AudioId::UISelectBuzz, 0.2f, Vec2{0.0f, 0.0f});
        transitions.fixedItemMarker.Start(transitions.fixedItemMarker.current, 1.0f, FixedMarkerShowTime);
        transitions.markerAngle = state.random.GetFloat(-zq::Pi, zq::Pi);
        transitions.markerItem = action.handle;
        disableGameUI();
        return;
    case ActionType::FixedItemHoldEnded:
        transitions.fixedItemMarker.Start(transitions.fixedItemMarker.current, 0.0f, FixedMarkerHideTime);
        enableGameUI();
        return;
    case ActionType::ToggleSimulation:
        toggleRequested = true;
        return;
    case ActionType::UndoSnapshotNeeded:
        undoSnapshotNeeded = true;
        return;
    case ActionType::SkipLevelCompleted:
        skipLevelCompletedAnims();
        return;
    case ActionType::ToolboxFling:
    {
        if (isAddingOrRemovingItems())
        {
            return;
        }
        float value = action.position.x;
        if (state.touchState.mode == TouchMode::ScrollingToolbox)
        {
            currentToolbox->scroll += value;
            return;
        }
        value *= FlingDecay * FlingDecay;
        if (std::fabs(value) > 1.0f)
        {
            currentToolbox->scroll += value;
            requeuedFling = value;
        }
        return;
    }
    default:
        return;
    }
}

void GameScreenController::endManipulationForActiveItem(GameItem& item, bool& ended)
{
    zq::GameState& state = State();
    WorldState& world = state.world;
    holdingNewItem = false;
    ended = true;
    const Handle handle = item.handle;
    PhysicsObject& object = world.physicsObjects.objects[item.physicsObjectIndex];
    if (manipulationAnimation.state != zq::ManipulationAnimationState::Idle)
    {
        object.mirrorX = std::copysign(1.0f, object.mirrorX);
        object.mirrorY = 1.0f;
    }
    if (ghostManipulation.inGhost == 0)
    {
        undoSnapshotNeeded = true;
        zq::GameItemUtils::ManipulationEnded(item, object, world);
        ghostManipulation = zq::GhostManipulationState();
    }
    else
    {
        if (ghostAnimation.state == zq::GhostAnimationState::Running)
        {
            if (GameItem* const gliding = ItemOf(world, ghostAnimation.handle))
            {
                if (PhysicsObject* const glidingObject = ObjectOf(world, *gliding))
                {
                    zq::GameItemUtils::SetPos(*gliding, *glidingObject, ghostAnimation.to);
                }
            }
            ghostAnimation.state = zq::GhostAnimationState::Idle;
        }
        // Back to where it last fitted, or out of the scene below and into the toolbox.
        const Vec2 to = ghostManipulation.hasGoodState != 0 ? ghostManipulation.goodObject.position
                                                            : Vec2{object.position.x, -0.1f};
        zq::GhostAnimationUtils::Start(ghostAnimation, object.position, to, handle);
    }
    buttons[SnappingButton].visible = 0;
    if (object.index != state.touchState.selectedObject)
    {
        zq::ManipulationAnimationUtils::StartDeselection(manipulationAnimation, handle);
    }
}

void GameScreenController::releaseHeldItems()
{
    if (activeItem == NoItem)
    {
        return;
    }
    zq::GameState& state = State();
    WorldState& world = state.world;
    if (isAddingOrRemovingItems())
    {
        holdingNewItem = false;
        removing = false;
        enableGameUI();
        GameItem* const item = ItemOf(world, activeItem);
        if (item != nullptr && ObjectOf(world, *item) != nullptr)
        {
            removeItemFromWorld(*item);
        }
        activeItem = NoItem;
        return;
    }
    GameItem* const item = ItemOf(world, activeItem);
    PhysicsObject* const object = item != nullptr ? ObjectOf(world, *item) : nullptr;
    if (object == nullptr)
    {
        return;
    }
    const bool glidingOut =
        ghostAnimation.state == zq::GhostAnimationState::Running && ghostAnimation.to.y < 0.0f;
    ghostAnimation.state = zq::GhostAnimationState::Idle;
    if (glidingOut)
    {
        sendBackToToolbox(activeItem, object->index);
    }
    else if (ghostManipulation.hasGoodState != 0)
    {
        dropAtGoodPlace(*item, *object);
    }
    else if (lastActionType == ActionType::ManipulationEnded)
    {
        activeItem = NoItem;
    }
}

// The item goes back to where it last fitted and is dropped there; a drop already handled is not
// repeated.
void GameScreenController::dropAtGoodPlace(GameItem& item, PhysicsObject& object)
{
    WorldState& world = State().world;
    const Handle handle = item.handle;
    zq::GhostManipulationUtils::RevertGhostState(ghostManipulation, item, object, world, *actionQueue);
    if (GameItem* const reverted = ItemOf(world, handle))
    {
        zq::GameItemUtils::ManipulationEnded(*reverted, *ObjectOf(world, *reverted), world);
    }
    undoSnapshotNeeded = true;
    queueItemAction(lastActionType == ActionType::ManipulationEnded ? 0 : ActionType::ManipulationEnded,
                    handle);
}

// An item with no place to go back to returns to the toolbox; touches wait for it.
void GameScreenController::sendBackToToolbox(Handle handle, int objectIndex)
{
    zq::TouchState& touch = State().touchState;
    queueItemAction(ActionType::ReturnToToolbox, handle);
    touch.mode = TouchMode::ItemGoingBack;
    touch.object = objectIndex;
    touch.selectedObject = -1;
}

// ---- Set-up animations

void GameScreenController::updateGhostAnimation(float dt)
{
    if (ghostAnimation.state == zq::GhostAnimationState::Idle)
    {
        return;
    }
    zq::GameState& state = State();
    WorldState& world = state.world;
    if (ghostAnimation.state == zq::GhostAnimationState::Running)
    {
        zq::GhostAnimationUtils::Update(dt, ghostAnimation);
    }
    GameItem* const item = ItemOf(world, ghostAnimation.handle);
    PhysicsObject* const object = item != nullptr ? ObjectOf(world, *item) : nullptr;
    if (ghostAnimation.state == zq::GhostAnimationState::Running)
    {
        if (object != nullptr)
        {
            zq::GameItemUtils::SetPos(*item, *object, ghostAnimation.current);
        }
        return;
    }
    ghostAnimation.state = zq::GhostAnimationState::Idle;
    if (object == nullptr)
    {
        enableGameUI();
        return;
    }
    if (ghostManipulation.hasGoodState != 0)
    {
        dropAtGoodPlace(*item, *object);
    }
    else
    {
        sendBackToToolbox(ghostAnimation.handle, object->index);
    }
    enableGameUI();
}

void GameScreenController::updateFlippingAnimation(float dt)
{
    if (flippingAnimation.state == zq::FlippingAnimationState::Idle)
    {
        return;
    }
    WorldState& world = State().world;
    zq::FlippingAnimationUtils::Update(dt, flippingAnimation, world.handleManager, world.physicsObjects,
                                       *actionQueue);
    GameItem* const item = ItemOf(world, flippingAnimation.handle);
    PhysicsObject* const object = item != nullptr ? ObjectOf(world, *item) : nullptr;
    if (object != nullptr)
    {
        object->mirrorX = flippingAnimation.currentScale;
    }
    if (flippingAnimation.state == zq::FlippingAnimationState::Finished)
    {
        flippingAnimation.state = zq::FlippingAnimationState::Idle;
        UI::SceneManager::Instance()->SetUserInteractionEnabled(true);
    }
}

// ---- The frame

void GameScreenController::doFrame(float dt)
{
    if (toggleRequested)
    {
        toggleRequested = false;
        if (mode == GameMode::SandboxTest)
        {
            setMode(GameMode::SandboxEdit);
        }
        toggleSimulation();
    }
    zq::GameState& state = State();
    playDuration += dt;
    bool rendered = false;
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
        camera.center = zq::CameraUtils::GetClampedCenter(camera, camera.center);
    }

    float stepDt = dt;
    switch (screenState)
    {
    case GameScreenState::DisplayGoals:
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
        if (transitions.toolboxX.running == 0)
        {
            setSimulationState();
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
        if (simulationWork(stepDt, dt))
        {
            return;
        }
        rendered = true;
        break;
    case GameScreenState::SimulationToSetUpTransition:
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
    if (transitions.toolboxEject.running != 0)
    {
        currentToolbox->setEjectLength(transitions.toolboxEject.current);
    }
    else if (transitions.toolboxX.running != 0)
    {
        currentToolbox->positionX = transitions.toolboxX.current;
    }
    advancePresentation(stepDt);
    zq::TouchUtils::ClearEvents(touches);
    if (renderWorld)
    {
        renderFrame(stepDt, renderCopy);
    }
    if (screenState == GameScreenState::Simulation)
    {
        zq::GamePhysicsUtils::StopRunawayObjects(world);
    }
    zq::WorldStateUtils::RemoveInvalidItems(world);
    zq::WorldStateUtils::CopyPhysicsObjects(previousWorld, world);
    if (undoSnapshotNeeded && !IsSandbox(mode))
    {
        saveUndoState();
        undoSnapshotNeeded = false;
        zq::LevelInfoUtils::MarkAsEdited(state.levelInfo);
    }
    updateTimers(stepDt);
    if (delegate != nullptr && screenState != reportedState)
    {
        delegate->GameStateChanged(screenState);
    }
    reportedState = screenState;
}

bool GameScreenController::simulationWork(float dt, float frameDt)
{
    zq::GameState& state = State();
    const GameScreenState::Enum before = screenState;
    zq::GameSimulationTouchHandler::Process(touches, state, buttons, *actionQueue);
    processActions(*actionQueue);
    if (screenState != before)
    {
        doFrame(frameDt);
        return true;
    }
    if (!paused)
    {
        simulationRemainder = zq::GameScreen::UpdateSimulation(
            dt * SimulationShare + simulationRemainder, state, renderCopy, previousWorld, *actionQueue, this);
    }
    else
    {
        zq::WorldStateUtils::CopyInUse(renderCopy, state.world);
    }
    zq::SoundRenderer::Render(state.world, Resources(), *audio);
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
    if (completionStarted)
    {
        completionCountdown -= dt;
        if (completionCountdown <= 0.0f)
        {
            setCompletedState();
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
    zq::VisualWorldStateUtils::UpdateSparkles(dt, state.visualState, Resources());
    return false;
}

void GameScreenController::setUpWork(float dt)
{
    zq::GameState& state = State();
    WorldState& world = state.world;
    zq::TouchState& touch = state.touchState;
    updateGhostAnimation(dt);
    updateFlippingAnimation(dt);
    const bool pulsing = manipulationAnimation.state != zq::ManipulationAnimationState::Idle;
    zq::ManipulationAnimationUtils::Update(dt, manipulationAnimation, *actionQueue);
    if (pulsing)
    {
        if (GameItem* const item = ItemOf(world, manipulationAnimation.handle))
        {
            if (PhysicsObject* const object = ObjectOf(world, *item))
            {
                // A flipped item stays flipped.
                object->mirrorX = std::copysign(manipulationAnimation.itemScale, object->mirrorX);
                object->mirrorY = std::copysign(manipulationAnimation.itemScale, object->mirrorY);
            }
        }
    }
    if (touch.holdTimer > 0.0f)
    {
        touch.holdTimer -= dt;
    }
    const bool handled = touch.object >= 0 && touch.object < world.physicsObjects.count;
    const PhysicsObject before = handled ? world.physicsObjects.objects[touch.object] : PhysicsObject();

    const bool wasManipulating = isManipulationActive();
    zq::GameTouchHandler::Process(touches, state, *currentToolbox, buttons, *actionQueue,
                                  IsSandbox(mode)
                                      ? zq::IntersectionQueries::GetNearestIntersectingObject
                                      : zq::IntersectionQueries::GetNearestIntersectingObjectMinusBillboards);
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

    if (touch.mode >= TouchMode::DraggingItem && touch.mode <= TouchMode::RotatingWithRing &&
        touch.object >= 0 && touch.object < world.physicsObjects.count)
    {
        PhysicsObject& object = world.physicsObjects.objects[touch.object];
        if (GameItem* const item = ItemOf(world, object.handle))
        {
            const Handle handle = object.handle;
            zq::GhostManipulationUtils::Update(ghostManipulation, *item, object, false, world, *actionQueue,
                                               mode != GameMode::SandboxPuzzle);
            // A ghost copy may have moved the records; the object keeps its slot.
            const int index = ObjectIndexOf(world, handle);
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

    if (transitions.toolboxX.running == 0)
    {
        float target = 0.0f;
        if (toolbox.openState == 1 && toolbox.slotCount > 0)
        {
            const float widest =
                0.75f * (static_cast<float>(zq::GameParams::NativeScreenWidth) -
                         2.0f * zq::GameParams::LetterBoxFrameWidth * zq::GameParams::PixelScale);
            target = std::min(toolbox.ejectLengthFromDisplayLength(toolbox.totalSlotsWidth()), widest);
        }
        const float eject = MoveTowards(toolbox.getEjectLength(), target, EjectSpeed * dt);
        toolbox.setEjectLength(eject);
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
    const Vec2 target = {object.position.x / metersPerPixel, object.position.y / metersPerPixel};
    const bool fingerInRange = touch.primarySlot >= 0 && touch.primarySlot < zq::Touches::SlotCount;
    const bool overToolbox =
        fingerInRange &&
        zq::ToolboxUtils::IsOverToolbox(*currentToolbox, touches.slots[touch.primarySlot].currentPosition);
    const Vec2 centre = camera.center;
    zq::CameraUtils::Update(dt, camera, true, target, overToolbox, *actionQueue);
    const Vec2 moved = {camera.center.x - centre.x, camera.center.y - centre.y};
    if (moved.x * moved.x + moved.y * moved.y > zq::Epsilon)
    {
        const Vec2 shift = {moved.x * metersPerPixel, moved.y * metersPerPixel};
        touch.objectStart = Vec2{touch.objectStart.x + shift.x, touch.objectStart.y + shift.y};
        touch.target = Vec2{touch.target.x + shift.x, touch.target.y + shift.y};
        queueItemAction(ActionType::MoveItem, object.handle);
    }
}

void GameScreenController::advancePresentation(float dt)
{
    zq::VisualWorldState& visual = State().visualState;
    if ((mode != GameMode::SharedLevel && visual.shownCount == 0) || visual.presentationFinished != 0)
    {
        return;
    }
    if (!HasEnded(firstAnimation) || !HasEnded(secondAnimation))
    {
        visual.presentationValue2 = zq::GameScreenTransitionsUtils::ValueAnimator(dt, firstAnimation);
        visual.presentationValue1 = zq::GameScreenTransitionsUtils::ValueAnimator(dt, secondAnimation);
        visual.presentationValue3 = zq::GameScreenTransitionsUtils::ValueAnimator(dt, thirdAnimation);
        return;
    }
    visual.presentationFinished = 1;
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
        selectionPhase += dt * 0.3f * std::cos(1.5f * playDuration);
        break;
    case TouchMode::Pressed:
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
    if (index < 0 || index >= drawn.physicsObjects.count)
    {
        index = -1;
        kind = 0;
    }
    const bool pulsing = manipulationAnimation.state != zq::ManipulationAnimationState::Idle;
    const bool gliding = ghostAnimation.state != zq::GhostAnimationState::Idle;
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
    zq::GameRenderer::Render(render, *device, drawn, state.visualState, *currentToolbox, Resources());
}

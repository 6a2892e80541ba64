/*
 * Runs the level screen: it prepares and restarts levels, switches between setting up and
 * simulating, and moves between the modes of play. The paused flag decides which way
 * toggleSimulation goes. Layout snapshots carry the state across these switches: the world is
 * captured into one, and restoreGameState destroys the world and rebuilds it from one, which is
 * how a run is taken back. currentToolbox points either at the controller's ownToolbox or at the
 * toolbox inside the world, and has to follow the mode. Init must come before a level is started,
 * since the queue and audio pointers are null until then.
 */
#include "play/GameScreenController.h"

#include "lang/Debug.h"
#include "lang/Format.h"
#include "lang/Throwable.h"
#include "play/GameScreenControllerShared.h"
#include "play/GameServices.h"
#include "play/UndoQueueUtils.h"
#include "play/effects/VisualWorldStateUtils.h"
#include "play/manipulation/ManipulationAnimationUtils.h"
#include "play/resources/GameResources.h"
#include "play/resources/GameResourcesUtils.h"
#include "play/resources/SoundRenderer.h"
#include "play/toolbox/ToolboxUtils.h"
#include "play/tutorial/TutorialUtils.h"
#include "shell/AnalyticsUtils.h"
#include "world/GamePhysicsUtils.h"
#include "world/GameState.h"
#include "world/GameStateUtils.h"
#include "world/LevelLayoutUtils.h"
#include "world/items/GameItem.h"
#include "world/items/WorldStateUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/LocationStateUtils.h"
#include "world/progress/SerializationUtils.h"

#include <algorithm>

using zq::GameItem;
using zq::GameScreenState;
using zq::ItemType;
using zq::TouchMode;
using zq::Vec2;
using zq::WorldState;
using namespace zq::controller;

namespace
{

// An own level holds at most three stars, and of every other item type what the toolbox's slot holds.
const int MaxStarsInOwnLevel = 3;
const int OwnToolboxCountPerSlot = 32;

// prepareForLevel gives the stopwatch this value whenever a level is prepared, and
// startLevelWithGoals brings it into view when no goals are shown.
const float StopwatchHidden = 180.0f;

// Game buttons the controller hides.
const int MenuButtonA = 6;
const int MenuButtonB = 7;

// The presentation of the goals at the start of the simulation.
const Segment SimulationStartFirst[] = {{0.2f, 0.0f, 1.0f}, {0.8f, 1.0f, 0.0f}};
const Segment SimulationStartSecond[] = {{0.2f, 0.0f, 1.0f}, {0.8f, 1.0f, 0.35f}};
// setSetUpToSimulationTransitionState starts the three tables together, each on its own animation.
const Segment SimulationStartThird[] = {{0.2f, 1.37f, 1.0f}};

} // namespace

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
      lastActionType(0), loadingNextLevel(false), overlaysDeferred(false), overlaysPending(false)
{
}

GameScreenController::~GameScreenController() = default;

// Only pointers are kept, so the three objects must outlive the controller's use of them.
// restoreGameState dereferences the queue and the audio system without a check.
void GameScreenController::Init(zq::ActionQueue& queue, zq::GraphicsDevice& graphicsDevice,
                                zq::AudioSystem& audioSystem)
{
    actionQueue = &queue;
    device = &graphicsDevice;
    audio = &audioSystem;
    simulationRemainder = 0.0f;
    rememberedEffectPos = Vec2{1.705f, 0.0f};
}

// Null is allowed: the three forwarding methods below then do nothing.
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
    // The branches compare the mode being left with the new one, so mode is overwritten only at
    // the end. A change that matches no branch, such as Chapter to SharedLevel, just stores the
    // new mode.
    if (mode == GameMode::SandboxEdit && newMode == GameMode::SandboxTest)
    {
        currentToolbox = &ownToolbox;
        // Captured before the objects are marked fixed, so the snapshot holds them as the editor
        // left them.
        captureLayout(editSnapshot);
        zq::WorldStateUtils::MarkAllObjectsFixed(world);
    }
    else if (mode == GameMode::SandboxEdit && newMode == GameMode::SandboxPuzzle)
    {
        // Copied before the reset, which would otherwise wipe the editor's history; the puzzle
        // step then records its own moves in undoQueue.
        editorUndoBackup = undoQueue;
        zq::UndoQueueUtils::Reset(undoQueue);
        puzzleRemovedHandles.clear();
        captureLayout(puzzleStartingLayout);
        puzzleStartingHandles.clear();
        for (int i = 0; i < world.physicsObjects.count; ++i)
        {
            puzzleStartingHandles.add(static_cast<int>(world.physicsObjects.objects[i].handle));
        }
        // Saved before the toolbox is emptied and the stars are fixed, so that this entry stands
        // for the level as it entered the step.
        saveUndoState();
        // The level's toolbox takes over the place of the editor's own, so the panel does not jump
        // when currentToolbox switches to it.
        world.toolbox.positionY = ownToolbox.positionY;
        world.toolbox.positionX = ownToolbox.positionX;
        currentToolbox = &world.toolbox;
        zq::ToolboxUtils::RemoveAllSlots(world.toolbox);
        zq::WorldStateUtils::MarkAllStarsFixed(world);
    }
    else if (mode == GameMode::SandboxPuzzle)
    {
        // Leaving the puzzle step takes its moves back one at a time. The queue may be reset only
        // afterwards, since the undo needs its entries, and the loop ends only because each undo
        // lowers the position.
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
        // Entering the test fixed every object, so the editor has to release them again; for any
        // other new mode they stay as they are.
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
        // The counts and times of an earlier presentation go back to 0 before the markers for this
        // level's goal are set. Modes without a tutorial leave the visual state alone.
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

// Opens a run: the controls retract, the camera zooms out, the active item is dropped and the
// goals' presentation starts from its first values. It builds no physics; toggleSimulation has
// already rebuilt the world when it calls this.
void GameScreenController::setSetUpToSimulationTransitionState()
{
    zq::GameState& state = State();
    zq::VisualWorldState& visual = state.visualState;
    zq::GameScreenTransitionsUtils::RetractToolbox(transitions, *currentToolbox);
    zq::GameScreenTransitionsUtils::RetractToolbarButton(transitions);
    zq::GameScreenTransitionsUtils::ZoomCameraOut(transitions, state.world.camera.zoom);
    visual.handHighlightKind = 0;
    activeItem = NoItem;
    // A run starts with every marker counted as shown, while the way back to set-up puts the count
    // to 0.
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
    // A gesture begun during the transition must not go on handling an item once the simulation
    // runs.
    state.touchState.mode = TouchMode::Idle;
    completionStarted = false;
    screenState = GameScreenState::Simulation;
    state.visualState.handHighlightKind = 0;
}

void GameScreenController::setSimulationToSetUpTransitionState()
{
    zq::VisualWorldState& visual = State().visualState;
    zq::VisualWorldStateUtils::PartialReset(visual, Resources());
    // A replay has nothing to set up, so the toolbox and toolbar button retract here where every
    // other mode brings them back.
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
        // The mode changes first, so that toggleSimulation and the rebuild inside it already
        // follow the editor's rules. The branch then returns without setting the Editor state,
        // leaving the screen in the transition that toggleSimulation chose.
        setMode(GameMode::SandboxEdit);
        toggleSimulation();
        // setMode released the objects, but toggleSimulation has since rebuilt them from a
        // snapshot, so they are released once more.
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
    // No menu opens while an item is being handled; toggleSimulation has the same guard.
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
    // Depends on the order of the TouchMode values: whatever comes after Pressed counts as
    // handling an item, apart from the two camera gestures. A new touch mode has to be placed with
    // this in mind.
    return touchMode > TouchMode::Pressed && touchMode != TouchMode::CameraZoom &&
           touchMode != TouchMode::CameraPan;
}

int GameScreenController::getNumItemsInToolbox() const
{
    return currentToolbox->slotCount;
}

// The item type makes no difference: snapping is turned on for all of them.
void GameScreenController::setDefaultSnappingOptions(ItemType::Enum)
{
    snapping = true;
}

// Undo and redo are checked again at the release, so a button whose action is no longer available
// does nothing. Codes without a case, such as 2 and 6, are ignored.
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
        // The two editing modes, SandboxEdit and SandboxPuzzle, fall to the default and log
        // nothing.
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
        // Captured before the world is rebuilt for the run. Stopping restores this same snapshot,
        // so whatever the simulation moves is undone without being tracked.
        captureLayout(setUpSnapshot);
        // A part of a step left over from the last run would shift the start of this one.
        simulationRemainder = 0.0f;
        zq::WorldStateUtils::CopyPhysicsObjects(previousWorld, state.world);
        // The layout is the one just captured, so the items stay where they are; the point is to
        // replace the set-up physics with a world built for simulation.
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
        // Recorded while the simulated world still exists, since the restore below replaces it.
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
    // The level begins in set-up, so the next toggleSimulation starts a run and does not stop one.
    paused = true;
    tutorialStarted = false;
    zq::VisualWorldStateUtils::PartialReset(state.visualState, Resources());
    zq::GameResourcesUtils::UnloadOverlays(Resources());
    const int level = state.locationState.currentLevel;
    // A negative index means that no level of the location is current, so there is no progress to
    // mark or save.
    if (level >= 0)
    {
        zq::LocationStateUtils::SetLevelPlayed(state.locationState, level);
        ReportSave(zq::LocationStateUtils::Save(state.locationState, state.location, ActiveProfile(state)),
                   "the location's progress");
    }
    // The level itself must already be in the game state: PlayNextLevel, for one, loads it first.
    // This step only sets up the toolbox, history and screen around it.
    prepareForLevel();
    // Without this the delegate would ignore an overlay equal to the last one it was given.
    showOverlay(GameOverlayType::Reset);
    startLevelWithGoals(mode == GameMode::Chapter);
    if (mode == GameMode::Chapter || mode == GameMode::SharedLevel)
    {
        zq::AnalyticsUtils::LogEvent(mode == GameMode::Chapter ? "Start Chapter Level" : "Start WoC Level",
                                     "LevelID", zq::GameStateUtils::CurrentLevelID(state));
        GameServices::Get().levelStarted();
    }
    if (mode == GameMode::SandboxEdit)
    {
        saveSandboxLevelAndThumb();
    }
}

void GameScreenController::openOwnLevel()
{
    // Set before playNewLevel, which picks the toolbox, the goals panel, the logging and the
    // saving by the mode.
    setMode(GameMode::SandboxEdit);
    playNewLevel();
    // In the editor every object can be moved, whatever the loaded level says.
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
        // The last argument is the number of stars still to be placed: one star in the world
        // leaves 2, and three or more leave 0.
        zq::ToolboxUtils::SetFull(ownToolbox, state.progress, OwnToolboxCountPerSlot,
                                  std::max(MaxStarsInOwnLevel - starsInWorld, 0));
        for (int type = ItemType::Shelf; type < ItemType::Count; ++type)
        {
            // Looked up afresh for each type, so that a slot removed in an earlier round cannot
            // leave a stale index.
            const int slot =
                zq::ToolboxUtils::GetSlotIndexForType(static_cast<ItemType::Enum>(type), ownToolbox);
            if (slot < 0)
            {
                continue;
            }
            const int limit = type == ItemType::GoalStar ? MaxStarsInOwnLevel : OwnToolboxCountPerSlot;
            // Items already placed count against the limit: 5 shelves in the world leave 32 - 5 =
            // 27 in the slot, and 32 leave none, so the slot goes.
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

    // A slide still under way hands the toolbox the position it has reached before the reset ends
    // it; otherwise the panel would jump.
    if (transitions.toolboxX.running)
    {
        currentToolbox->positionX = transitions.toolboxX.current;
    }
    zq::GameScreenTransitionsUtils::Reset(transitions);
    // Set after the reset, which could otherwise overwrite it.
    transitions.stopwatch.current = StopwatchHidden;

    actionQueue->count = 0;
    zq::UndoQueueUtils::Reset(undoQueue);
    // restartLevel returns to this layout outside the sandbox modes. It is taken after the objects
    // have been marked fixed or movable and before the return area is added.
    captureLayout(startLayout);
    createSelectionArea();
    state.touchState.Reset();
    state.touchState.selectedObject = -1;
    screenState = GameScreenState::None;
    // Comes last, so that the first entry of the emptied history is the finished start of the
    // level and not a half-prepared one.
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
    // Index 3 gives a name ending in LocationBackground03, with the number padded to two digits.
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
        // A load that failed part-way may have filled some of the page, so it is emptied.
        resources.backgroundPage.Unload();
    }
    // The indices move on together with the textures, even when the new page could not be loaded
    // or there was no scratch memory to load it with.
    resources.previousBackgroundIndex = resources.currentBackgroundIndex;
    resources.currentBackgroundIndex = index;
}

void GameScreenController::startLevelWithGoals(bool show)
{
    zq::GameState& state = State();
    // These modes play with the level's own toolbox, so the pointer is set before either path
    // below slides a toolbox in.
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
    // Without goals the level enters through the same transition as after a stopped run, which
    // brings in the toolbox and the toolbar button.
    setSimulationToSetUpTransitionState();
    zq::GameScreenTransitionsUtils::DisplayStopwatch(transitions);
}

void GameScreenController::restartLevel(bool keepFixed)
{
    zq::GameState& state = State();
    if (IsSandbox(mode))
    {
        // An empty layout clears the level; the steps below put back what even an empty level
        // needs.
        restoreGameState(zq::LevelLayout(), zq::PhysicsMode::SetUp);
        WorldState& world = state.world;
        // In SandboxEdit restoreGameState puts the old toolbox back, so it can be emptied only
        // after that call.
        world.toolbox = zq::Toolbox();
        GameItem* const bound =
            zq::WorldStateUtils::AddNewItem(world, ItemType::WorldBound, Vec2{0.0f, 0.0f}, 0.0f, false);
        // The bound was added after restoreGameState had built the physics, so its own has to be
        // created here. Nothing is created if the item could not be added or there is no physics
        // world.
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
    // Goes back to the first entry but keeps the others. An empty history, whose last is below 0,
    // is left alone.
    if (undoQueue.last >= 0)
    {
        undoQueue.position = 0;
    }
    if (!keepFixed)
    {
        zq::WorldStateUtils::MarkAllObjectsNotFixed(state.world);
    }
    showOverlay(GameOverlayType::Reset);
    // A restart in location 0 skips the goals panel, although playNewLevel shows it for every
    // chapter level.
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

// Reads the level's file and builds a new game state from it. If the file cannot be read,
// CreateNew is not reached and the state stays untouched; after any failure currentLevel keeps its
// old value, as it is set only at the end.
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

// ---- Rebuilding the world

void GameScreenController::restoreGameState(const zq::LevelLayout& layout, zq::PhysicsMode::Enum physicsMode)
{
    zq::GameState& state = State();
    WorldState& world = state.world;
    state.simulationTime = 0.0f;
    // Done while the items that make the sounds still exist, since the reset below removes them.
    zq::SoundRenderer::StopLoopingSounds(world, *audio);
    // This copy and the toolbox's are taken before the reset and Apply can change the originals;
    // SandboxEdit puts both back below.
    const zq::LevelInfo levelInfo = state.levelInfo;
    const zq::Toolbox toolbox = world.toolbox;
    // The order matters: the old physics goes before the items it was built for, the layout then
    // brings the new items, and physics is created from those at the end.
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
        // The star slot is brought to the number wanted. With 1 star in the world 2 are wanted, so
        // a missing slot gets two and a slot holding 3 loses one. With 4 stars in the world wanted
        // is -1, and the second loop stops at 0.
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
        // Applying the layout has rebuilt the stars, so the mark set on entering the puzzle step
        // has to be made again.
        zq::WorldStateUtils::MarkAllStarsFixed(world);
    }
    // The physics world comes first, then the bodies in it, and the attachments last, when the
    // bodies exist.
    zq::GamePhysicsUtils::CreateWorld(state, *actionQueue, physicsMode);
    zq::GamePhysicsUtils::CreateDynamicPhysics(world, physicsMode);
    zq::GamePhysicsUtils::CreateAttachments(world);
}

// Adds the return area at most once, so a level that already has one keeps it. prepareForLevel
// calls this with the physics world already in place, so the new item's physics is created here by
// hand; without a physics world the item is added alone.
void GameScreenController::createSelectionArea()
{
    WorldState& world = State().world;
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

#pragma once

#include "lang/Array.h"
#include "lang/String.h"
#include "math/float2.h"
#include "play/GameControllerDelegate.h"
#include "play/GameMode.h"
#include "play/GameScreenAction.h"
#include "play/GameScreenState.h"
#include "play/ImageData.h"
#include "play/UndoQueue.h"
#include "play/input/Button.h"
#include "play/input/Touches.h"
#include "play/manipulation/FlippingAnimationState.h"
#include "play/manipulation/GhostAnimationState.h"
#include "play/manipulation/GhostManipulationState.h"
#include "play/manipulation/ManipulationAnimationState.h"
#include "play/render/GameRenderState.h"
#include "play/toolbox/ToolboxAnimationState.h"
#include "play/transitions/GameScreenTransitions.h"
#include "play/transitions/GameScreenTransitionsUtils.h"
#include "world/ActionProcessor.h"
#include "world/base/ActionQueue.h"
#include "world/base/Handle.h"
#include "world/base/math/Rect.h"
#include "world/base/math/Vec2.h"
#include "world/items/ItemType.h"
#include "world/items/WorldState.h"
#include "world/levels/LevelLayout.h"
#include "world/physics/PhysicsMode.h"
#include "world/records/Toolbox.h"

#include <cstdint>
#include <functional>

namespace zq
{
struct Action;
struct AudioSystem;
class GraphicsDevice;
struct GameItem;
struct GameResources;
struct GameState;
struct PhysicsObject;
} // namespace zq

// The one object that runs a level on screen: the kind of play, the state of the level screen, the
// snapshots that restart, undo and the simulation need, the touches and the screen's furniture. The
// level views call doFrame once per drawn frame; the scenes follow it through its delegate. It reaches
// the game state and the level's assets through the application on every use and keeps no pointer to
// either. With four level layouts, two queues of 32 and two whole worlds it is large: it is allocated
// once and never copied. Everything runs on the render thread.
class GameScreenController : public ActionProcessor
{
public:
    // Every member empty: no level, paused, no delegate.
    GameScreenController();
    ~GameScreenController() override;
    GameScreenController(const GameScreenController&) = delete;
    GameScreenController& operator=(const GameScreenController&) = delete;

    // ---- Levels, modes and screen states
    void Init(zq::ActionQueue& queue, zq::GraphicsDevice& device, zq::AudioSystem& audio);
    void SetDelegate(GameControllerDelegate* delegate);
    GameMode::Enum getMode() const { return mode; }
    // Leaving a mode does its exit work, and the new mode is stored last.
    void setMode(GameMode::Enum newMode);
    // One frame of dt seconds; 0 settles a state change at once.
    void doFrame(float dt);
    void handleButtonRelease(int code);
    // Starts the simulation from set-up, or stops it and returns every item to where the player put it;
    // nothing while the player handles an item.
    void toggleSimulation();
    void restartLevel(bool keepFixed);
    // Starts the level just loaded into the game state; the mode is set first.
    void playNewLevel();
    // Opens the own level just loaded into the game state in construction, as the editor does: in
    // SandboxEdit, every object movable. The test run and the puzzle step are entered from there, so
    // that the construction to come back to is kept.
    void openOwnLevel();
    // From construction: the pieces the player must place start moving into the emptied toolbox, and
    // the level is saved with its thumbnail.
    void startPuzzleStep();
    void PlayNextLevel();
    void setLevelMenuState();
    // Ends a sandbox test, or enters the editor.
    void setEditorState();
    void stopTest();
    void displayToolbar();
    void displayGoals();
    void setPaused(bool paused);
    bool isManipulationActive() const;
    int getNumItemsInToolbox() const;
    void setDefaultSnappingOptions(zq::ItemType::Enum type);
    // The world is drawn only while set.
    void setRenderWorld(bool render) { renderWorld = render; }

    // ---- Completion
    void continuePlaying(bool replay);
    bool wasLevelImproved() const { return levelImproved; }
    bool hasLevelCompletionStarted() const;
    zq::Vec2 getLevelCompletePos() const { return levelCompletePos; }
    // World metres.
    void setLevelCompletionPopupMaxHalfSize(math::float2 halfSize);
    void skipLevelCompletedAnims();
    int getReplayCount() const { return replayCount; }

    // ---- Item actions, undo and redo
    void processActions(zq::ActionQueue& queue) override;
    bool isActionEnabled(GameScreenAction::Enum action) const;
    void undoLastMove();
    void redoLastMove();
    void saveUndoState();
    // Ends whatever the player holds; an item just taken out of the toolbox goes back.
    void releaseHeldItems();
    bool isAddingOrRemovingItems() const { return removing || holdingNewItem; }
    void restoreGameState(const zq::LevelLayout& layout, zq::PhysicsMode::Enum physicsMode);
    // Rebuilds the world of puzzle preparation: the starting layout without the removed pieces, except the
    // given one.
    void UpdateSandboxToolboxLayout(zq::Handle handle);
    // Puzzle preparation numbers the world's physics objects as the starting layout without the removed
    // pieces; these map between the two numberings, -1 for none.
    int physicsIndexSBCurrentToOriginal(int current) const;
    int physicsIndexSBOriginalToCurrent(int start) const;
    int getPhysicsIndex(zq::Handle handle) const;

    // ---- Own levels
    // Writes the present layout, signed with the player's name, to the sandbox folder under name. False
    // when the name is refused or the file could not be written; a refused name writes nothing.
    bool saveSandboxLevel(const lang::String& name);
    // The level as "{name}.plist", then the world as a square JPEG thumbnail "{name}_{size}.jpg" of the
    // profile's level-thumbnail size; false when either was not written.
    bool saveSandboxLevelAndThumb();
    // The world as the square JPEG thumbnail of the profile's level-thumbnail size; false, saying why on
    // the debug output, when there was no scratch memory for the picture or the encoder failed.
    bool levelThumbnailJPG(lang::Array<unsigned char>& jpeg);
    // The author's solution as "{name}_solution.plist".
    bool saveSandboxLevelSolution();
    // Hands a 333 pixels high screenshot of the world and the saved level file without its billboards to
    // the sharing manager, with the level's title and the player's name as author. False, handing over
    // nothing, when the saved file cannot be read.
    bool shareLevel(bool isPublic);
    // Draws the world and takes a 175 x 175 thumbnail of it; solution uploads are not offered, so nothing
    // is handed on.
    void shareSolution();
    // After the editor has changed the level info's background: loads it, slides it in from direction
    // screen widths to the right, and forbids sharing until the next three-star test.
    void backgroundChanged(int direction);
    // While the level has been completed with three stars in a test since its last edit.
    static bool isShareAllowed();

    // ---- Drawing
    void renderFrame(float dt, zq::WorldState& renderCopy);
    // While set, a frame draws the level alone and keeps what lies over it (the toolbox, the handled
    // item's marks, the tutorial hand) for renderOverlays, so that a view can draw in between.
    void setOverlaysDeferred(bool deferred) { overlaysDeferred = deferred; }
    // What the last frame kept for later, drawn once; nothing when it kept nothing.
    void renderOverlays();

    // ---- What the level views and tools read
    zq::Touches& getTouches() { return touches; }
    zq::GameScreenState::Enum getScreenState() const { return screenState; }
    const zq::UndoQueue& getUndoQueue() const { return undoQueue; }
    const zq::Toolbox& getCurrentToolbox() const { return *currentToolbox; }
    // The level screen brings the toolbox out again after its pause menu.
    void setToolboxOpen(bool open) { currentToolbox->openState = open ? 1 : 0; }
    bool isPaused() const { return paused; }

private:
    // Screen states and level start
    void setSetUpState();
    void setSetUpToSimulationTransitionState();
    void setSimulationState();
    void setSimulationToSetUpTransitionState();
    void startLevelWithGoals(bool show);
    void prepareForLevel();
    void loadLocationBackground(zq::GameResources& resources, int index);
    bool LoadLevelIndex(int index, zq::GameState& state, zq::ActionQueue& queue);
    // The area that takes items back into the toolbox, once per world.
    void createSelectionArea();
    void captureLayout(zq::LevelLayout& layout) const;

    // Completion
    void startLevelCompleteSequence();
    void setCompletedState();
    bool recordSharedLevelResult();
    void logCompletion(bool firstTime);

    // Own levels
    // The world drawn for a screenshot with a fresh visual state, then the picture of the capture
    // rectangle that take makes; empty without a device or scratch memory.
    using ScreenshotTaker = std::function<zq::ImageData(const zq::Rect& rect, zq::GraphicsDevice& device,
                                                        zq::GameResources& resources)>;
    zq::ImageData screenshotOfWorld(const ScreenshotTaker& take);

    // Item actions
    void ItemActionsForSelectedAddable(const zq::Action& action, bool& ended);
    void ItemActionsForSelectedNormal(const zq::Action& action, bool ended);
    void ItemActionsForSelectedCompletion(const zq::Action& action);
    void ItemActionsNewSelection(const zq::Action& action);
    void ItemActionsMisc(const zq::Action& action, float& requeuedFling);
    void takeItemFromToolbox(const zq::Action& action);
    void putPieceBack(const zq::Action& action);
    void endManipulationForActiveItem(zq::GameItem& item, bool& ended);
    void removeItemFromWorld(zq::GameItem& item);
    void dropAtGoodPlace(zq::GameItem& item, zq::PhysicsObject& object);
    void sendBackToToolbox(zq::Handle handle, int objectIndex);
    void updateGhostAnimation(float dt);
    void updateFlippingAnimation(float dt);
    void queueItemAction(int type, zq::Handle handle);
    void playSound(int sound, float volume, const zq::Vec2& position);

    // Frame
    void setUpWork(float dt);
    // True when the frame was run again for a change of the screen state.
    bool simulationWork(float dt, float frameDt);
    void presentToolbox(float dt);
    void followDraggedItemWithCamera(float dt);
    void advancePresentation(float dt);
    void updateTimers(float dt);

    // Delegate calls, each skipped while no delegate is set
    void showOverlay(GameOverlayType overlay);
    void disableGameUI();
    void enableGameUI();

    zq::Touches touches;
    bool renderWorld;
    zq::LevelLayout puzzleStartingLayout;
    lang::Array<int> puzzleStartingHandles;
    bool tutorialStarted;
    lang::Array<zq::Handle> puzzleRemovedHandles;
    // Only its physics objects are kept: the poses that the drawn world is interpolated from.
    zq::WorldState previousWorld;
    zq::GraphicsDevice* device;
    zq::AudioSystem* audio;
    GameMode::Enum mode;
    zq::GameScreenState::Enum screenState;
    zq::GameScreenState::Enum reportedState;
    zq::UndoQueue undoQueue;
    zq::UndoQueue editorUndoBackup;
    zq::GameScreenTransitions transitions;
    zq::ToolboxAnimationState toolboxAnimation;
    // Presentation values 2, 1 and 3.
    zq::GameScreenTransitionsUtils::ValueAnim firstAnimation;
    zq::GameScreenTransitionsUtils::ValueAnim secondAnimation;
    zq::GameScreenTransitionsUtils::ValueAnim thirdAnimation;
    zq::Toolbox ownToolbox;
    zq::Toolbox* currentToolbox;
    bool snapping;
    float simulationRemainder;
    float selectionPhase;
    zq::GhostManipulationState ghostManipulation;
    zq::GhostAnimationState ghostAnimation;
    zq::LevelLayout startLayout;
    zq::LevelLayout setUpSnapshot;
    zq::LevelLayout editSnapshot;
    zq::ActionQueue* actionQueue;
    zq::ManipulationAnimationState manipulationAnimation;
    zq::FlippingAnimationState flippingAnimation;
    zq::Button buttons[zq::Button::ControllerButtonCount];
    bool paused;
    bool undoSnapshotNeeded;
    float playDuration;
    int replayCount;
    int activationCount;
    bool levelImproved;
    float restTimer;
    float idleTimer;
    float completionCountdown;
    bool completionStarted;
    zq::Vec2 levelCompletePos;
    zq::Vec2 popupHalfSize;
    zq::Vec2 rememberedEffectPos;
    lang::Array<int> poppedObjects;
    GameControllerDelegate* delegate;
    bool toggleRequested;
    bool holdingNewItem;
    bool removing;
    zq::Handle activeItem;
    int lastActionType;
    bool loadingNextLevel;
    // The world drawn this frame: the simulation's interpolated world, or a copy of the current one.
    zq::WorldState renderCopy;
    bool overlaysDeferred;
    bool overlaysPending;
    zq::GameRenderState overlayState;
};

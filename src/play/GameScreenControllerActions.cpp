// The level-play controller's share of the player's work on items: item actions, undo and redo, and
// the preparation of an own level's puzzle.
#include "play/GameScreenController.h"

#include "play/GameScreenControllerShared.h"
#include "play/GameServices.h"
#include "play/UndoQueueUtils.h"
#include "play/manipulation/FlippingAnimationUtils.h"
#include "play/manipulation/GhostAnimationUtils.h"
#include "play/manipulation/GhostManipulationUtils.h"
#include "play/manipulation/ManipulationAnimationUtils.h"
#include "play/resources/EffectSoundPlayer.h"
#include "play/resources/SoundSystemUtils.h"
#include "play/toolbox/ToolboxUtils.h"
#include "world/GameScreen.h"
#include "world/GameState.h"
#include "world/LevelLayoutUtils.h"
#include "world/base/Action.h"
#include "world/base/ActionQueueUtils.h"
#include "world/base/math/GameMath.h"
#include "world/items/GameItem.h"
#include "world/items/GameItemUtils.h"
#include "world/items/WorldStateUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/items/links/AttachmentUtils.h"
#include "world/records/AudioId.h"

#include <algorithm>
#include <cmath>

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
using namespace zq::controller;

namespace
{

// Item limits when an item leaves the toolbox.
const int MaxObjectsAfterAdd = 126;
// The count is compared before the add, so a type that has 31 items may still gain its 32nd. The
// object limit above is tested with the new objects already added in.
const int MaxItemsOfTypeBeforeAdd = 31;

// The marker's fades start from its present value, so a hold that begins or ends in mid-fade goes
// on from there without a jump.
const float FixedMarkerShowTime = 0.1f;
const float FixedMarkerHideTime = 1.0f;
// A fling of the toolbox strip slows by this factor squared each frame.
const float FlingDecay = 0.95f;

// The game button the controller hides when an item is let go.
const int SnappingButton = 9;

// The item types made of two physics objects.
int ObjectsNeededBy(int type)
{
    // With 125 objects in the world a truck is refused, as 125 + 2 exceeds 126, while a type of
    // one object still fits.
    return type == ItemType::Truck || type == ItemType::Trapdoor || type == ItemType::Helicopter ? 2 : 1;
}

// The index of the handle in the list, or -1.
int physIndexFromHandle(Handle handle, const lang::Array<int>& handles)
{
    // The list holds handles as plain ints, so each is cast back before comparing. For
    // puzzleStartingHandles the position found is the object's index in the starting layout.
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
        // The toolbox takes a screen position, so the world point is converted here, while the
        // object still has its place in the world.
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
    // Counts the entries written to collected, which are physics indices of ropes. Each attachment
    // point adds one at the most, so an array of MaxAttachments entries is enough.
    int count = 0;
    zq::PhysicsObjectCollection& objects = world.physicsObjects;
    for (int i = 0; i < object.attachmentCount && i < PhysicsObject::MaxAttachments; ++i)
    {
        const zq::AttachmentPoint& point = object.attachments[i];
        // Copied out before Detach changes the attachment, because the rope is looked up by this
        // index afterwards.
        const int partner = point.partnerObject;
        if (point.state == zq::AttachmentPoint::StateAttached && partner >= 0 && partner < objects.count &&
            objects.objects[partner].type == ItemType::Rope)
        {
            zq::AttachmentUtils::Detach(object, i, objects, world.handleManager);
            PhysicsObject& rope = objects.objects[partner];
            // Both ends are looked at after the detach. A rope still tied to another item stays in
            // the world with one end loose, and only one with no tied end goes back.
            bool tied = false;
            for (int end = 0; end < rope.attachmentCount && end < PhysicsObject::MaxAttachments; ++end)
            {
                tied = tied || rope.attachments[end].state == zq::AttachmentPoint::StateAttached;
            }
            // A rope already marked invalid is passed over, so it is not put into the toolbox a
            // second time.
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

} // namespace

// ---- Undo and redo

bool GameScreenController::isActionEnabled(GameScreenAction::Enum action) const
{
    if (screenState != GameScreenState::SetUp)
    {
        return false;
    }
    // Anything other than Undo is answered as redo. Position is the snapshot now shown and last
    // the newest one: with position 2 and last 3 both are possible, at position 0 there is nothing
    // to undo.
    return action == GameScreenAction::Undo ? undoQueue.position > 0 : undoQueue.position < undoQueue.last;
}

// Steps back before reading, since the snapshot at position is the state already on screen. From
// position 2 it restores snapshot 1 and leaves last alone, which keeps snapshot 2 for redo. The
// screen state is not tested here but in isActionEnabled.
void GameScreenController::undoLastMove()
{
    if (undoQueue.position > 0)
    {
        --undoQueue.position;
        restoreGameState(undoQueue.snapshots[undoQueue.position], zq::PhysicsMode::SetUp);
    }
}

// Mirror of undoLastMove: from position 1 with last 2 it moves to 2 and restores that snapshot. At
// the newest snapshot nothing happens.
void GameScreenController::redoLastMove()
{
    if (undoQueue.position < undoQueue.last)
    {
        ++undoQueue.position;
        restoreGameState(undoQueue.snapshots[undoQueue.position], zq::PhysicsMode::SetUp);
    }
}

// Captures the layout at once. The item handlers below don't call this but set undoSnapshotNeeded,
// so that a snapshot isn't taken halfway through their changes.
void GameScreenController::saveUndoState()
{
    zq::LevelLayout layout;
    captureLayout(layout);
    zq::UndoQueueUtils::Add(undoQueue, layout);
}

// ---- Puzzle preparation

int GameScreenController::physicsIndexSBOriginalToCurrent(int start) const
{
    if (start < 0 || start >= puzzleStartingHandles.size())
    {
        return -1;
    }
    // The new index is the number of kept pieces that come before start. With starting pieces A,
    // B, C, D and B removed, D at 3 becomes 2. The piece at start is not itself looked up among
    // the removed ones, so callers pass the index of a kept piece.
    int current = 0;
    for (int i = 0; i < start; ++i)
    {
        current += puzzleRemovedHandles.indexOf(static_cast<Handle>(puzzleStartingHandles[i])) < 0 ? 1 : 0;
    }
    return current;
}

// Walks the starting order, counting kept pieces until the count equals current. With A, B, C, D
// and B removed, current 1 gives 2, which is C. An index past the kept pieces, or a negative one,
// gives -1.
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

// Goes by way of the starting index, as that is what the list of handles is ordered by. A handle
// that was not in the starting layout gives -1.
int GameScreenController::getPhysicsIndex(Handle handle) const
{
    const int start = physIndexFromHandle(handle, puzzleStartingHandles);
    return start < 0 ? -1 : physicsIndexSBOriginalToCurrent(start);
}

// Starts from the untouched starting layout each time and takes out the removed pieces again, so
// the result depends on the list of removed handles and not on the order of earlier rebuilds.
// Callers must therefore bring puzzleRemovedHandles up to date first. The handle is the piece to
// spare, 0 for none.
void GameScreenController::UpdateSandboxToolboxLayout(Handle handle)
{
    zq::LevelLayout result = puzzleStartingLayout;
    zq::LevelLayout stripped;
    for (const Handle removed : puzzleRemovedHandles)
    {
        // Attachments keep the starting numbering throughout this loop, which is why an index
        // looked up in puzzleStartingHandles fits on every pass. Renumbering inside the loop would
        // make later passes clear the wrong links.
        const int start = physIndexFromHandle(removed, puzzleStartingHandles);
        zq::LevelLayoutItem* const kept =
            zq::LevelLayoutUtils::StripItemHandle(stripped, result, removed, handle);
        if (kept != nullptr)
        {
            for (zq::LevelLayoutAttachment& attachment : kept->attachments)
            {
                // The item handed back may still refer to the piece just taken out; such a link is
                // reset to an unconnected one.
                if (attachment.objectIndex == start)
                {
                    attachment = zq::LevelLayoutAttachment(0, -1, -1);
                }
            }
        }
        zq::LevelLayoutUtils::CleanAttachments(stripped, start);
        // Each pass strips one more piece from what the pass before left.
        result = stripped;
    }
    for (int i = 0; i < result.itemCount && i < zq::LevelLayout::MaxItems; ++i)
    {
        for (zq::LevelLayoutAttachment& attachment : result.items[i].attachments)
        {
            // Now that the pieces are gone, links move to the numbering of the rebuilt world. With
            // B removed from A, B, C, a link from A to C changes from 2 to 1. Negative indices
            // mean no partner and stay as they are.
            if (attachment.objectIndex >= 0)
            {
                attachment.objectIndex = physicsIndexSBOriginalToCurrent(attachment.objectIndex);
            }
        }
    }
    // The toolbox is saved around the restore and written back, so the stock and scroll that the
    // player sees survive the rebuild whatever the restored layout brings.
    const zq::Toolbox toolbox = *currentToolbox;
    restoreGameState(result, zq::PhysicsMode::SetUp);
    *currentToolbox = toolbox;
}

// ---- Item actions

void GameScreenController::processActions(zq::ActionQueue& queue)
{
    zq::GameState& state = State();
    WorldState& world = state.world;
    zq::EffectSoundPlayer sounds(*audio);
    // Lives for one drain: endManipulationForActiveItem sets it, and a ManipulationStarted that
    // comes later in the same queue is then ignored.
    bool ended = false;
    float requeuedFling = 0.0f;
    // Actions queued while draining are handled in the same drain.
    for (int i = 0; i < queue.count; ++i)
    {
        // Taken as a copy, because handlers may append to the queue while this action is still
        // being worked on.
        const Action action = queue.actions[i];
        const int type = action.type;
        const int itemType = ItemType::FromHandle(action.handle);
        if ((type == ActionType::RemoveItem && itemType == ItemType::Balloon) ||
            (type == ActionType::BreakItem && itemType == ItemType::PiggyBank))
        {
            // Read before the simulation gets the action, while the object can still be found by
            // its handle. An object is noted once, so a repeated action for it does not move the
            // remembered position.
            const int index = ObjectIndexOf(world, action.handle);
            if (index >= 0 && poppedObjects.indexOf(index) < 0)
            {
                rememberedEffectPos = world.physicsObjects.objects[index].position;
                poppedObjects.add(index);
            }
        }
        // An action that the simulation takes ends here and does not reach lastActionType, which
        // so records just the actions offered to the item handlers.
        if (zq::GameScreen::ProcessSimulationAction(action, state, sounds, queue))
        {
            continue;
        }
        // While an item glides back or the background slides, actions for other items are sent
        // down this path too. It never calls ItemActionsNewSelection, so nothing new can be
        // selected or taken from the toolbox until the movement is over.
        const bool forActiveItem = action.handle == activeItem ||
                                   ghostAnimation.state == zq::GhostAnimationState::Running ||
                                   transitions.background.running != 0;
        if (forActiveItem)
        {
            // The two flags are tested anew before each handler, because the one before may have
            // changed them. ReturnToToolbox, for example, sets removing in the first handler, and
            // the same action must then not reach the normal one.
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
            // Completion may just have cleared both flags, in which case the action goes on to the
            // general handler. During an add or a removal the general actions are dropped.
            if (!holdingNewItem && !removing)
            {
                ItemActionsMisc(action, requeuedFling);
            }
        }
        else if (!holdingNewItem || activeItem == NoItem)
        {
            // With a new item in hand this is reached only if no active item is set, as can be the
            // case after putPieceBack, which raises holdingNewItem without naming one. Otherwise
            // actions for other items are ignored.
            if (!removing)
            {
                ItemActionsNewSelection(action);
            }
            if (!holdingNewItem && !removing)
            {
                ItemActionsMisc(action, requeuedFling);
            }
        }
        // Stored after the handlers have run, so that they still see the type of the previous
        // action.
        lastActionType = type;
    }
    queue.count = 0;
    // Added after the queue is emptied, so the fling waits for the next drain. Appended inside the
    // loop, it would run to its end within one frame. If a drain holds several flings, the last
    // one that continues is kept.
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

// Runs for a held item whether or not it is new, but not once removing is set. These are the
// actions both cases share: being let go, being moved and being sent back.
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
            // An edit voids the earlier test, so the level has to be completed again before it may
            // be shared.
            state.levelInfo.tested = 0;
            state.levelInfo.sharedPublicly = 0;
        }
        // Inside a ghost the item is still gliding to its place; the buttons then come back when
        // updateGhostAnimation finishes.
        if (ghostManipulation.inGhost == 0)
        {
            enableGameUI();
        }
        // Looked up again, as ending the manipulation has worked on the world since the first
        // lookup. Without an object the sound is played at the origin.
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
        // A different handle gets this far only while a ghost glide runs, since a sliding
        // background has returned above. The item is fetched again because ending the manipulation
        // may have changed the world.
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
        // A goal star can't be made a piece that the player must place.
        if (mode == GameMode::SandboxPuzzle && ItemType::FromHandle(action.handle) == ItemType::GoalStar)
        {
            return;
        }
        // From here until RemovalAnimationEnded arrives the item is still in the world but takes
        // no moves, turns or flips. ItemActionsForSelectedCompletion then takes it out.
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
        // A start is refused if a manipulation ended earlier in this drain or an item is still
        // gliding, as both use the one ghost state.
        if (ended || ghostAnimation.state == zq::GhostAnimationState::Running || object == nullptr)
        {
            return;
        }
        disableGameUI();
        zq::GameItemUtils::ManipulationStarted(*item, *object, state.touchState.bodyIndex,
                                               world.handleManager, world.physicsObjects);
        // The place where the item stands now is recorded as the one to return to if it is dropped
        // where it doesn't fit. takeItemFromToolbox records none, so a new item without a fitting
        // place goes back to the toolbox.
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
        // The angle comes from the touch state, not from the action, so the latest finger position
        // counts even if several turns are queued.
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
        // The flip itself is made over the following frames by updateFlippingAnimation.
        // Interaction is off until that reports the end, so no touch can reach the item half
        // turned.
        zq::FlippingAnimationUtils::Start(flippingAnimation, object->mirrorX, action.handle);
        GameServices::Get().setUserInteractionEnabled(false);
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
    // Cleared before the item is looked up, so that the controller leaves the removing state even
    // if the item no longer exists.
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

// Takes out the item with its partner and any ropes this leaves untied, and stocks the toolbox.
// Outside puzzle preparation the items are just marked invalid; in puzzle preparation their
// handles join the removed list and the world is rebuilt without them. The item must have a
// physics object.
void GameScreenController::removeItemFromWorld(GameItem& item)
{
    zq::GameState& state = State();
    WorldState& world = state.world;
    // Handle and index are kept by value, because removing the partner works on the same world and
    // the item reference is not relied on afterwards.
    const Handle handle = item.handle;
    const int index = item.physicsObjectIndex;
    const Handle related = zq::ToolboxUtils::RemoveRelatedItems(item, world, *currentToolbox);
    int collected[PhysicsObject::MaxAttachments] = {};
    int collectedCount = 0;
    PhysicsObject& object = world.physicsObjects.objects[index];
    // The object may have been marked invalid along with its partner; it is then not returned a
    // second time.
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
        // Room for one rope per attachment, the item itself and its partner, which is where the 2
        // in the array size comes from.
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
        // With starting pieces A, B, C, D and indices 1 and 3 to remove, 3 is mapped first and
        // gives D, then 1 gives B. The other way round, B would be gone when 3 is looked up, and
        // as only three pieces are left the answer would be -1.
        std::sort(indices, indices + count, [](int a, int b) { return a > b; });
        for (int i = 0; i < count; ++i)
        {
            const int start = physicsIndexSBCurrentToOriginal(indices[i]);
            if (start >= 0)
            {
                puzzleRemovedHandles.add(static_cast<Handle>(puzzleStartingHandles[start]));
            }
        }
        // Passing 0 spares no piece.
        UpdateSandboxToolboxLayout(0);
    }
    // The touch lets go of the object, whose index may mean another item after the rebuild.
    state.touchState.mode = TouchMode::Idle;
    state.touchState.object = -1;
}

void GameScreenController::ItemActionsNewSelection(const Action& action)
{
    if (action.type == ActionType::TakeFromToolbox)
    {
        // In puzzle preparation the toolbox stands for pieces of the construction, so the original
        // piece returns to its place; in other modes a new item is made.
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
    // The selection animation is skipped for an object that is already selected, as a second tap
    // would play it again.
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
    // Searched from the end, so of several pieces of one type the last removed comes back first.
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
        // No removed piece of this type exists, so the hold is given up and the world is left as
        // it is.
        holdingNewItem = false;
        return;
    }
    // A piece of a linked pair comes back with its partner.
    const Handle related = zq::LevelLayoutUtils::GetRelatedItem(puzzleStartingLayout, piece);
    // Both handles have to leave the list before the rebuild, which would otherwise restore half a
    // pair.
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
    // Set at the start and taken back if the item is refused below.
    holdingNewItem = true;
    if (mode == GameMode::SandboxEdit)
    {
        state.levelInfo.tested = 0;
    }
    if (touch.mode == TouchMode::TakingFromToolbox)
    {
        const int type = action.words[0].intValue;
        // Checked first, because the type is used as an index into the item counts.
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
        // The stock goes down only after the item has been made, so a refusal costs the player
        // nothing.
        zq::ToolboxUtils::RemoveItem(*currentToolbox, static_cast<ItemType::Enum>(type));
        activeItem = handle;
        // Start and target angle are equal, so the drag that follows begins without a turn.
        touch.startAngle = object.angle;
        touch.targetAngle = object.angle;
        touch.mode = TouchMode::DraggingItem;
        touch.object = object.index;
        // There is one manipulation animation, about to be restarted for the new item. The item it
        // was scaling would stay at a size in between, so it is set to full size with its
        // mirroring kept: -0.9 becomes -1.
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
        // The complete flag lets the sequence start once, even if the goal is reported again. In
        // the sandbox modes the action has no effect here.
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
        // The request is only noted, so the screen state does not change in the middle of a drain.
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
        // While the finger scrolls, the strip follows by the full value and nothing is carried on.
        if (state.touchState.mode == TouchMode::ScrollingToolbox)
        {
            currentToolbox->scroll += value;
            return;
        }
        // A fling of 10 moves the strip by 9.025, then by about 8.15, and so on. Once a step would
        // be 1 or less it is not applied and the fling ends.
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
    // Tells the rest of the drain that the item was let go.
    ended = true;
    const Handle handle = item.handle;
    PhysicsObject& object = world.physicsObjects.objects[item.physicsObjectIndex];
    // Stops the scaling at full size. The sign of mirrorX is kept, since it says which way the
    // item faces.
    if (manipulationAnimation.state != zq::ManipulationAnimationState::Idle)
    {
        object.mirrorX = std::copysign(1.0f, object.mirrorX);
        object.mirrorY = 1.0f;
    }
    // Outside a ghost the item fits where it is: it is settled, an undo snapshot is asked for and
    // the remembered place is forgotten. In a ghost none of this happens yet; dropAtGoodPlace does
    // it after the glide.
    if (ghostManipulation.inGhost == 0)
    {
        undoSnapshotNeeded = true;
        zq::GameItemUtils::ManipulationEnded(item, object, world);
        ghostManipulation = zq::GhostManipulationState();
    }
    else
    {
        // A glide in progress is cut short by putting its item at its destination, since the one
        // ghost animation is needed for the new glide.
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
        // The choice of target matters later: a y below 0 is how releaseHeldItems recognises an
        // item on its way out to the toolbox.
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
    // An add or removal is completed at once, without waiting for its animation. The flags are
    // cleared first, so that the controller is free even if the item is gone.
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
    // Read before the glide is stopped on the next line, as the running state is part of the test.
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
    // Fetched by handle again, because the revert works on the world and the old references may no
    // longer hold.
    if (GameItem* const reverted = ItemOf(world, handle))
    {
        zq::GameItemUtils::ManipulationEnded(*reverted, *ObjectOf(world, *reverted), world);
    }
    undoSnapshotNeeded = true;
    // If the last action was already the end of the manipulation, type 0 is queued in its place,
    // so the drop is not handled twice.
    queueItemAction(lastActionType == ActionType::ManipulationEnded ? 0 : ActionType::ManipulationEnded,
                    handle);
}

// An item with no place to go back to returns to the toolbox; touches wait for it.
void GameScreenController::sendBackToToolbox(Handle handle, int objectIndex)
{
    zq::TouchState& touch = State().touchState;
    // The action sets off the usual removal: ItemActionsForSelectedAddable starts the animation,
    // and its end takes the item out of the world.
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
    // While the glide goes on the item just follows it. A state other than Running after the
    // update means that it has arrived.
    if (ghostAnimation.state == zq::GhostAnimationState::Running)
    {
        if (object != nullptr)
        {
            zq::GameItemUtils::SetPos(*item, *object, ghostAnimation.current);
        }
        return;
    }
    ghostAnimation.state = zq::GhostAnimationState::Idle;
    // The item disappeared during the glide. The buttons hidden for the manipulation must come
    // back all the same.
    if (object == nullptr)
    {
        enableGameUI();
        return;
    }
    // The same test that chose the target in endManipulationForActiveItem, so an item that glided
    // to its last fitting place is dropped there and one that left the scene goes to the toolbox.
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
        // Also done in the frame that finishes the flip, so the object ends with the final scale
        // before the animation turns idle.
        object->mirrorX = flippingAnimation.currentScale;
    }
    if (flippingAnimation.state == zq::FlippingAnimationState::Finished)
    {
        flippingAnimation.state = zq::FlippingAnimationState::Idle;
        // Outside the object test, so touches are accepted again even if the item vanished during
        // the flip.
        GameServices::Get().setUserInteractionEnabled(true);
    }
}

/*
 * Advances a level through time in fixed steps and applies the actions that concern the simulated
 * world. In UpdateSimulation each step lets the items drive the bodies, steps Box2D, reads the
 * poses back, lets items react to them and hands the queue to the processor; the time left over
 * then blends the last two sets of poses into the render state. UpdatePaused refreshes a level
 * that stands still, and UpdatePhysics runs the bodies alone, without item logic.
 * ProcessSimulationAction carries out one queued action at a time.
 */
#include "world/GameScreen.h"

#include "world/GamePhysicsUtils.h"
#include "world/GoalStateUtils.h"
#include "world/base/ActionQueueUtils.h"
#include "world/items/GameItemCollectionUtils.h"
#include "world/items/GameItemUtils.h"
#include "world/items/WorldStateUtils.h"
#include "world/items/links/ApplyForcesUtils.h"
#include "world/items/links/Magnet.h"
#include "world/items/links/MagnetUtils.h"
#include "world/items/links/Scissors.h"
#include "world/items/links/ScissorsUtils.h"
#include "world/items/machines/PaperPlaneUtils.h"
#include "world/items/machines/RadioController.h"
#include "world/items/machines/RadioControllerUtils.h"
#include "world/items/machines/Seesaw.h"
#include "world/items/machines/SeesawUtils.h"
#include "world/items/machines/Slingshot.h"
#include "world/items/machines/SlingshotUtils.h"
#include "world/items/machines/Spring.h"
#include "world/items/machines/SpringUtils.h"
#include "world/items/machines/TrapdoorLever.h"
#include "world/items/machines/TrapdoorLeverUtils.h"
#include "world/items/machines/Truck.h"
#include "world/items/machines/TruckUtils.h"
#include "world/items/objects/Balloon.h"
#include "world/items/objects/BalloonUtils.h"
#include "world/items/objects/BoxingGlove.h"
#include "world/items/objects/BoxingGloveUtils.h"
#include "world/items/objects/Bumper.h"
#include "world/items/objects/BumperUtils.h"
#include "world/items/objects/Dart.h"
#include "world/items/objects/DartUtils.h"
#include "world/items/objects/GoalStar.h"
#include "world/items/objects/GoalStarUtils.h"
#include "world/items/objects/Helicopter.h"
#include "world/items/objects/HelicopterUtils.h"
#include "world/items/objects/PiggyBank.h"
#include "world/items/objects/PiggyBankUtils.h"

#include <box2d/box2d.h>

namespace zq
{

namespace
{

// Settling steps are 2.5 times finer than StepTime: a tenth of a second takes about 30 of them
// instead of 12.
const float SettlingStepTime = 1.0f / 300.0f;
const int VelocityIterations = 10;
const int PositionIterations = 10;

// The records of one item type as the array that its update walks.
template <typename T> T* RecordsOf(WorldState& world, ItemType::Enum type)
{
    // The cast holds only when T is the record stored under type. Nothing checks the pair, and a
    // mismatch would walk the array with the wrong stride.
    return reinterpret_cast<T*>(GameItemCollectionUtils::GetStartOfType(world.items, type));
}

int CountOf(const WorldState& world, ItemType::Enum type)
{
    return world.items.count[type];
}

GameItem* ItemOf(const WorldState& world, Handle handle)
{
    return static_cast<GameItem*>(world.handleManager.Get(handle));
}

// Item logic that drives the bodies, before the physics step.
void UpdateItemsBeforeStep(float dt, GameState& state, ActionQueue& queue)
{
    WorldState& world = state.world;
    PhysicsObjectCollection& objects = world.physicsObjects;
    HandleManager& handles = world.handleManager;
    BalloonUtils::Update(dt, RecordsOf<Balloon>(world, ItemType::Balloon), CountOf(world, ItemType::Balloon),
                         objects, handles, queue);
    BoxingGloveUtils::Update(dt, RecordsOf<BoxingGlove>(world, ItemType::BoxingGlove),
                             CountOf(world, ItemType::BoxingGlove), objects);
    RadioControllerUtils::Update(dt, RecordsOf<RadioController>(world, ItemType::RadioController),
                                 CountOf(world, ItemType::RadioController), objects, handles, queue);
    HelicopterUtils::Update(dt, RecordsOf<Helicopter>(world, ItemType::Helicopter),
                            CountOf(world, ItemType::Helicopter), objects, handles, queue);
    SlingshotUtils::Update(dt, RecordsOf<Slingshot>(world, ItemType::Slingshot),
                           CountOf(world, ItemType::Slingshot), state, queue);
    MagnetUtils::Update(dt, RecordsOf<Magnet>(world, ItemType::Magnet), CountOf(world, ItemType::Magnet),
                        handles, objects, queue);
    PaperPlaneUtils::Update(dt, RecordsOf<GameItem>(world, ItemType::PaperPlane),
                            CountOf(world, ItemType::PaperPlane), handles, objects, queue);
    SpringUtils::Update(dt, RecordsOf<Spring>(world, ItemType::Spring), CountOf(world, ItemType::Spring),
                        objects, queue);
    BumperUtils::Update(dt, RecordsOf<Bumper>(world, ItemType::Bumper), CountOf(world, ItemType::Bumper),
                        objects, queue);
    TrapdoorLeverUtils::Update(dt, RecordsOf<TrapdoorLever>(world, ItemType::TrapdoorLever),
                               CountOf(world, ItemType::TrapdoorLever), objects, handles, queue);
    SeesawUtils::Update(dt, RecordsOf<Seesaw>(world, ItemType::Seesaw), CountOf(world, ItemType::Seesaw),
                        objects, queue);
}

// Item logic that reacts to the new poses, after the physics step.
void UpdateItemsAfterStep(float dt, GameState& state, ActionQueue& queue)
{
    WorldState& world = state.world;
    ScissorsUtils::Update(dt, RecordsOf<Scissors>(world, ItemType::Scissors),
                          CountOf(world, ItemType::Scissors), world.handleManager, world.physicsObjects,
                          state.random, queue);
    GoalStarUtils::Update(dt, RecordsOf<GoalStar>(world, ItemType::GoalStar),
                          CountOf(world, ItemType::GoalStar), state.goalState, world.handleManager,
                          world.physicsObjects, queue, state.visualState);
}

} // namespace

// Items and bodies advance by this fixed amount whatever the frame rate; a frame of 1/60 s holds
// two steps.
const float GameScreen::StepTime = 1.0f / 120.0f;

// Running and edited levels

float GameScreen::UpdateSimulation(float accumulator, GameState& state, WorldState& render,
                                   WorldState& previous, ActionQueue& queue, ActionProcessor* processor)
{
    WorldState& world = state.world;
    // Nothing under the loop may replace the physics world, so it is read once.
    b2World* const physics = world.physicsWorld;
    // Stays 1 until just before the return; an early return added in between would have to reset
    // it.
    world.physicsObjects.inUpdate = 1;
    int steps = 0;
    while (accumulator >= StepTime)
    {
        // Only the poses before the last step are read, so the earlier steps of a frame copy nothing;
        // the test is the loop's own, on the same value.
        if (accumulator - StepTime < StepTime)
        {
            // With 0.02 s to spend, the first pass would leave 0.0117 s and copies nothing, the
            // second leaves 0.0033 s and copies.
            WorldStateUtils::CopyPhysicsObjects(previous, world);
        }
        UpdateItemsBeforeStep(StepTime, state, queue);
        if (physics != nullptr)
        {
            physics->Step(StepTime, VelocityIterations, PositionIterations);
            // The world is created with automatic clearing off; without this call forces would add
            // up from step to step.
            physics->ClearForces();
        }
        accumulator -= StepTime;
        ++steps;
        // Has to follow the step and precede the item updates below, which would otherwise react
        // to poses one step old.
        GamePhysicsUtils::GetStateFromPhysics(world);
        UpdateItemsAfterStep(StepTime, state, queue);
        if (processor != nullptr)
        {
            // Box2D forbids creating or destroying bodies while Step runs, so work queued during a
            // step waits until here. Without a processor nothing in this method empties the queue.
            processor->processActions(queue);
        }
    }

    // The timers run on simulated time: the remainder carried to the next frame is counted then.
    const float simulated = static_cast<float>(steps) * StepTime;
    PiggyBankUtils::Update(simulated, RecordsOf<PiggyBank>(world, ItemType::PiggyBank),
                           CountOf(world, ItemType::PiggyBank), world.physicsObjects);
    DartUtils::UpdateSetUpMode(simulated, RecordsOf<Dart>(world, ItemType::Dart),
                               CountOf(world, ItemType::Dart), state.random);
    if (!state.goalState.complete)
    {
        GoalStateUtils::Update(simulated, state.goalState, state.levelInfo, world);
        if (GoalStateUtils::IsGoalComplete(state.goalState, state.levelInfo, world))
        {
            // The processor has had its last turn in this call, so this action waits for the next
            // step or for the caller.
            ActionQueueUtils::Add(queue, Action(ActionType::GoalComplete));
        }
    }

    // Comes before the blend, because LerpState writes only the poses of moving objects;
    // everything else in render is taken from this copy.
    WorldStateUtils::CopyInUse(render, world);
    // 0.02 s handed in leaves 0.0033 s after two steps, so t is 0.4. When no step ran, previous
    // has to hold the poses of an earlier call still, so the caller must pass the same state every
    // frame.
    GamePhysicsUtils::LerpState(render, previous, world, accumulator / StepTime);
    world.physicsObjects.inUpdate = 0;
    return accumulator;
}

void GameScreen::UpdatePaused(float dt, GameState& state)
{
    WorldState& world = state.world;
    if (world.physicsWorld != nullptr)
    {
        // A step of zero length moves nothing but lets Box2D refresh its contacts, so that
        // questions such as IsFloorCollidingWith have current answers.
        world.physicsWorld->Step(0.0f, 1, 1);
    }
    // The set-up updates are given neither the physics objects nor the action queue, only their
    // own records and, for two of them, the random state.
    SlingshotUtils::UpdateSetUpMode(dt, RecordsOf<Slingshot>(world, ItemType::Slingshot),
                                    CountOf(world, ItemType::Slingshot));
    ScissorsUtils::UpdateSetUpMode(dt, RecordsOf<Scissors>(world, ItemType::Scissors),
                                   CountOf(world, ItemType::Scissors), state.random);
    DartUtils::UpdateSetUpMode(dt, RecordsOf<Dart>(world, ItemType::Dart), CountOf(world, ItemType::Dart),
                               state.random);
}

void GameScreen::UpdatePhysics(float time, GameState& state)
{
    b2World* const physics = state.world.physicsWorld;
    if (physics == nullptr)
    {
        return;
    }
    // 0.05 s gives about 15 steps. A rest shorter than one step is dropped, because time is a copy
    // and nothing is returned.
    while (time >= SettlingStepTime)
    {
        physics->Step(SettlingStepTime, VelocityIterations, PositionIterations);
        physics->ClearForces();
        time -= SettlingStepTime;
    }
    GamePhysicsUtils::GetStateFromPhysics(state.world);
}

void GameScreen::UpdateAnimations(float dt, WorldState& world, VisualWorldState& visual)
{
    GoalStarUtils::UpdateStars(dt, visual, RecordsOf<GoalStar>(world, ItemType::GoalStar),
                               CountOf(world, ItemType::GoalStar));
    RadioControllerUtils::UpdateAnimation(dt, RecordsOf<RadioController>(world, ItemType::RadioController),
                                          CountOf(world, ItemType::RadioController));
    TruckUtils::UpdateAnimation(dt, RecordsOf<Truck>(world, ItemType::Truck), CountOf(world, ItemType::Truck),
                                world);
}

// Actions on the simulated world

bool GameScreen::ProcessSimulationAction(const Action& action, GameState& state, SoundPlayer& sounds,
                                         ActionQueue& queue)
{
    WorldState& world = state.world;
    // True means the type is handled here, even when the handle no longer finds its item; false
    // leaves the action to the caller. Each type has its own layout of words, and whoever queues
    // an action must fill the same slots as int or float.
    switch (action.type)
    {
    case ActionType::RemoveItem:
        // An earlier action may have removed the item already, so a handle without an item is
        // ignored.
        if (GameItem* item = ItemOf(world, action.handle))
        {
            WorldStateUtils::InvalidateItem(*item, world);
        }
        return true;
    case ActionType::BreakItem:
        if (GameItem* item = ItemOf(world, action.handle))
        {
            // The index is used unchecked, so only an item with a physics object may be broken.
            // Break also receives the queue and can add actions while the caller is still working
            // through it.
            GameItemUtils::Break(*item, world.physicsObjects.objects[item->physicsObjectIndex],
                                 Vec2{action.words[0].floatValue, action.words[1].floatValue}, queue);
        }
        return true;
    case ActionType::PlaySound:
        sounds.PlaySound(action.words[0].intValue, action.words[1].floatValue, action.position);
        return true;
    case ActionType::AttachSharpObject:
        GameItemUtils::AttachSharpObject(
            action.handle, action.words[0].intValue, static_cast<Handle>(action.words[1].intValue),
            action.words[2].intValue, action.position, action.words[3].floatValue, world.handleManager,
            world.physicsObjects, queue);
        return true;
    case ActionType::PushItem:
        // Words 0 and 1 form a vector, as for BreakItem; the integer passed ahead of it is word 2.
        ApplyForcesUtils::ForceToItem(action.handle, action.words[2].intValue,
                                      Vec2{action.words[0].floatValue, action.words[1].floatValue},
                                      action.position, world.handleManager, world.physicsObjects);
        return true;
    case ActionType::PushInRadius:
        ApplyForcesUtils::ForceToRadius(action.position, action.words[0].floatValue,
                                        action.words[1].floatValue, world.handleManager, world.physicsObjects,
                                        world.physicsWorld);
        return true;
    default:
        return false;
    }
}

} // namespace zq

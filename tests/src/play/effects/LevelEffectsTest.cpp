/*
 * Plays an overfull level for ten seconds through the same steps as a game frame, and checks that
 * the counts of markers and sparkles stop at their limits. The set-up world supplies the state,
 * but its physics is exchanged for simulation physics before any item is added. Each frame then
 * runs the simulation, the animations, the effects and the removal of items, in that order.
 */
#include "src/play/SetUpWorld.h"

#include "play/effects/LevelCompletedEffectUtils.h"
#include "play/effects/VisualWorldStateUtils.h"
#include "world/ActionProcessor.h"
#include "world/GamePhysicsUtils.h"
#include "world/GameScreen.h"
#include "world/items/GameItemCollectionUtils.h"
#include "world/items/WorldStateUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"

#include <gtest/gtest.h>

#include <memory>

namespace zq
{
namespace
{

class DropActions : public ActionProcessor
{
public:
    // Emptying the queue takes the place of handling the actions, so they cannot pile up over the
    // 600 frames.
    void processActions(ActionQueue& queue) override { queue.count = 0; }
};

// A shared level may hold more than the game's own levels ever do: five stars, each with a ball
// resting on it, and a goal of twelve items. Every table stays within its bounds.
TEST(LevelEffects, LevelBeyondTheTablesRunsWithinThem)
{
    SetUpWorld level;
    GameState& state = *level.state;
    // Has to happen before the items are added, because their bodies belong to the physics world
    // they are created in. The destructor of SetUpWorld later destroys the new one.
    GamePhysicsUtils::DestroyWorld(state.world);
    GamePhysicsUtils::CreateWorld(state, level.queue, PhysicsMode::Simulation);
    WorldState& world = state.world;
    auto add = [&world](ItemType::Enum type, const Vec2& position) -> PhysicsObject&
    {
        GameItem* item = WorldStateUtils::AddNewItem(world, type, position, 0.0f, false);
        PhysicsObject& object = world.physicsObjects.objects[item->physicsObjectIndex];
        PhysicsObjectUtils::CreatePhysics(object, *world.physicsWorld, world.handleManager,
                                          PhysicsMode::Simulation);
        return object;
    };
    for (int i = 0; i < 5; ++i)
    {
        // The stars stand at x = 0.4, 1.0, 1.6, 2.2 and 2.8. Each ball shares its star's position,
        // so they overlap from the start.
        const Vec2 position = {0.4f + 0.6f * static_cast<float>(i), 1.0f};
        add(ItemType::GoalStar, position);
        add(ItemType::TennisBall, position);
    }
    Goal& goal = state.levelInfo.goal;
    goal.type = Goal::TypeTouchItem;
    goal.itemCount = 12;
    // Fills just the MaxItems slots that exist, while itemCount goes on claiming twelve; the code
    // under test has to apply the limit itself.
    for (int i = 0; i < Goal::MaxItems; ++i)
    {
        goal.items[i] = add(ItemType::MediumBox, {0.3f + 0.3f * static_cast<float>(i), 0.3f}).handle;
    }
    goal.width = 1.7f;
    goal.height = 1.0f;

    VisualWorldState& visual = state.visualState;
    VisualWorldStateUtils::SetGoalMarkers(visual, goal, world);
    EXPECT_EQ(visual.itemMarkerCount, Goal::MaxItems);
    EXPECT_EQ(visual.markerCount, VisualWorldState::MaxMarkers);
    // Again more than the markers there are, so that UpdateGoals must not trust this number
    // either.
    visual.shownCount = 12;

    auto render = std::make_unique<WorldState>();
    auto previous = std::make_unique<WorldState>();
    DropActions processor;
    GameResources resources;
    AudioSystem audio;
    LevelCompletedEffectUtils::Start(visual.levelCompletedEffect, 3, {1.7f, 1.0f});
    float remainder = 0.0f;
    // Ten seconds: enough for every marker's strokes.
    for (int frame = 0; frame < 600; ++frame)
    {
        const float dt = 1.0f / 60.0f;
        // The time a frame leaves unsimulated is carried into the next. The simulation runs at 0.8
        // of the animations' pace: 600 frames are 10 s for the effects and 8 s for the physics.
        remainder = GameScreen::UpdateSimulation(0.8f * dt + remainder, state, *render, *previous,
                                                 level.queue, &processor);
        GameScreen::UpdateAnimations(dt, world, visual);
        VisualWorldStateUtils::UpdateSparkles(dt, visual, resources);
        VisualWorldStateUtils::UpdateGoals(dt, visual, goal, world);
        LevelCompletedEffectUtils::Update(dt, visual.levelCompletedEffect, visual, 3, resources, audio);
        // Done after the effects have been updated, so that they still find the frame's items in
        // place.
        WorldStateUtils::RemoveInvalidItems(world);
        level.queue.count = 0;
    }
    EXPECT_EQ(state.goalState.starsCollected, 5);
    EXPECT_EQ(visual.sparkleEffectCount, VisualWorldState::MaxSparkleEffects);
    EXPECT_EQ(visual.sparkleQuadCount, VisualWorldState::MaxSparkleQuads);
    EXPECT_EQ(visual.confettiQuadCount, 250);
    // Frame 4 is the last stroke, so the drawing has got as far as marker 9.
    EXPECT_EQ(visual.markers[9].frame, 4);
}

} // namespace
} // namespace zq

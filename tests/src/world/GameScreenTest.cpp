/*
 * Feeds frame times to GameScreen and checks how many fixed steps of 1/120 s they buy, what
 * remains, and which poses, timers and actions come out. SimulationWorld holds the live state, the
 * world before the last step, the world to draw and the action queue, and passes them all to
 * UpdateSimulation. The returned remainder must be added to the next frame's time by the caller.
 * RecordingProcessor takes the queued actions during an update, applies them through
 * ProcessSimulationAction and empties the queue; with a null processor, the test deals with the
 * queue itself.
 */
#include "src/world/items/PhysicsTestWorld.h"

#include "world/ActionProcessor.h"
#include "world/GamePhysicsUtils.h"
#include "world/GameScreen.h"
#include "world/GameState.h"
#include "world/SoundPlayer.h"
#include "world/base/ActionQueueUtils.h"
#include "world/items/ItemActionUtils.h"
#include "world/items/WorldStateUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/items/objects/PiggyBank.h"
#include "world/records/AudioId.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zq
{
namespace
{

// Remembers the sounds that the world asked for.
class RecordingSounds : public SoundPlayer
{
public:
    struct Sound
    {
        int id;
        float volume;
        Vec2 position;
    };

    void PlaySound(int soundId, float volume, const Vec2& position) override
    {
        played.push_back({soundId, volume, position});
    }

    std::vector<Sound> played;
};

// Carries out the world's actions as the controller does and remembers what it was handed.
class RecordingProcessor : public ActionProcessor
{
public:
    explicit RecordingProcessor(GameState& gameState) : state(gameState) {}

    void processActions(ActionQueue& queue) override
    {
        // Counted per call and not per action, so the tests can read it as the number of steps
        // taken.
        ++calls;
        // The count is read again on each pass, because ProcessSimulationAction receives the same
        // queue and an action it appends is then handled in this call too.
        for (int i = 0; i < queue.count; ++i)
        {
            types.push_back(queue.actions[i].type);
            GameScreen::ProcessSimulationAction(queue.actions[i], state, sounds, queue);
        }
        queue.count = 0;
    }

    // Held by reference, so the game state has to outlive the processor; the tests declare their
    // SimulationWorld first.
    GameState& state;
    RecordingSounds sounds;
    int calls = 0;
    std::vector<int> types;
};

// A game state on the heap with a simulation world and items added with their bodies.
class SimulationWorld
{
public:
    SimulationWorld()
        : state(std::make_unique<GameState>()), render(std::make_unique<WorldState>()),
          previous(std::make_unique<WorldState>())
    {
        // Item templates are set up before the world and before any item is added.
        PhysicsTestWorld::InitializeTemplates();
        GamePhysicsUtils::CreateWorld(*state, queue, PhysicsMode::Simulation);
    }
    // Runs before the members are released, so the world is taken down while the state that holds
    // it is still there.
    ~SimulationWorld() { GamePhysicsUtils::DestroyWorld(state->world); }

    PhysicsObject& Add(ItemType::Enum type, const Vec2& position)
    {
        GameItem* item = WorldStateUtils::AddNewItem(state->world, type, position, 0.0f, false);
        // The fatal ASSERT macros of GoogleTest work only in functions that return void, so this
        // one uses EXPECT.
        EXPECT_NE(item, nullptr);
        // The item and its physics object are separate records joined by this index. The bodies
        // are built from the object in a second step.
        PhysicsObject& object = state->world.physicsObjects.objects[item->physicsObjectIndex];
        PhysicsObjectUtils::CreatePhysics(object, *state->world.physicsWorld, state->world.handleManager,
                                          PhysicsMode::Simulation);
        return object;
    }

    float Update(float accumulator, ActionProcessor* processor)
    {
        return GameScreen::UpdateSimulation(accumulator, *state, *render, *previous, queue, processor);
    }

    std::unique_ptr<GameState> state;
    std::unique_ptr<WorldState> render;
    std::unique_ptr<WorldState> previous;
    ActionQueue queue;
};

// A goal that one item meets at once: it stays below a height far above the room.
void SetReachedGoal(GameState& state, const PhysicsObject& item)
{
    state.levelInfo.goal.type = 8;
    state.levelInfo.goal.itemCount = 1;
    // The goal refers to its item by handle, not by index.
    state.levelInfo.goal.items[0] = item.handle;
    state.levelInfo.goal.height = 100.0f;
}

TEST(GameScreen, AccumulatorOfTwoStepsAndABitLeavesTheDrawnWorldBetweenTheLastTwoPoses)
{
    SimulationWorld test;
    const PhysicsObject& ball = test.Add(ItemType::TennisBall, {1.0f, 2.0f});
    RecordingProcessor processor(*test.state);

    // 0.02 s holds two steps of 1/120 s and leaves 1/300 s, which is 0.4 of a step; the drawn pose
    // must therefore lie 0.4 of the way from the older pose to the newer.
    const float left = test.Update(0.02f, &processor);

    EXPECT_EQ(processor.calls, 2);
    EXPECT_NEAR(left, 1.0f / 300.0f, 1e-5f);
    const PhysicsObject& before = test.previous->physicsObjects.objects[ball.index];
    const PhysicsObject& drawn = test.render->physicsObjects.objects[ball.index];
    // Also keeps the division below from having a zero divisor.
    ASSERT_LT(ball.position.y, before.position.y) << "the ball falls during the second step";
    const float t = (drawn.position.y - before.position.y) / (ball.position.y - before.position.y);
    EXPECT_NEAR(t, 0.4f, 1e-3f);
    EXPECT_EQ(test.state->world.physicsObjects.inUpdate, 0);
}

TEST(GameScreen, AccumulatorBelowOneStepStillChecksTheGoalAndInterpolates)
{
    SimulationWorld test;
    const PhysicsObject& ball = test.Add(ItemType::TennisBall, {1.0f, 2.0f});
    SetReachedGoal(*test.state, ball);
    RecordingProcessor processor(*test.state);
    test.Update(1.0f / 60.0f, &processor);
    ASSERT_EQ(processor.calls, 2);
    // Both poses are copied by value, because the next update could change the records they come
    // from.
    const Vec2 current = ball.position;
    const Vec2 before = test.previous->physicsObjects.objects[ball.index].position;
    // Drops anything the first update left behind, so the single action found below belongs to the
    // second one.
    test.queue.count = 0;

    // A quarter of a step is too short to simulate: the time comes back unspent, the processor is
    // not called and the ball stays put. The drawn pose still moves to 0.25 between the two poses
    // kept from the first update.
    const float left = test.Update(0.25f / 120.0f, &processor);

    EXPECT_FLOAT_EQ(left, 0.25f / 120.0f);
    EXPECT_EQ(processor.calls, 2);
    EXPECT_EQ(ball.position.y, current.y);
    EXPECT_NEAR(test.render->physicsObjects.objects[ball.index].position.y,
                before.y + 0.25f * (current.y - before.y), 1e-6f);
    ASSERT_EQ(test.queue.count, 1);
    EXPECT_EQ(test.queue.actions[0].type, ActionType::GoalComplete);
}

// At 60 frames a second the controller feeds 1/75 s a frame: the carried remainder must not be
// counted once in the frame that carries it and again in the frame that consumes it.
TEST(GameScreen, FrameTimersCountTheTimeTheStepsConsumed)
{
    SimulationWorld test;
    PhysicsObject& piggyBank = test.Add(ItemType::PiggyBank, {1.0f, 2.0f});
    // Set by hand so that the time since breaking runs without an actual break.
    piggyBank.stateFlags |= PhysicsObject::StateBroken;
    const int frames = 12;

    float left = 0.0f;
    for (int frame = 0; frame < frames; ++frame)
    {
        left = test.Update(left + 1.0f / 75.0f, nullptr);
    }

    const auto* record = static_cast<const PiggyBank*>(test.state->world.handleManager.Get(piggyBank.handle));
    // Twelve frames add up to 0.16 s, or 19.2 steps. The timer must show the 19 steps taken, about
    // 0.1583 s, and not the 0.0017 s still carried.
    EXPECT_NEAR(record->timeSinceBreaking, frames / 75.0f - left, 1e-5f);
}

TEST(GameScreen, CompletedGoalQueuesNoFurtherGoalAction)
{
    SimulationWorld test;
    SetReachedGoal(*test.state, test.Add(ItemType::TennisBall, {1.0f, 2.0f}));
    // The goal's condition holds, and the previous tests show that a part of a step is enough to
    // queue its action. This flag alone must prevent it.
    test.state->goalState.complete = 1;

    test.Update(0.5f / 120.0f, nullptr);

    EXPECT_EQ(test.queue.count, 0);
}

TEST(GameScreen, PausedUpdateFindsContactsWithoutMovingAnything)
{
    SimulationWorld test;
    const PhysicsObject& ball = test.Add(ItemType::TennisBall, {1.0f, 2.0f});
    // Its centre is only 2 cm above the ball's, so the two overlap from the start and a contact
    // can be found without motion.
    const PhysicsObject& box = test.Add(ItemType::SmallBox, {1.0f, 2.02f});

    GameScreen::UpdatePaused(1.0f / 60.0f, *test.state);

    EXPECT_EQ(ball.bodies[0]->GetPosition().y, 2.0f);
    // A real step would have added gravity to this velocity.
    EXPECT_EQ(box.bodies[0]->GetLinearVelocity().y, 0.0f);
    EXPECT_TRUE(PhysicsObjectUtils::IsColliding(ball));
}

TEST(GameScreen, SettlingRunMovesThePhysicsAloneAndCapturesThePoses)
{
    SimulationWorld test;
    const PhysicsObject& ball = test.Add(ItemType::TennisBall, {1.0f, 2.0f});

    // Takes neither a queue nor a processor, so no actions can be handled along the way.
    GameScreen::UpdatePhysics(0.1f, *test.state);

    // Free fall for 30 steps of 1/300 s; what is left below one step is dropped.
    EXPECT_NEAR(ball.position.y, 2.0f - 0.5f * 9.8f * 0.1f * 0.1f, 0.01f);
    EXPECT_EQ(ball.position.y, ball.bodies[0]->GetPosition().y);
    EXPECT_EQ(test.queue.count, 0);
}

TEST(GameScreen, SimulationActionsActOnLiveItemsAndIgnoreStaleHandles)
{
    SimulationWorld test;
    PhysicsObject& ball = test.Add(ItemType::TennisBall, {1.0f, 2.0f});
    // Copied, because it is used after the ball's record has been removed.
    const Handle handle = ball.handle;
    RecordingSounds sounds;

    Action push(ActionType::PushItem, handle);
    push.position = ball.position;
    push.words[0].floatValue = 50.0f;
    push.words[1].floatValue = 0.0f;
    push.words[2].intValue = 0;
    EXPECT_TRUE(GameScreen::ProcessSimulationAction(push, *test.state, sounds, test.queue));
    // Box2D turns an applied force into velocity during a step, so the velocity is read after one.
    test.state->world.physicsWorld->Step(GameScreen::StepTime, 10, 10);
    EXPECT_GT(ball.bodies[0]->GetLinearVelocity().x, 0.0f);

    EXPECT_TRUE(GameScreen::ProcessSimulationAction(Action(ActionType::RemoveItem, handle), *test.state,
                                                    sounds, test.queue));
    // Removing an item only clears its valid flag. The record stays readable until
    // RemoveInvalidItems drops it, and from then on the handle is stale.
    EXPECT_FALSE(ball.flags & PhysicsObject::FlagValid);
    WorldStateUtils::RemoveInvalidItems(test.state->world);
    ASSERT_EQ(test.state->world.physicsObjects.count, 0);
    // A stale handle still counts as handled, hence true, but it must change no item, queue no
    // action and play no sound.
    for (const ActionType::Enum type : {ActionType::RemoveItem, ActionType::BreakItem})
    {
        EXPECT_TRUE(
            GameScreen::ProcessSimulationAction(Action(type, handle), *test.state, sounds, test.queue));
    }
    EXPECT_EQ(test.state->world.physicsObjects.count, 0);
    EXPECT_EQ(test.queue.count, 0);
    // False tells the caller that this type of action is not dealt with here.
    EXPECT_FALSE(GameScreen::ProcessSimulationAction(Action(ActionType::MoveItem, handle), *test.state,
                                                     sounds, test.queue));
    EXPECT_TRUE(sounds.played.empty());
}

TEST(GameScreen, SoundActionsGoToTheSoundPlayerAsQueued)
{
    SimulationWorld test;
    RecordingSounds sounds;
    ItemActionUtils::QueueSound(test.queue, 0, {1.5f, -0.5f}, AudioId::BalloonPop, 0.25f);

    EXPECT_TRUE(GameScreen::ProcessSimulationAction(test.queue.actions[0], *test.state, sounds, test.queue));

    ASSERT_EQ(sounds.played.size(), 1u);
    EXPECT_EQ(sounds.played[0].id, AudioId::BalloonPop);
    EXPECT_FLOAT_EQ(sounds.played[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(sounds.played[0].position.x, 1.5f);
    EXPECT_FLOAT_EQ(sounds.played[0].position.y, -0.5f);
}

// A heap of balls and boxes falling onto each other, run twice from scratch.
TEST(GameScreen, SameWorldSimulatesToTheSamePoses)
{
    std::vector<Vec2> results[2];
    for (std::vector<Vec2>& poses : results)
    {
        // Built anew in each pass and destroyed at its end, so nothing carries over from the first
        // run to the second.
        SimulationWorld test;
        test.Add(ItemType::Shelf, {1.5f, 0.5f});
        for (int i = 0; i < 12; ++i)
        {
            // Odd numbers are boxes and even ones balls. Number 7, for example, is a box at x =
            // 1.2 + 0.05 * 2 = 1.3 and y = 0.8 + 1.05 = 1.85.
            test.Add(i % 2 ? ItemType::SmallBox : ItemType::TennisBall,
                     {1.2f + 0.05f * static_cast<float>(i % 5), 0.8f + 0.15f * static_cast<float>(i)});
        }
        float accumulator = 0.0f;
        for (int frame = 0; frame < 180; ++frame)
        {
            accumulator = test.Update(accumulator + 1.0f / 60.0f, nullptr);
            // No processor empties the queue here, so it is cleared by hand before it can grow
            // over the 180 frames.
            test.queue.count = 0;
        }
        for (int i = 0; i < test.state->world.physicsObjects.count; ++i)
        {
            const PhysicsObject& object = test.state->world.physicsObjects.objects[i];
            poses.push_back(object.position);
            // The angle travels in the x of a second entry, so each object adds two: entry 4 is
            // the position of object 2 and entry 5 its angle.
            poses.push_back(Vec2{object.angle, 0.0f});
        }
    }
    ASSERT_EQ(results[0].size(), results[1].size());
    for (size_t i = 0; i < results[0].size(); ++i)
    {
        // Compared exactly and without a tolerance, since even the smallest difference would mean
        // that the run cannot be repeated.
        EXPECT_EQ(results[0][i].x, results[1][i].x) << i;
        EXPECT_EQ(results[0][i].y, results[1][i].y) << i;
    }
}

} // namespace
} // namespace zq

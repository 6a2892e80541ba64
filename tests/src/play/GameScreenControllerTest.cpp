/*
 * Plays levels through the game screen controller and checks item limits, undo, puzzle
 * preparation, the simulation, completion, level start and the toolbox. A test fills a LevelPlay
 * with items, starts it in a mode, feeds it actions, touches or button releases and advances it by
 * frames. The outcome is read from the world, the screen state, the undo queue, the calls the
 * delegate recorded and the counted sound requests. Items placed before Start belong to the first
 * undo snapshot, which later undo and restart checks rely on.
 */
#include "src/play/LevelPlay.h"
#include "src/play/SetUpWorld.h"

#include "engine/core/io/AppDataFixture.h"

#include "play/input/TouchUtils.h"
#include "play/resources/SoundSystemUtils.h"
#include "play/toolbox/ToolboxUtils.h"
#include "shell/GameParams.h"
#include "world/base/Action.h"
#include "world/items/GameItemUtils.h"
#include "world/progress/LocationInfoUtils.h"

#include <box2d/b2_body.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

namespace zq
{
namespace
{

const float Frame = 1.0f / 60.0f;

Action ActionFor(ActionType::Enum type, Handle handle = 0)
{
    return Action(type, handle);
}

Action TakeOut(ItemType::Enum type)
{
    Action action(ActionType::TakeFromToolbox);
    // The item type travels in the action's first word.
    action.words[0].intValue = type;
    return action;
}

struct Pose
{
    float x;
    float y;
    float angle;
};

// The values are copied in index order, so lists taken at different moments can be compared entry
// by entry after the world has moved on.
std::vector<Pose> PosesOf(const WorldState& world)
{
    std::vector<Pose> poses;
    for (int i = 0; i < world.physicsObjects.count; ++i)
    {
        const PhysicsObject& object = world.physicsObjects.objects[i];
        poses.push_back({object.position.x, object.position.y, object.angle});
    }
    return poses;
}

// A level played through the controller from a data directory of its own.
class Controller : public test::AppDataFixture
{
protected:
    void SetUp() override
    {
        AppDataFixture::SetUp();
        // The counts are not tied to a level, so requests from an earlier test would otherwise be
        // counted here.
        SoundSystemUtils::ResetRequestCounts();
    }

    // Names the new own level "mine" in the location's list, with the sandbox folder the game makes at
    // start-up.
    void NameOwnLevel(LevelPlay& level) const
    {
        std::filesystem::create_directories(path("Sandbox"));
        ASSERT_TRUE(LocationInfoUtils::AddLevel(level.state->location, "mine"));
        // The index is that of the last entry in the list, where the new name is expected.
        level.state->levelInfo.levelIndex = LocationInfoUtils::GetLevelCount(level.state->location) - 1;
    }

    // The files in the data directory's sandbox folder whose names end so.
    int SandboxFiles(const std::string& ending) const
    {
        int count = 0;
        const std::filesystem::path folder = path("Sandbox");
        // Iterating over a missing folder would throw; here it simply holds no files.
        if (!std::filesystem::is_directory(folder))
        {
            return 0;
        }
        for (const auto& entry : std::filesystem::directory_iterator(folder))
        {
            const std::string name = entry.path().filename().string();
            // The condition adds 0 or 1. Its size check comes first, since the subtraction would
            // wrap around for a name shorter than the ending.
            count += name.size() >= ending.size() &&
                     name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
        }
        return count;
    }

    // Asks for one item of the type the way the set-up handler does when a finger pulls it from the tray.
    void PullFromToolbox(ItemType::Enum type)
    {
        TouchState& touch = play.state->touchState;
        // The mode is set beforehand so that both outcomes show: it becomes DraggingItem when the
        // item is added and Idle when it is refused.
        touch.mode = TouchMode::TakingFromToolbox;
        touch.objectStart = Vec2{1.5f, 1.0f};
        play.Process(TakeOut(type));
    }

    // The item's set-up is changed the way a drop changes it, with the snapshot the drop asks for.
    void MoveAndSnapshot(PhysicsObject& object, const Vec2& to)
    {
        GameItemUtils::SetPos(*static_cast<GameItem*>(play.state->world.handleManager.Get(object.handle)),
                              object, to);
        // The snapshot is asked for only after the move, so that it holds the new position.
        play.Process(ActionFor(ActionType::UndoSnapshotNeeded));
        play.Frames(1);
    }

    LevelPlay play;
};

// ---- Item limits

TEST_F(Controller, AddsUpTo126PhysicsObjectsCountingTheItemsThatNeedTwo)
{
    struct Case
    {
        ItemType::Enum type;
        bool added;
    };
    // The ball needs one physics object and the other three need two: 125 + 1 reaches the limit of
    // 126, while 125 + 2 would pass it.
    for (const Case& c : {Case{ItemType::BilliardsBall, true}, Case{ItemType::Truck, false},
                          Case{ItemType::Trapdoor, false}, Case{ItemType::Helicopter, false}})
    {
        // A new level per case brings the count back to 125, whatever the case before it added.
        LevelPlay level;
        level.NewLevel();
        // With the room's bound and the return area the controller adds, 125 objects.
        const ItemType::Enum fill[] = {ItemType::TennisBall, ItemType::BowlingBall, ItemType::SoccerBall,
                                       ItemType::SmallBox};
        // Four types take turns, so none has more than 31 of the 123 items and the limit of 32 per
        // type stays out of play.
        for (int i = 0; i < 123; ++i)
        {
            level.Add(fill[i % 4], Vec2{0.2f + 0.02f * static_cast<float>(i), 1.0f});
        }
        level.Start(GameMode::SharedLevel);
        ASSERT_EQ(level.ObjectCount(), 125);
        // Reset after the start, so that only requests caused by taking the item out are counted.
        SoundSystemUtils::ResetRequestCounts();
        TouchState& touch = level.state->touchState;
        touch.mode = TouchMode::TakingFromToolbox;
        touch.objectStart = Vec2{1.5f, 1.0f};
        level.Process(TakeOut(c.type));
        EXPECT_EQ(level.ObjectCount(), c.added ? 126 : 125) << c.type;
        EXPECT_EQ(touch.mode, c.added ? TouchMode::DraggingItem : TouchMode::Idle) << c.type;
        EXPECT_EQ(SoundSystemUtils::GetRequestCount(5), c.added ? 1 : 0) << c.type;
        EXPECT_EQ(level.controller->isAddingOrRemovingItems(), c.added) << c.type;
    }
}

TEST_F(Controller, AddsThe32ndItemOfATypeAndRefusesThe33rdSilently)
{
    play.NewLevel();
    // One item short of the limit, so the first pull brings the 32nd and the second is refused.
    for (int i = 0; i < 31; ++i)
    {
        play.Add(ItemType::TennisBall, Vec2{0.2f + 0.05f * static_cast<float>(i), 1.0f});
    }
    play.Start(GameMode::SharedLevel);
    PullFromToolbox(ItemType::TennisBall);
    EXPECT_EQ(play.state->world.items.count[ItemType::TennisBall], 32);
    EXPECT_EQ(play.state->touchState.mode, TouchMode::DraggingItem);
    // The drag is ended and twenty frames pass, so that the next pull meets an idle controller.
    // Otherwise the checks after it could see leftovers of this one.
    play.Process(ActionFor(ActionType::ManipulationEnded, play.Object(play.state->touchState.object).handle));
    play.Frames(20);

    SoundSystemUtils::ResetRequestCounts();
    play.delegate.calls.clear();
    PullFromToolbox(ItemType::TennisBall);
    EXPECT_EQ(play.state->world.items.count[ItemType::TennisBall], 32);
    EXPECT_EQ(play.state->touchState.mode, TouchMode::Idle);
    EXPECT_EQ(play.state->touchState.object, -1);
    EXPECT_EQ(SoundSystemUtils::GetRequestCount(5), 0) << "no sound";
    EXPECT_TRUE(play.delegate.calls.empty()) << "no delegate call";
    EXPECT_FALSE(play.controller->isAddingOrRemovingItems());
}

// ---- Undo and redo

TEST_F(Controller, UndoAndRedoOnlyInTheSetUpAndWithinTheSnapshots)
{
    play.NewLevel();
    PhysicsObject& box = play.Add(ItemType::MediumBox, Vec2{1.0f, 1.0f});
    const int boxIndex = box.index;
    play.Start(GameMode::SharedLevel);
    EXPECT_FALSE(play.controller->isActionEnabled(GameScreenAction::Undo)) << "at the first snapshot";
    EXPECT_FALSE(play.controller->isActionEnabled(GameScreenAction::Redo));

    MoveAndSnapshot(play.Object(boxIndex), Vec2{2.0f, 1.0f});
    EXPECT_TRUE(play.controller->isActionEnabled(GameScreenAction::Undo));
    // Releasing button 3 undoes and button 4 redoes, as the box shows by going back to 1.0 and
    // forward to 2.0.
    play.controller->handleButtonRelease(3);
    EXPECT_FLOAT_EQ(play.Object(boxIndex).position.x, 1.0f);
    EXPECT_TRUE(play.controller->isActionEnabled(GameScreenAction::Redo));
    play.controller->handleButtonRelease(4);
    EXPECT_FLOAT_EQ(play.Object(boxIndex).position.x, 2.0f);

    // Snapshot 0 has the box at 1.0 and snapshot 1 at 2.0. Undo goes back to 0, and the next
    // snapshot then takes place 1, so position and last are both 1 and nothing is left to redo.
    play.controller->handleButtonRelease(3);
    MoveAndSnapshot(play.Object(boxIndex), Vec2{2.5f, 1.0f});
    EXPECT_EQ(play.controller->getUndoQueue().position, 1);
    EXPECT_EQ(play.controller->getUndoQueue().last, 1) << "an add after an undo drops the redo history";
    EXPECT_FALSE(play.controller->isActionEnabled(GameScreenAction::Redo));

    play.controller->toggleSimulation();
    EXPECT_FALSE(play.controller->isActionEnabled(GameScreenAction::Undo)) << "outside the set-up";
    // The button is released while the simulation is on its way, so the queue must stay where it
    // is.
    play.controller->handleButtonRelease(3);
    EXPECT_EQ(play.controller->getUndoQueue().position, 1) << "the undo button waits for the set-up";
}

TEST_F(Controller, RestartReturnsToTheFirstSnapshotKeepingTheLaterOnes)
{
    play.NewLevel();
    const int boxIndex = play.Add(ItemType::MediumBox, Vec2{1.0f, 1.0f}).index;
    play.Start(GameMode::SharedLevel);
    MoveAndSnapshot(play.Object(boxIndex), Vec2{2.0f, 1.0f});
    MoveAndSnapshot(play.Object(boxIndex), Vec2{2.5f, 1.0f});
    // Three snapshots exist, with the box at 1.0, 2.0 and 2.5. The restart moves the position to 0
    // but leaves last at 2.
    play.controller->restartLevel(true);
    EXPECT_EQ(play.controller->getUndoQueue().position, 0);
    EXPECT_EQ(play.controller->getUndoQueue().last, 2);
    EXPECT_FLOAT_EQ(play.Object(boxIndex).position.x, 1.0f);
    // Redo works only in the set-up, so the test waits for it before releasing the button.
    ASSERT_TRUE(play.RunUntil(GameScreenState::SetUp));
    play.controller->handleButtonRelease(4);
    EXPECT_FLOAT_EQ(play.Object(boxIndex).position.x, 2.0f) << "the later snapshots stay";
}

TEST_F(Controller, OwnLevelSavesRefuseUnsafeNamesAndReportFailedWrites)
{
    play.NewLevel();
    play.Add(ItemType::Book, Vec2{2.5f, 1.0f});
    // The obstacles go one after another: first the level has no entry in the list, then it has
    // one but no folder to be written to, and at the end both are there.
    EXPECT_FALSE(play.controller->saveSandboxLevelAndThumb()) << "a level without a name in the list";
    EXPECT_FALSE(play.controller->saveSandboxLevel("../mine.plist"));
    // From the sandbox folder the name leads up into the data directory, so that is where a
    // wrongly written file would turn up.
    EXPECT_FALSE(std::filesystem::exists(path("mine.plist")));
    ASSERT_TRUE(LocationInfoUtils::AddLevel(play.state->location, "mine"));
    play.state->levelInfo.levelIndex = LocationInfoUtils::GetLevelCount(play.state->location) - 1;
    EXPECT_FALSE(play.controller->saveSandboxLevelAndThumb()) << "no sandbox folder to write into";
    NameOwnLevel(play);
    EXPECT_TRUE(play.controller->saveSandboxLevelSolution());
    EXPECT_TRUE(std::filesystem::exists(path("Sandbox/mine_solution.plist")));
}

TEST_F(Controller, PuzzlePreparationMapsIndicesAroundARemovedPiece)
{
    // A (the room's bound), B, C and D; B goes into the toolbox.
    play.NewLevel();
    // Handles are kept because they still name the same piece when the indices shift.
    const Handle b = play.Add(ItemType::MediumBox, Vec2{1.0f, 1.0f}).handle;
    const Handle c = play.Add(ItemType::TennisBall, Vec2{2.0f, 1.0f}).handle;
    const Handle d = play.Add(ItemType::Book, Vec2{2.5f, 1.0f}).handle;
    NameOwnLevel(play);
    play.Start(GameMode::SandboxEdit);
    EXPECT_TRUE(std::filesystem::exists(path("Sandbox/mine.plist")));
    EXPECT_EQ(SandboxFiles(".plist"), 1) << "an opened own level is saved";
    play.controller->setMode(GameMode::SandboxPuzzle);
    // The change of mode runs through other states first, and the pieces are handled in the
    // set-up.
    ASSERT_TRUE(play.RunUntil(GameScreenState::SetUp));

    play.Process(ActionFor(ActionType::SelectItem, b));
    play.Process(ActionFor(ActionType::ReturnToToolbox, b));
    // The removal takes some frames, and the index maps are read only after it.
    play.Frames(30);
    // The original order is A 0, B 1, C 2, D 3; without B it is A 0, C 1, D 2. So current 1 was 2,
    // original 3 is now 2, and B's old index 1 leads to C.
    EXPECT_EQ(play.controller->physicsIndexSBCurrentToOriginal(1), 2);
    EXPECT_EQ(play.controller->physicsIndexSBOriginalToCurrent(3), 2);
    EXPECT_EQ(play.controller->physicsIndexSBOriginalToCurrent(1), 1)
        << "a removed piece maps onto its successor";
    EXPECT_EQ(play.controller->getPhysicsIndex(d), 2);
    EXPECT_EQ(play.Object(1).handle, c) << "the world is the starting layout without the piece";
    EXPECT_EQ(ToolboxUtils::GetItemCount(play.controller->getCurrentToolbox()), 1);

    // The piece is put in at index 1 again with its old handle, not appended behind D.
    PullFromToolbox(ItemType::MediumBox);
    EXPECT_EQ(play.Object(1).handle, b) << "the piece comes back in its place";
    EXPECT_EQ(ToolboxUtils::GetItemCount(play.controller->getCurrentToolbox()), 0);
}

TEST_F(Controller, AnItemPulledFromTheTrayByTouchIsUndoneIntoItAndRedoneOut)
{
    ASSERT_TRUE(play.LoadFixture(root(), "toolbox_one_slot", false));
    play.Start(GameMode::SharedLevel);
    const Toolbox& toolbox = play.controller->getCurrentToolbox();
    ASSERT_EQ(toolbox.slotCount, 1);
    // The tray needs time to slide open, and the slot's position on screen is worked out only
    // after that.
    play.Frames(30);
    ASSERT_EQ(toolbox.getEjectLength(), toolbox.ejectLengthFromDisplayLength(toolbox.totalSlotsWidth()))
        << "the tray has opened";
    // The slot's centre is given relative to the tray, so the tray's own position is added to get
    // a screen pixel.
    const Vec2 slot = {ToolboxUtils::GetCenterForSlot(toolbox, 0).x + toolbox.positionX, toolbox.positionY};
    const int objects = play.ObjectCount();
    // A finger pulls the box up out of the tray and lets go above the floor.
    Touches& touches = play.controller->getTouches();
    double time = 1.0;
    // The times rise by 0.02 with every event made, so the first is at 1.02 and the drag has a
    // steady speed.
    const auto at = [&time](const Vec2& pixel) { return SetUpWorld::EventAtPixel(1, pixel, time += 0.02); };
    TouchUtils::QueueTouchesBegan(at(slot), touches);
    // A frame after each queued touch lets the controller handle them one by one, as it would with
    // a real finger.
    play.Frames(1);
    for (int step = 1; step <= 20; ++step)
    {
        // Twenty steps of 10 to the left and 15 up end at 200 and 300, the very point where the
        // finger lifts, so the release adds no jump.
        TouchUtils::QueueTouchesMoved(
            at(Vec2{slot.x - 10.0f * static_cast<float>(step), slot.y + 15.0f * step}), touches);
        play.Frames(1);
    }
    TouchUtils::QueueTouchesEnded(at(Vec2{slot.x - 200.0f, slot.y + 300.0f}), touches);
    play.Frames(30);
    ASSERT_EQ(play.ObjectCount(), objects + 1) << "the box is in the world";
    EXPECT_EQ(toolbox.slotCount, 0) << "the tray's only box is out";
    // The whole drag counts as one change, so a single undo takes it back.
    EXPECT_EQ(play.controller->getUndoQueue().position, 1);

    play.controller->handleButtonRelease(3);
    play.Frames(1);
    EXPECT_EQ(play.ObjectCount(), objects);
    ASSERT_EQ(toolbox.slotCount, 1);
    EXPECT_EQ(toolbox.slots[0].count, 1) << "undo puts the box back";
    play.controller->handleButtonRelease(4);
    play.Frames(1);
    EXPECT_EQ(play.ObjectCount(), objects + 1);
    EXPECT_EQ(toolbox.slotCount, 0);
}

// ---- The simulation

TEST_F(Controller, StoppingTheSimulationPutsEveryItemBackExactly)
{
    ASSERT_TRUE(play.LoadFixture(root(), "rope_balloon_lift", true));
    play.Start(GameMode::SharedLevel);
    // Taken before the simulation starts; these are the poses that stopping has to bring back.
    const std::vector<Pose> setUp = PosesOf(play.state->world);
    play.Simulate();
    play.Frames(60);
    // One moved item is enough. Without this check a world that stood still would pass the
    // comparison below and prove nothing.
    bool moved = false;
    const std::vector<Pose> running = PosesOf(play.state->world);
    for (size_t i = 0; i < setUp.size(); ++i)
    {
        moved = moved || running[i].x != setUp[i].x || running[i].y != setUp[i].y;
    }
    ASSERT_TRUE(moved) << "the contraption runs";
    // Releasing button 5 stops the running simulation.
    play.controller->handleButtonRelease(5);
    EXPECT_TRUE(play.controller->isPaused());
    const std::vector<Pose> stopped = PosesOf(play.state->world);
    ASSERT_EQ(stopped.size(), setUp.size());
    for (size_t i = 0; i < setUp.size(); ++i)
    {
        // Compared without a tolerance, so a pose that is off by a single rounding step fails.
        EXPECT_EQ(stopped[i].x, setUp[i].x) << i;
        EXPECT_EQ(stopped[i].y, setUp[i].y) << i;
        EXPECT_EQ(stopped[i].angle, setUp[i].angle) << i;
    }
    EXPECT_TRUE(play.RunUntil(GameScreenState::SetUp));
}

TEST_F(Controller, ToggleDuringAManipulationDoesNothing)
{
    play.NewLevel();
    play.Start(GameMode::SharedLevel);
    for (const TouchMode::Enum mode : {TouchMode::DraggingItem, TouchMode::RotatingWithRing,
                                       TouchMode::TakingFromToolbox, TouchMode::ScrollingToolbox})
    {
        // The mode is set directly, without touches. One level serves all four modes because a
        // refused toggle leaves the state as it was.
        play.state->touchState.mode = mode;
        play.controller->toggleSimulation();
        EXPECT_TRUE(play.controller->isPaused()) << mode;
        EXPECT_EQ(play.controller->getScreenState(), GameScreenState::SetUp) << mode;
    }
    play.state->touchState.mode = TouchMode::CameraPan;
    play.controller->toggleSimulation();
    EXPECT_FALSE(play.controller->isPaused()) << "panning the camera is no manipulation";
}

TEST_F(Controller, AWorldAtRestForExactlyFiveSecondsKeepsRunningAndStopsAfterLonger)
{
    play.NewLevel();
    play.Start(GameMode::SharedLevel);
    play.controller->toggleSimulation();
    // Half-second frames are exact in binary, so the rest time adds up to exactly 5.0 without
    // rounding.
    ASSERT_TRUE(play.RunUntil(GameScreenState::Simulation, 100, 0.5f));
    // The frame that entered the simulation counted its half second.
    play.Frames(9, 0.5f);
    EXPECT_EQ(play.controller->getScreenState(), GameScreenState::Simulation) << "5.0 s at rest";
    // This frame brings the rest to 5.5 seconds, past the limit; at 5.0 it was not yet exceeded.
    play.Frames(1, 0.5f);
    EXPECT_EQ(play.controller->getScreenState(), GameScreenState::SimulationToSetUpTransition);
    EXPECT_TRUE(play.controller->isPaused());
}

TEST_F(Controller, TheSimulationRunsAt80PercentAndCarriesWhatIsLeftOfAStep)
{
    play.NewLevel();
    const int ball = play.Add(ItemType::BowlingBall, Vec2{1.7f, 1.8f}).index;
    play.Start(GameMode::SharedLevel);
    play.Simulate();
    const b2Body* const body = play.Object(ball).bodies[0];
    // The ball may already be falling when the simulation is reached, so the checks use the change
    // from this velocity.
    const float free = body->GetLinearVelocity().y;
    // The change of speed in one step of 1/120 s under a gravity of 9.8.
    const float step = -9.8f / 120.0f;
    // 0.025 s frames feed 0.02 s each: two steps leave 1/300 s, which makes the third frame's third step.
    play.Frames(1, 0.025f);
    EXPECT_NEAR(body->GetLinearVelocity().y - free, 2.0f * step, 1e-4f);
    // At 120 steps a second a frame feeds 2.4 steps. The totals of 2.4, 4.8 and 7.2 give 2, 4 and
    // 7 whole steps, which is why the third frame runs three.
    play.Frames(1, 0.025f);
    EXPECT_NEAR(body->GetLinearVelocity().y - free, 4.0f * step, 1e-4f);
    play.Frames(1, 0.025f);
    EXPECT_NEAR(body->GetLinearVelocity().y - free, 7.0f * step, 1e-4f);
    EXPECT_NEAR(play.state->simulationTime, 0.075f, 1e-6f) << "the stopwatch runs on the whole frame time";

    const float velocity = body->GetLinearVelocity().y;
    const float stopwatch = play.state->simulationTime;
    const Vec2 position = play.Object(ball).position;
    // About 0.2 of a step is still carried over, too little to make a step without new time.
    play.Frames(1, 0.0f);
    EXPECT_EQ(body->GetLinearVelocity().y, velocity) << "doFrame(0) runs no step";
    EXPECT_EQ(play.state->simulationTime, stopwatch);
    EXPECT_EQ(play.Object(ball).position.y, position.y);
}

// ---- Completion

// The goal is reached by the simulation's own action, as the goal test queues it.
void ReachGoal(LevelPlay& play)
{
    // Whatever was queued is dropped, so the goal action is the only one waiting for the next
    // frame.
    play.queue.count = 0;
    play.queue.actions[play.queue.count++] = Action(ActionType::GoalComplete);
}

// Frames of the simulation from the goal until the state leaves it.
int FramesUntilTheSequenceEnds(LevelPlay& play, float dt)
{
    int frames = 0;
    // The cap ends the loop if the sequence hangs; the caller's check of the state then fails.
    while (frames < 1000 && play.controller->getScreenState() == GameScreenState::Simulation)
    {
        play.controller->doFrame(dt);
        ++frames;
    }
    return frames;
}

TEST_F(Controller, CompletionCountdownsByMode)
{
    struct Case
    {
        GameMode::Enum mode;
        float seconds;
        GameScreenState::Enum next;
    };
    for (const Case& c : {Case{GameMode::Chapter, 2.05f, GameScreenState::Completed},
                          Case{GameMode::SolutionReplay, 3.35f, GameScreenState::SetUp},
                          Case{GameMode::SandboxTest, 1.5f, GameScreenState::SimulationToSetUpTransition}})
    {
        LevelPlay level;
        level.NewLevel();
        NameOwnLevel(level);
        // A ball keeps the world moving, so that no rest stops the run.
        level.Add(ItemType::BowlingBall, Vec2{1.7f, 2.0f});
        // The sandbox test is entered from the editor, so that case starts in SandboxEdit and
        // changes its mode afterwards; the other two start in their own.
        const GameMode::Enum start = c.mode == GameMode::SandboxTest ? GameMode::SandboxEdit : c.mode;
        level.Start(start);
        if (c.mode == GameMode::SandboxTest)
        {
            level.controller->setMode(GameMode::SandboxTest);
        }
        level.Simulate();
        if (c.mode == GameMode::SandboxTest)
        {
            // The test run is completed by its three stars, the others by the goal action.
            level.state->goalState.starsCollected = 3;
        }
        else
        {
            ReachGoal(level);
        }
        // This frame sees the goal and starts the countdown. It is not in the count returned
        // below, hence the frames + 1 in the check.
        level.controller->doFrame(0.05f);
        ASSERT_TRUE(level.controller->hasLevelCompletionStarted()) << c.mode;
        const int frames = FramesUntilTheSequenceEnds(level, 0.05f);
        // The tolerance is one frame of 0.05 s and a little for rounding: for 2.05 s, 41 frames
        // are expected, and one more or less passes.
        EXPECT_NEAR(0.05f * static_cast<float>(frames + 1), c.seconds, 0.051f) << c.mode;
        EXPECT_EQ(level.controller->getScreenState(), c.next) << c.mode;
        EXPECT_EQ(level.delegate.Count("GameStateChanged 6"), 0) << "Completed is never reported";
    }
    EXPECT_TRUE(std::filesystem::exists(path("Sandbox/mine_solution.plist")));
    EXPECT_EQ(SandboxFiles("_solution.plist"), 1) << "a three-star test saves its solution";
}

TEST_F(Controller, TheFrameThatCompletesRunsAgainInTheCompletedState)
{
    play.NewLevel();
    play.Add(ItemType::BowlingBall, Vec2{1.7f, 2.0f});
    play.Start(GameMode::Chapter);
    play.Simulate();
    ReachGoal(play);
    play.controller->doFrame(Frame);
    // The overlay with number 2 appears in the same frame that handles the goal.
    EXPECT_EQ(play.delegate.Count("ShowOverlay 2"), 1);
    while (play.controller->getScreenState() == GameScreenState::Simulation)
    {
        // Cleared before each frame, so that after the loop only the calls of the frame that left
        // the simulation remain.
        play.delegate.calls.clear();
        play.controller->doFrame(Frame);
    }
    EXPECT_EQ(play.controller->getScreenState(), GameScreenState::Completed);
    EXPECT_EQ(play.delegate.Count("ShowOverlay 3"), 1) << "the rerun of the frame shows the result";
    EXPECT_EQ(play.delegate.Count("GameStateChanged 6"), 0);
    play.Frames(3);
    // One call from the rerun and one from each of the three frames make four.
    EXPECT_EQ(play.delegate.Count("ShowOverlay 3"), 4) << "every frame of the state";
}

TEST_F(Controller, TheEffectStaysOnScreenBesideTheResultsPanel)
{
    // The expected position is the same for both widths, so it must not depend on how wide the
    // screen is.
    for (const int width : {1024, 1136})
    {
        LevelPlay level(width, 640);
        level.NewLevel();
        level.Add(ItemType::BowlingBall, Vec2{1.7f, 2.0f});
        level.Start(GameMode::Chapter);
        level.controller->setLevelCompletionPopupMaxHalfSize(math::float2(0.5f, 0.4f));
        level.Simulate();
        VisualWorldState& visual = level.state->visualState;
        visual.markerCount = 1;
        // The marker at (0.2, 2.0) is where the effect would otherwise belong. The checks expect
        // both coordinates to be moved: x to 0.5 plus a share of the frame width, y down to
        // 1.72459.
        visual.markers[0] = GoalMarker{1, Vec2{0.2f, 2.0f}, 0.0f, 0.0f, -1, 2};
        ReachGoal(level);
        level.controller->doFrame(Frame);
        const float w = GameParams::LetterBoxFrameWidth;
        EXPECT_FLOAT_EQ(level.controller->getLevelCompletePos().x, 0.5f + w * 3.41f / 1024.0f) << width;
        EXPECT_FLOAT_EQ(level.controller->getLevelCompletePos().y, 1.72459f) << width;
    }
}

TEST_F(Controller, ASharedLevelCompletesAtThreeStarsWithoutTheGoalAction)
{
    play.NewLevel();
    play.Add(ItemType::BowlingBall, Vec2{1.7f, 2.0f});
    play.Start(GameMode::SharedLevel);
    play.Simulate();
    // These frames show that the simulation alone does not start the completion while stars are
    // missing.
    play.Frames(5);
    EXPECT_FALSE(play.controller->hasLevelCompletionStarted());
    // No action is queued here; the controller has to notice the star count by itself in the next
    // frame.
    play.state->goalState.starsCollected = 3;
    play.controller->doFrame(Frame);
    EXPECT_EQ(play.delegate.Count("ShowOverlay 2"), 1);
    EXPECT_TRUE(play.controller->hasLevelCompletionStarted());
    EXPECT_TRUE(play.RunUntil(GameScreenState::Completed, 200));
    // Counted over the whole run, so the three stars, which stay collected, must not start it
    // again on later frames.
    EXPECT_EQ(play.delegate.Count("LevelCompletionStarted"), 1);
}

// ---- Level start

TEST_F(Controller, ALevelStartsWithAResetBeforeAnyOtherOverlay)
{
    play.NewLevel();
    play.controller->setMode(GameMode::Chapter);
    play.controller->playNewLevel();
    // No frame has run yet, so the recorded calls come from starting the level and not from the
    // update of a state.
    ASSERT_FALSE(play.delegate.calls.empty());
    EXPECT_EQ(play.delegate.calls.front(), "ShowOverlay -1");
    play.Frames(1);
    EXPECT_EQ(play.delegate.Count("ShowOverlay 1"), 1) << "a chapter level shows its goals for a frame";
    EXPECT_EQ(play.controller->getScreenState(), GameScreenState::SimulationToSetUpTransition);
}

TEST_F(Controller, AMissingBackgroundLeavesNoneAndKeepsThePreviousTextureApart)
{
    play.NewLevel();
    // The values stand for a background already loaded: texture 7 at index 2. The level then asks
    // for index 3, which cannot be loaded, so 7 moves to the previous texture and the page is left
    // with 0.
    play.resources.backgroundPage.texture.name = 7;
    play.resources.currentBackgroundIndex = 2;
    play.state->levelInfo.backgroundIndex = 3;
    play.Start(GameMode::SharedLevel);
    EXPECT_EQ(play.resources.previousBackgroundTexture.name, 7u);
    EXPECT_EQ(play.resources.backgroundPage.texture.name, 0u) << "the page never shares the previous texture";
    EXPECT_EQ(play.resources.previousBackgroundIndex, 2);
    EXPECT_EQ(play.resources.currentBackgroundIndex, 3);
    // Nothing is checked afterwards: the point is that a restart and some frames run through with
    // no background texture.
    play.controller->restartLevel(true);
    play.Frames(3);
}

TEST_F(Controller, RunsEveryStateWithoutADelegate)
{
    play.NewLevel();
    play.Add(ItemType::BowlingBall, Vec2{1.7f, 2.0f});
    // Removed before the start, so that the start, the completion and the level menu all have to
    // do without it.
    play.controller->SetDelegate(nullptr);
    play.Start(GameMode::Chapter);
    play.Simulate();
    ReachGoal(play);
    EXPECT_TRUE(play.RunUntil(GameScreenState::Completed, 300));
    // This leads from the completed state back to the set-up, so the way back is run without a
    // delegate as well.
    play.controller->continuePlaying(true);
    EXPECT_TRUE(play.RunUntil(GameScreenState::SetUp));
    play.controller->setLevelMenuState();
    play.Frames(2);
    EXPECT_EQ(play.controller->getScreenState(), GameScreenState::LevelMenu);
    // The recording delegate still exists, so a call through a pointer kept from before would show
    // here.
    EXPECT_TRUE(play.delegate.calls.empty());
}

// ---- The toolbox

TEST_F(Controller, AFlingSlowsEachDrainUntilItStops)
{
    play.NewLevel();
    play.Start(GameMode::SharedLevel);
    const float start = play.controller->getCurrentToolbox().scroll;
    Action fling(ActionType::ToolboxFling);
    fling.position.x = 1.2f;
    play.Process(fling);
    // The distance is first multiplied by 0.9025, which is 0.95 squared: 1.2 becomes 1.083. That
    // much is scrolled and also queued for the next drain.
    EXPECT_FLOAT_EQ(play.controller->getCurrentToolbox().scroll - start, 0.9025f * 1.2f);
    ASSERT_EQ(play.queue.count, 1) << "the fling goes on in the next drain";
    EXPECT_FLOAT_EQ(play.queue.actions[0].position.x, 0.9025f * 1.2f);
    // The queue is drained as it stands: 1.083 times 0.9025 is about 0.977, which is not above
    // 1.0, so the fling ends without another move.
    play.controller->processActions(play.queue);
    EXPECT_EQ(play.queue.count, 0) << "a value of 1.0 or less is neither added nor queued";
    EXPECT_FLOAT_EQ(play.controller->getCurrentToolbox().scroll - start, 0.9025f * 1.2f);

    play.state->touchState.mode = TouchMode::ScrollingToolbox;
    play.Process(fling);
    // The full 1.2 is added on top of the earlier 1.083, and nothing is queued, so the tray does
    // not run on under the finger.
    EXPECT_FLOAT_EQ(play.controller->getCurrentToolbox().scroll - start, 0.9025f * 1.2f + 1.2f)
        << "while the finger scrolls the tray the whole distance counts";
    EXPECT_EQ(play.queue.count, 0);
}

} // namespace
} // namespace zq

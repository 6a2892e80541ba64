#include "play/manipulation/GhostManipulationUtils.h"
#include "shell/GameParams.h"
#include "world/GamePhysicsUtils.h"
#include "world/GameScreen.h"
#include "world/GameState.h"
#include "world/items/GameItemUtils.h"
#include "world/items/WorldStateUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/items/bodies/PhysicsObjectsUtils.h"
#include "world/items/bodies/WorldBound.h"
#include "world/records/CountedArray.h"
#include "world/records/Frame.h"

#include <benchmark/benchmark.h>
#include <box2d/b2_world.h>

#include <memory>
#include <vector>

namespace
{

// The most objects a level may hold: the room and 125 items, one of them the dragged box.
const int LevelObjects = 126;
const zq::Vec2 FreePlace = {3.2f, 2.0f};
const zq::Vec2 InThePile = {1.0f, 0.3f};

void InitializeTemplates()
{
    std::vector<zq::Frame> frames(150, zq::Frame{zq::Rect{40.0f, 0.0f, 0.0f, 40.0f}});
    const zq::CountedArray<zq::Frame> list{static_cast<int>(frames.size()), static_cast<int>(frames.size()),
                                           frames.data()};
    zq::PhysicsObjectsUtils::InitializePhysicsObjectTemplates(list);
}

// A room filled with a pile of balls and boxes in set-up physics, and a box resting apart from it,
// which the player drags into the pile.
struct EditedLevel
{
    EditedLevel() : state(std::make_unique<zq::GameState>())
    {
        InitializeTemplates();
        zq::GamePhysicsUtils::CreateWorld(*state, queue, zq::PhysicsMode::SetUp);
        zq::WorldState& world = state->world;
        zq::GameItem* bound =
            zq::WorldStateUtils::AddNewItem(world, zq::ItemType::WorldBound, {0.0f, 0.0f}, 0.0f, false);
        reinterpret_cast<zq::WorldBound*>(bound)->type = 0;
        const zq::ItemType::Enum types[] = {zq::ItemType::TennisBall, zq::ItemType::MediumBox,
                                            zq::ItemType::SmallBox, zq::ItemType::BowlingBall,
                                            zq::ItemType::SoccerBall};
        for (int i = 1; i < LevelObjects - 1; ++i)
        {
            const float x = 0.2f + 0.13f * static_cast<float>(i % 25);
            const float y = 0.1f + 0.14f * static_cast<float>(i / 25);
            zq::WorldStateUtils::AddNewItem(world, types[i % 5], {x, y}, 0.0f, false);
        }
        dragged =
            zq::WorldStateUtils::AddNewItem(world, zq::ItemType::MediumBox, FreePlace, 0.0f, false)->handle;
        zq::GamePhysicsUtils::CreateDynamicPhysics(world, zq::PhysicsMode::SetUp);
        zq::GamePhysicsUtils::CreateAttachments(world);
        world.physicsWorld->Step(0.0f, 1, 1);
    }

    ~EditedLevel() { zq::GamePhysicsUtils::DestroyWorld(state->world); }

    zq::GameItem& Item() { return *static_cast<zq::GameItem*>(state->world.handleManager.Get(dragged)); }
    zq::PhysicsObject& Object() { return state->world.physicsObjects.objects[Item().physicsObjectIndex]; }

    // The box fits where it rests, then lands in the pile.
    void DragIntoThePile()
    {
        zq::GameItemUtils::SetPos(Item(), Object(), FreePlace);
        state->world.physicsWorld->Step(0.0f, 1, 1);
        zq::GhostManipulationUtils::Update(ghost, Item(), Object(), false, state->world, queue, true);
        zq::GameItemUtils::SetPos(Item(), Object(), InThePile);
        state->world.physicsWorld->Step(0.0f, 1, 1);
    }

    // The frame's remove pass after the ghost is left again.
    void LeaveTheGhostState()
    {
        zq::GhostManipulationUtils::ExitGhostState(ghost, Item(), Object(), state->world);
        zq::WorldStateUtils::RemoveInvalidItems(state->world);
    }

    std::unique_ptr<zq::GameState> state;
    zq::ActionQueue queue;
    zq::Handle dragged = 0;
    zq::GhostManipulationState ghost;
};

// The frame in which the dragged box stops fitting: ten bisection steps, each with a zero-length
// world step, and the ghost copy.
void BM_EnterGhostState(benchmark::State& state)
{
    zq::deriveScreenParameters(1024, 768, 0);
    EditedLevel level;
    for (auto _ : state)
    {
        state.PauseTiming();
        level.DragIntoThePile();
        state.ResumeTiming();
        zq::GhostManipulationUtils::Update(level.ghost, level.Item(), level.Object(), false,
                                           level.state->world, level.queue, true);
        state.PauseTiming();
        if (level.ghost.ghostCopy < 0)
        {
            state.SkipWithError("the dragged box did not enter the ghost state");
        }
        level.LeaveTheGhostState();
        level.queue.count = 0;
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(level.state->world.physicsObjects.count);
}

// The same world kept current for one edited frame.
void BM_UpdatePaused(benchmark::State& state)
{
    zq::deriveScreenParameters(1024, 768, 0);
    EditedLevel level;
    for (auto _ : state)
    {
        zq::GameScreen::UpdatePaused(1.0f / 60.0f, *level.state);
        level.queue.count = 0;
    }
    state.counters["objects"] = static_cast<double>(level.state->world.physicsObjects.count);
}

} // namespace

BENCHMARK(BM_EnterGhostState)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdatePaused)->Unit(benchmark::kMicrosecond);

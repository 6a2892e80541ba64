/*
 * Times how long a full level takes to have its physics torn down and made again, in two modes,
 * and how long one fixed simulation step of it takes. Each benchmark owns a Level: the constructor
 * adds the items, and Rebuild then creates the physics world from them. A Rebuild therefore comes
 * before any code here that steps the world or counts its bodies. The two rebuild benchmarks share
 * one helper and differ only in the mode.
 */
#include "world/GamePhysicsUtils.h"
#include "world/items/WorldStateUtils.h"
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

// The most objects a level may hold: the room and 125 items.
const int LevelObjects = 126;
const float Step = 1.0f / 120.0f;

void InitializeTemplates()
{
    std::vector<zq::Frame> frames(150, zq::Frame{zq::Rect{40.0f, 0.0f, 0.0f, 40.0f}});
    const zq::CountedArray<zq::Frame> list{static_cast<int>(frames.size()), static_cast<int>(frames.size()),
                                           frames.data()};
    zq::PhysicsObjectsUtils::InitializePhysicsObjectTemplates(list);
}

// A room filled with a grid of balls, boxes, shelves and hooks, stacked so that they collide.
struct Level
{
    Level() : world(std::make_unique<zq::WorldState>()), goal{}
    {
        InitializeTemplates();
        zq::GameItem* bound =
            zq::WorldStateUtils::AddNewItem(*world, zq::ItemType::WorldBound, {0.0f, 0.0f}, 0.0f, false);
        // The cast is valid only because the item was added with the type WorldBound just above.
        reinterpret_cast<zq::WorldBound*>(bound)->type = 0;
        const zq::ItemType::Enum types[] = {zq::ItemType::TennisBall, zq::ItemType::MediumBox,
                                            zq::ItemType::SmallBox,   zq::ItemType::BowlingBall,
                                            zq::ItemType::Shelf,      zq::ItemType::Hook,
                                            zq::ItemType::SoccerBall, zq::ItemType::FishBowl};
        // Starts at 1 because the bound already takes one of the LevelObjects places.
        for (int i = 1; i < LevelObjects; ++i)
        {
            // 25 columns to a row: i = 1 lands at (0.33, 0.1), i = 25 starts the second row at
            // (0.2, 0.24), and i = 125 is alone in the sixth at y = 0.8.
            const float x = 0.2f + 0.13f * static_cast<float>(i % 25);
            const float y = 0.1f + 0.14f * static_cast<float>(i / 25);
            // 25 leaves 1 when divided by 8, so the item one row further on has the next type: i =
            // 1 is a MediumBox, i = 26 a SmallBox.
            zq::WorldStateUtils::AddNewItem(*world, types[i % 8], {x, y}, 0.0f, false);
        }
    }

    ~Level() { zq::GamePhysicsUtils::DestroyWorld(*world); }

    void Rebuild(zq::PhysicsMode::Enum mode)
    {
        // The same sequence runs every time, including the first, when no earlier Rebuild has made
        // a world.
        zq::GamePhysicsUtils::DestroyWorld(*world);
        zq::GamePhysicsUtils::NullifyDynamicPhysics(*world);
        zq::GamePhysicsUtils::CreateWorld(*world, goalState, goal, queue, mode);
        zq::GamePhysicsUtils::CreateDynamicPhysics(*world, mode);
        zq::GamePhysicsUtils::CreateAttachments(*world);
    }

    std::unique_ptr<zq::WorldState> world;
    zq::GoalState goalState;
    zq::Goal goal;
    zq::ActionQueue queue;
};

void Rebuild(benchmark::State& state, zq::PhysicsMode::Enum mode)
{
    // Built outside the loop, so adding the items is not timed.
    Level level;
    for (auto _ : state)
    {
        level.Rebuild(mode);
    }
    // The last Rebuild leaves its world in place, so its bodies can still be counted here.
    state.counters["bodies"] = static_cast<double>(level.world->physicsWorld->GetBodyCount());
}

void BM_RebuildSetUp(benchmark::State& state)
{
    Rebuild(state, zq::PhysicsMode::SetUp);
}

void BM_RebuildSimulation(benchmark::State& state)
{
    Rebuild(state, zq::PhysicsMode::Simulation);
}

// One fixed step as the simulation runs it: the previous-state copy, the physics step, the force
// clearing and the capture of the poses. The level is built again every two simulated seconds so that
// the pile keeps moving.
void BM_SimulationStep(benchmark::State& state)
{
    Level level;
    // Allocated once up front, so the loop times only the copy into it.
    auto previous = std::make_unique<zq::WorldState>();
    level.Rebuild(zq::PhysicsMode::Simulation);
    int steps = 0;
    for (auto _ : state)
    {
        *previous = *level.world;
        // Fetched anew in every iteration, because the Rebuild below replaces the world and a
        // reference kept from before would dangle.
        b2World& physics = *level.world->physicsWorld;
        physics.Step(Step, 10, 10);
        physics.ClearForces();
        zq::GamePhysicsUtils::GetStateFromPhysics(*level.world);
        // Empties the queue handed to CreateWorld, so entries do not pile up from step to step.
        level.queue.count = 0;
        // 240 steps of 1/120 s make the two seconds; the rebuild runs with the timer paused and
        // stays out of the step's time.
        if (++steps == 240)
        {
            state.PauseTiming();
            level.Rebuild(zq::PhysicsMode::Simulation);
            steps = 0;
            state.ResumeTiming();
        }
    }
    // Keeps the compiler from dropping the state copy as unused.
    benchmark::DoNotOptimize(previous->physicsObjects.count);
}

} // namespace

BENCHMARK(BM_RebuildSetUp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RebuildSimulation)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SimulationStep)->Unit(benchmark::kMicrosecond);

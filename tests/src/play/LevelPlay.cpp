/*
 * The helper assembles a complete game around one controller and lets tests drive it by frames
 * instead of by a real screen. Construction loads the keys and item templates, builds the state,
 * lends the objects to the application and attaches the recording delegate. A test then creates or
 * loads a level, starts it, and steps it until the controller reports the wanted screen state. The
 * object owns everything it lends, and the delegate keeps the calls made along the way.
 */
#include "LevelPlay.h"

#include "SetUpWorld.h"

#include "crypto/KeyStore.h"
#include "support/TempDir.h"
#include "world/GamePhysicsUtils.h"
#include "world/GameStateUtils.h"
#include "world/LevelLayoutUtils.h"
#include "world/LevelRunUtils.h"
#include "world/items/WorldStateUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zq
{

namespace
{

std::string SourceFile(const std::string& name)
{
    return test::TempDir::read(std::string(LU4M_SOURCE_DIR) + "/" + name);
}

// The world state must see the screen's width when it is built, and toolbox slots their icon sizes.
std::unique_ptr<GameState> NewState(int width, int height)
{
    SetUpWorld::SetScreenAndToolboxSizes(width, height);
    EXPECT_TRUE(crypto::KeyStore::load(SourceFile("assets/config/keys.txt").c_str()));
    EXPECT_TRUE(LevelRunUtils::LoadItemTemplates(SourceFile("assets/Common/Game/GameItems.plist").c_str()));
    return std::make_unique<GameState>();
}

} // namespace

void RecordingDelegate::GameStateChanged(GameScreenState::Enum screenState)
{
    // The enum is written as its number, so tests compare against text such as "GameStateChanged
    // 2".
    calls.push_back("GameStateChanged " + std::to_string(screenState));
}

void RecordingDelegate::LevelCompletionStarted()
{
    calls.push_back("LevelCompletionStarted");
}

void RecordingDelegate::ShowOverlay(GameOverlayType overlay)
{
    calls.push_back("ShowOverlay " + std::to_string(static_cast<int>(overlay)));
}

void RecordingDelegate::DisableGameUI()
{
    calls.push_back("DisableGameUI");
}

void RecordingDelegate::EnableGameUI()
{
    calls.push_back("EnableGameUI");
}

int RecordingDelegate::Count(const std::string& call) const
{
    int count = 0;
    for (const std::string& made : calls)
    {
        count += made == call ? 1 : 0;
    }
    return count;
}

// Members are built in the order the header declares them, not the order written here: the byte
// array exists before the allocator takes its address, and the interface before the application
// that uses it.
LevelPlay::LevelPlay(int width, int height)
    : scratch(&scratchBytes), app(std::make_unique<GameApp>(&os, nullptr, GameApp::GameObjects())),
      state(NewState(width, height)), ads(false), controller(std::make_unique<GameScreenController>())
{
    scratchBytes.resize(1 << 16);
    resources.scratch = &scratch;
    // The application starts with no game objects because the state and controller are built after
    // it. It receives plain pointers here, while ownership stays with this object.
    app->lendObjects({state.get(), &resources, &audio, nullptr, &device, controller.get(), &ads});
    controller->Init(queue, device, audio);
    controller->SetDelegate(&delegate);
}

LevelPlay::~LevelPlay()
{
    // The physics world is torn down by hand while the state that holds it still exists; the
    // members go after this body.
    GamePhysicsUtils::DestroyWorld(state->world);
}

void LevelPlay::NewLevel()
{
    GameStateUtils::CreateNewSandbox(*state, queue);
}

PhysicsObject& LevelPlay::Add(ItemType::Enum type, const Vec2& position)
{
    WorldState& world = state->world;
    GameItem* const item = WorldStateUtils::AddNewItem(world, type, position, 0.0f, false);
    EXPECT_NE(item, nullptr);
    PhysicsObject& object = world.physicsObjects.objects[item->physicsObjectIndex];
    PhysicsObjectUtils::CreatePhysics(object, *world.physicsWorld, world.handleManager, PhysicsMode::SetUp);
    // The reference points into the world's own object array, not at a copy.
    return object;
}

bool LevelPlay::LoadFixture(const std::string& root, const std::string& name, bool withSolution)
{
    const std::string folder = LU4M_WORLD_FIXTURES_DIR;
    // Every fixture is copied to the same name, so the load below can ask for "level" whichever
    // was chosen, and overwriting lets one test load several in turn. The root passed in must be
    // the app-data root.
    std::filesystem::copy_file(folder + "/" + name + ".plist", root + "/level.plist",
                               std::filesystem::copy_options::overwrite_existing);
    if (withSolution)
    {
        std::filesystem::copy_file(folder + "/" + name + "_solution.plist", root + "/level_solution.plist",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    return LevelLayoutUtils::LoadLevel(state.get(), "level", -1, false);
}

void LevelPlay::Start(GameMode::Enum mode)
{
    // The mode is set first so that it is in place when the level starts.
    controller->setMode(mode);
    controller->playNewLevel();
    EXPECT_TRUE(RunUntil(GameScreenState::SetUp)) << "the level reaches its set-up";
}

void LevelPlay::Frames(int count, float dt)
{
    for (int i = 0; i < count; ++i)
    {
        controller->doFrame(dt);
    }
}

bool LevelPlay::RunUntil(GameScreenState::Enum screenState, int maxFrames, float dt)
{
    // The state is tested before each frame, so no frame runs if it is already reached. The
    // default of 2000 frames is about 33 seconds of play.
    for (int i = 0; i < maxFrames && controller->getScreenState() != screenState; ++i)
    {
        controller->doFrame(dt);
    }
    return controller->getScreenState() == screenState;
}

void LevelPlay::Simulate()
{
    controller->toggleSimulation();
    EXPECT_TRUE(RunUntil(GameScreenState::Simulation)) << "the simulation starts";
}

void LevelPlay::Process(const Action& action)
{
    // Resetting the count drops actions left from earlier, so the controller sees exactly one.
    queue.count = 0;
    queue.actions[queue.count++] = action;
    controller->processActions(queue);
}

} // namespace zq

#pragma once

#include "Ads/VemoAds/VemoAds.h"
#include "GameApp/GameApp.h"
#include "framework/AndroidOSInterface.h"
#include "lang/Array.h"
#include "play/GameControllerDelegate.h"
#include "play/GameMode.h"
#include "play/GameScreenController.h"
#include "play/render/GraphicsDevice.h"
#include "play/resources/AudioSystem.h"
#include "play/resources/GameResources.h"
#include "world/GameState.h"
#include "world/base/ActionQueue.h"
#include "world/base/SequentialAllocator.h"
#include "world/items/ItemType.h"

#include <memory>
#include <string>
#include <vector>

namespace zq
{

// The delegate's calls in order, as "GameStateChanged 2", "ShowOverlay -1", "LevelCompletionStarted",
// "DisableGameUI", "EnableGameUI".
class RecordingDelegate : public GameControllerDelegate
{
public:
    void GameStateChanged(GameScreenState::Enum state) override;
    void LevelCompletionStarted() override;
    void ShowOverlay(GameOverlayType overlay) override;
    void DisableGameUI() override;
    void EnableGameUI() override;

    int Count(const std::string& call) const;

    std::vector<std::string> calls;
};

// A level played through the controller as the level screen plays it: the application's game objects on
// a phone screen (1024 x 768 unless asked otherwise), the item sizes of the world sprite page and the
// project's file key, with a recording delegate. Fixture levels are read from the app-data root, which
// the test sets.
class LevelPlay
{
public:
    explicit LevelPlay(int width = 1024, int height = 768);
    ~LevelPlay();
    LevelPlay(const LevelPlay&) = delete;
    LevelPlay& operator=(const LevelPlay&) = delete;

    // An empty own level with the room's bound.
    void NewLevel();
    // An item with its set-up bodies.
    PhysicsObject& Add(ItemType::Enum type, const Vec2& position);
    // The enciphered fixture level, and its solution, copied into the app-data root and loaded.
    bool LoadFixture(const std::string& root, const std::string& name, bool withSolution);
    // The mode set and the level started, then frames of 1/60 s until the set-up.
    void Start(GameMode::Enum mode);
    void Frames(int count, float dt = 1.0f / 60.0f);
    // Frames until the screen state is reached; false after maxFrames.
    bool RunUntil(GameScreenState::Enum screenState, int maxFrames = 2000, float dt = 1.0f / 60.0f);
    // Starts the simulation and runs until it runs.
    void Simulate();
    // One action through the controller's processing.
    void Process(const Action& action);
    PhysicsObject& Object(int index) { return state->world.physicsObjects.objects[index]; }
    int ObjectCount() const { return state->world.physicsObjects.count; }

    framework::AndroidOSInterface os;
    lang::Array<uint8_t> scratchBytes;
    SequentialAllocator scratch;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<GameState> state;
    GameResources resources;
    AudioSystem audio;
    GraphicsDevice device;
    ActionQueue queue;
    VemoAds ads;
    RecordingDelegate delegate;
    std::unique_ptr<GameScreenController> controller;
};

} // namespace zq

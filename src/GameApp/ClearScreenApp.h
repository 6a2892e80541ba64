#pragma once

#include "framework/App.h"
#include "lang/String.h"
#include "play/resources/AudioId.h"
#include "play/resources/BackgroundMusic.h"
#include "world/base/ActionQueue.h"

class GameScreenController;
class VemoAds;

namespace zq
{
struct AudioSystem;
class GraphicsDevice;
struct GameResources;
struct GameState;
} // namespace zq

// The game's application until the game itself starts up: every frame is the screen cleared to the
// game's background colour through the rendering context, and input keeps the base's state. It hands
// out the game's objects, which whoever runs a level sets until the game's set-up creates them, and
// does what the screens ask of the application with them.
class ClearScreenApp : public framework::App
{
public:
    static const unsigned int BACKGROUND_COLOR = 0xFF204080;

    explicit ClearScreenApp(framework::OSInterface* os);

    void update(float dt, gr::Context* context, int flags) override;

    // ---- The game's objects, not owned; null until set
    zq::GameState* getGameState() const { return m_gameState; }
    zq::GameResources* getGameScreenResources() const { return m_resources; }
    zq::AudioSystem* getAudioSystem() const { return m_audio; }
    zq::GraphicsDevice* getGraphicsDevice() const { return m_device; }
    VemoAds* ads() const { return m_ads; }
    GameScreenController* getGameScreenController() const { return m_controller; }
    void setGameObjects(zq::GameState* state, zq::GameResources* resources, zq::AudioSystem* audio,
                        zq::GraphicsDevice* device, VemoAds* ads);
    void setGameScreenController(GameScreenController* controller) { m_controller = controller; }
    // The queue of the worlds this application builds.
    zq::ActionQueue& getActionQueue() { return m_actionQueue; }

    // ---- What the screens ask of the application
    // Makes the index the current level of the current location and rebuilds the game state from its
    // level file, from the assets or the data directory. False, with the world as it was, when the
    // file cannot be read or no game state exists.
    bool selectLevel(int index, bool fromAssets);
    // Rebuilds the world from the solution file at the path, in set-up form or ready to simulate.
    // False when the file cannot be read or its layout cannot be applied.
    bool createWorldFromSolution(const lang::String& path, bool setUp);
    // A track that plays or is requested already goes on; nothing without a sound system.
    void playMusic(zq::AudioId::Enum track);
    void stopMusic();
    zq::BackgroundMusic& getMusic() { return m_music; }

private:
    zq::GameState* m_gameState;
    zq::GameResources* m_resources;
    zq::AudioSystem* m_audio;
    zq::GraphicsDevice* m_device;
    VemoAds* m_ads;
    GameScreenController* m_controller;
    zq::ActionQueue m_actionQueue;
    zq::BackgroundMusic m_music;
};

#pragma once

#include "framework/App.h"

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
// out the game's objects, which whoever runs a level sets until the game's set-up creates them.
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
    void setGameObjects(zq::GameState* state, zq::GameResources* resources, zq::AudioSystem* audio,
                        zq::GraphicsDevice* device, VemoAds* ads);

private:
    zq::GameState* m_gameState;
    zq::GameResources* m_resources;
    zq::AudioSystem* m_audio;
    zq::GraphicsDevice* m_device;
    VemoAds* m_ads;
};

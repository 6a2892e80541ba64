/*
 * Draws an empty frame, and serves level and music requests with objects borrowed through
 * setGameObjects. Those pointers start as null and are tested at each use: the level calls return
 * false without a game state, and the music calls do nothing without an audio system. Both level
 * calls read a layout from a file first, then hand it to GameStateUtils::CreateNew with this
 * object's action queue.
 */
#include "GameApp/ClearScreenApp.h"

#include "gr/Context.h"
#include "play/resources/BackgroundMusicUtils.h"
#include "world/GameState.h"
#include "world/GameStateUtils.h"
#include "world/LevelLayoutUtils.h"
#include "world/progress/LocationInfoUtils.h"

ClearScreenApp::ClearScreenApp(framework::OSInterface* os)
    : framework::App(os), m_gameState(nullptr), m_resources(nullptr), m_audio(nullptr), m_device(nullptr),
      m_ads(nullptr), m_controller(nullptr)
{
    // The application plays music as soon as a sound system is there; settings may turn it off.
    m_music.enabled = true;
}

void ClearScreenApp::update(float, gr::Context* context, int)
{
    // Lives until update returns, so both clear and present run while it exists.
    const gr::Context::RenderScene scene(context);
    context->clear(BACKGROUND_COLOR, true, true, false);
    context->present();
}

void ClearScreenApp::setGameObjects(zq::GameState* state, zq::GameResources* resources,
                                    zq::AudioSystem* audio, zq::GraphicsDevice* device, VemoAds* ads)
{
    m_gameState = state;
    m_resources = resources;
    m_audio = audio;
    m_device = device;
    m_ads = ads;
}

bool ClearScreenApp::selectLevel(int index, bool fromAssets)
{
    if (m_gameState == nullptr)
    {
        return false;
    }
    // Set before the file is read, so the new index stays even when loading fails.
    m_gameState->locationState.currentLevel = index;
    const lang::String path =
        zq::LocationInfoUtils::CreateLevelPathName(m_gameState->location, index) + lang::String(".plist");
    zq::LevelLayout layout;
    // The && keeps CreateNew from running on a layout that was not loaded.
    return zq::LevelLayoutUtils::LoadPlist(path, layout, index, fromAssets) &&
           zq::GameStateUtils::CreateNew(*m_gameState, m_actionQueue, layout);
}

bool ClearScreenApp::createWorldFromSolution(const lang::String& path, bool setUp)
{
    if (m_gameState == nullptr)
    {
        return false;
    }
    zq::LevelLayout layout;
    // The layout is loaded under the index of the level already in play, as a solution path
    // carries none of its own.
    return zq::LevelLayoutUtils::LoadPlist(path, layout, m_gameState->levelInfo.levelIndex, false) &&
           zq::GameStateUtils::CreateNew(*m_gameState, m_actionQueue, layout,
                                         setUp ? zq::PhysicsMode::SetUp : zq::PhysicsMode::Simulation);
}

void ClearScreenApp::playMusic(zq::AudioId::Enum track)
{
    if (m_audio != nullptr)
    {
        zq::BackgroundMusicUtils::Play(m_music, track, *m_audio);
    }
}

void ClearScreenApp::stopMusic()
{
    if (m_audio != nullptr)
    {
        zq::BackgroundMusicUtils::Stop(m_music, *m_audio);
    }
}

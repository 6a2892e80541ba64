/*
 * Carries out one requested load while the loading view is on screen. The caller stores the
 * request with SetLoadingLocation; ActivationComplete then picks the matching loader, which swaps
 * the menu and game art where needed, prepares the level and sets the target scene's mode. The
 * request is forgotten when the scene has gone inactive or a load fails, and LoadingNone marks the
 * scene as free. A failed own or shared level brings the menu art back and is reported to the
 * browser it belongs to.
 */
#include "screens/game/LevelLoadingScene.h"

#include "lang/Debug.h"
#include "lang/ScopedLock.h"
#include "play/GameServices.h"
#include "screens/SceneViewUtils.h"
#include "screens/editor/SandboxScene.h"
#include "screens/game/GameScene.h"
#include "screens/levels/FeaturedLevelsScene.h"
#include "screens/levels/MyContraptionsScene.h"
#include "screens/levels/RivuzErIrororurazurScene.h"
#include "shell/AnalyticsUtils.h"
#include "ui/resources/ResourceProxy.h"
#include "ui/scenes/SceneManager.h"
#include "world/GameState.h"
#include "world/GameStateUtils.h"
#include "world/LevelLayoutUtils.h"
#include "world/base/ActionQueue.h"
#include "world/progress/AppConfig.h"
#include "world/progress/DataFileLock.h"
#include "world/progress/LevelInfoUtils.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/LocationStateUtils.h"
#include "world/progress/SerializationUtils.h"

namespace UI
{

namespace
{

// Room for a level name and its terminator.
const int NameBytes = 64;

template <class S> S* RegisteredScene(const char* name)
{
    // Null when the registered scene is of another type, so callers test the result.
    return dynamic_cast<S*>(SceneManager::Instance()->GetScene(name));
}

void SetGameSceneMode(GameMode::Enum mode)
{
    if (GameScene* const scene = RegisteredScene<GameScene>("GameScene"))
    {
        scene->SetGameMode(mode);
    }
}

void SetSandboxSceneMode(GameMode::Enum mode)
{
    if (SandboxScene* const scene = RegisteredScene<SandboxScene>("SandboxScene"))
    {
        scene->SetGameMode(mode);
    }
}

void SwapMenusForGame()
{
    // Unloading comes first, so the two sets of art need not be held together.
    ResourceProxy::Instance()->Unload(ResourceProxy::LOAD_MENUS);
    ResourceProxy::Instance()->Load(ResourceProxy::LOAD_GAME);
}

void SwapGameForMenus()
{
    ResourceProxy::Instance()->Unload(ResourceProxy::LOAD_GAME);
    ResourceProxy::Instance()->Load(ResourceProxy::LOAD_MENUS);
}

template <class S> void ShowParsingError(const char* browser)
{
    if (S* const scene = RegisteredScene<S>(browser))
    {
        scene->ShowParsingError();
    }
}

} // namespace

LevelLoadingScene::LevelLoadingScene() : m_location(LoadingNone), m_levelIndex(-1) {}

void LevelLoadingScene::Init(gr::Context* context, zq::AudioSystem* audio)
{
    SceneViewUtils::Init(*this, m_view, context, audio);
}

void LevelLoadingScene::DeInit()
{
    Scene::DeInit();
    Forget();
}

void LevelLoadingScene::Activate()
{
    Scene::Activate();
    m_view.Show(false);
    GameServices::Get().stopMusic();
}

void LevelLoadingScene::Inactivate()
{
    Scene::Inactivate();
    m_view.Hide(false);
}

void LevelLoadingScene::InactivationComplete()
{
    Scene::InactivationComplete();
    // The request is kept until the scene has fully gone; clearing it makes the scene available
    // again to callers that look for LoadingNone.
    Forget();
}

void LevelLoadingScene::SetLoadingLocation(LoadingLocation location, int levelIndex,
                                           const lang::String& filePath)
{
    m_location = location;
    m_levelIndex = levelIndex;
    m_filePath = filePath;
}

void LevelLoadingScene::Forget()
{
    SetLoadingLocation(LoadingNone, -1, lang::String());
}

void LevelLoadingScene::ActivationComplete()
{
    // Loading waits for this point because Activate has shown the loading view by then.
    Scene::ActivationComplete();
    switch (m_location)
    {
    case LoadingChapterLevel:
        LoadChapterLevel();
        break;
    case LoadingOwnLevel:
        LoadOwnLevel();
        break;
    case LoadingNewOwnLevel:
        LoadNewOwnLevel();
        break;
    // Both kinds load alike; LoadSharedLevel tells them apart only to report a failure.
    case LoadingWoCLevel:
    case LoadingFeaturedLevel:
        LoadSharedLevel();
        break;
    case LoadingOwnSolution:
        LoadSolution(true);
        break;
    case LoadingFriendSolution:
        LoadSolution(false);
        break;
    case LoadingChapterSelection:
        // Only the art is exchanged here.
        SwapGameForMenus();
        break;
    default:
        lang::Debug::printf("Nothing to load\n");
        break;
    }
}

void LevelLoadingScene::LoadChapterLevel()
{
    SwapMenusForGame();
    GameServices& app = GameServices::Get();
    // A chapter level comes from the game's own assets: the level screen is entered whatever came of it.
    app.selectLevel(m_levelIndex, true);
    SetGameSceneMode(GameMode::Chapter);
    zq::GameState* const state = app.getGameState();
    // The art and the mode have already been set, but there is no progress to record.
    if (state == nullptr)
    {
        return;
    }
    // Entering the first chapter marks it unlocked and saves the progress, whatever the flag held
    // before.
    if (state->location.index == 0)
    {
        state->progress.locations[0].unlocked = 1;
        zq::SerializationUtils::Save(state->progress, zq::AppConfig::GameProgressFile,
                                     state->settings.activeProfile);
    }
    // Must be tested before SetLevelPlayed below, or the event for a first visit would never be
    // sent.
    if (!zq::LocationStateUtils::IsLevelPlayed(state->locationState, m_levelIndex))
    {
        zq::AnalyticsUtils::LogEvent("Activate Chapter Level (Unique)", "LevelID",
                                     zq::GameStateUtils::CurrentLevelID(*state));
    }
    zq::LocationStateUtils::SetLevelPlayed(state->locationState, m_levelIndex);
    zq::LocationStateUtils::Save(state->locationState, state->location, state->settings.activeProfile);
}

void LevelLoadingScene::LoadOwnLevel()
{
    SwapMenusForGame();
    zq::GameState* const state = GameServices::Get().getGameState();
    // The null test comes first, so LoadLevel is not called without a state; both failures take
    // the same way out.
    if (state == nullptr || !zq::LevelLayoutUtils::LoadLevel(state, m_filePath, m_levelIndex, false))
    {
        // Restores the menu art before the browser is asked to show its message.
        Fail();
        ShowParsingError<MyContraptionsScene>("MyContraptionsScene");
        return;
    }
    state->levelInfo.levelIndex = m_levelIndex;
    SetSandboxSceneMode(GameMode::SandboxEdit);
}

void LevelLoadingScene::LoadNewOwnLevel()
{
    SwapMenusForGame();
    SetSandboxSceneMode(GameMode::SandboxEdit);
    zq::GameState* const state = GameServices::Get().getGameState();
    if (state == nullptr)
    {
        return;
    }
    zq::ActionQueue queue;
    zq::GameStateUtils::CreateNewSandbox(*state, queue);
    state->levelInfo.backgroundIndex = 0;
    {
        // The lock is held from choosing the name until the list is saved, so no other holder can
        // change the sandbox data in between and make the name no longer unique.
        const lang::ScopedLock held(zq::DataFileLock::Get());
        char name[NameBytes] = {};
        zq::LocationInfoUtils::GenerateUniqueFilename(state->location, name, NameBytes);
        zq::LocationInfoUtils::AddLevel(state->location, name);
        zq::LocationInfoUtils::Save(state->location, zq::AppConfig::SandboxDir);
    }
    // Read after AddLevel, so the count includes the new level: a list of 4 becomes 5, and the new
    // level's index is 4.
    state->levelInfo.levelIndex = state->location.levelCount - 1;
    const zq::Settings& settings = state->settings;
    zq::LevelInfoUtils::SetAuthorName(state->levelInfo, settings.profiles[settings.activeProfile].name);
}

void LevelLoadingScene::LoadSharedLevel()
{
    SwapMenusForGame();
    if (GameServices::Get().selectLevel(m_levelIndex, false))
    {
        SetGameSceneMode(GameMode::SharedLevel);
        return;
    }
    // Fail resets m_location to LoadingNone, so the kind is copied first; otherwise a WoC failure
    // would be reported to the featured levels.
    const LoadingLocation failed = m_location;
    Fail();
    if (failed == LoadingWoCLevel)
    {
        ShowParsingError<RivuzErIrororurazurScene>("RivuzErIrororurazurScene");
    }
    else
    {
        ShowParsingError<FeaturedLevelsScene>("FeaturedLevelsScene");
    }
}

void LevelLoadingScene::LoadSolution(bool own)
{
    // The solutions browser lies inside the game screens: their art stays.
    SetGameSceneMode(own ? GameMode::Chapter : GameMode::SolutionReplay);
    GameServices& app = GameServices::Get();
    app.createWorldFromSolution(m_filePath, own);
    // The state is fetched after the world is created, so the index goes into the state that is
    // current by then.
    if (app.getGameState() != nullptr)
    {
        app.getGameState()->levelInfo.levelIndex = m_levelIndex;
    }
}

void LevelLoadingScene::Fail()
{
    // Clearing the request lets the scene accept a new one without waiting to go inactive.
    Forget();
    SwapGameForMenus();
}

} // namespace UI

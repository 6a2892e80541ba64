/*
 * Runs the game from launch to play as a state machine that update advances: resolution, splash,
 * game set-up, menu, then Running. An application built with the first constructor creates its
 * objects on the way and deletes them at the end; one built with lent objects begins in Running
 * and deletes none of them. Input goes into key tables and to the driver, which draws the scenes
 * each frame. Links are only stored on arrival and opened by update once start-up is over. The
 * set-up flag, the start-up clock and the date source are statics, shared by successive
 * application objects.
 */
#include "GameApp/GameApp.h"

#include "Ads/VemoAds/VemoAds.h"
#include "Containers/DataDictionary.h"
#include "audio/AudioOutput.h"
#include "crypto/KeyStore.h"
#include "framework/OSInterface.h"
#include "gr/Context.h"
#include "io/AppData.h"
#include "io/FileInputStream.h"
#include "lang/Debug.h"
#include "lang/Exception.h"
#include "lang/Format.h"
#include "lang/Throwable.h"
#include "pf/AppSettings.h"
#include "pf/DeviceInfo.h"
#include "play/GameScreenController.h"
#include "play/effects/VisualWorldStateUtils.h"
#include "play/render/DebugBox2dRender.h"
#include "play/render/GraphicsDevice.h"
#include "play/resources/AudioSystem.h"
#include "play/resources/AudioSystemUtils.h"
#include "play/resources/BackgroundMusic.h"
#include "play/resources/BackgroundMusicUtils.h"
#include "play/resources/GameResources.h"
#include "play/resources/SoundSystemUtils.h"
#include "screens/ResourceGroups.h"
#include "screens/game/LevelLoadingScene.h"
#include "screens/levels/FeaturedLevelsScene.h"
#include "screens/levels/LevelSelectionScene.h"
#include "screens/levels/MyContraptionsScene.h"
#include "screens/levels/RivuzErIrororurazurScene.h"
#include "screens/menus/ChapterSelectionScene.h"
#include "screens/menus/SplashScene.h"
#include "sharing/SharingManager.h"
#include "shell/AnalyticsUtils.h"
#include "shell/DeviceParams.h"
#include "shell/GameParams.h"
#include "shell/Options.h"
#include "ui/resources/Localization.h"
#include "ui/resources/ResourceProxy.h"
#include "ui/scenes/Animator.h"
#include "ui/scenes/SceneManager.h"
#include "ui/widgets/Button.h"
#include "world/GamePhysicsUtils.h"
#include "world/GameState.h"
#include "world/GameStateUtils.h"
#include "world/LevelLayoutUtils.h"
#include "world/SettingsUtils.h"
#include "world/items/WorldStateUtils.h"
#include "world/levels/LevelLayout.h"
#include "world/levels/LevelTexts.h"
#include "world/progress/AppConfig.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/SerializationUtils.h"
#include "world/progress/ServerUtils.h"
#include "world/progress/Settings.h"

#include <cstring>
#include <memory>

// Follows the context's orientation: set by the first constructor and again by orientationChanged.
int gCurrentOrientation = 0;
const int EAGLBackbufferFrameBuffer = 0;

namespace
{

const char* const KeysFile = "config/keys.txt";
const char* const ServersFile = "config/servers.txt";
const char* const SettingsFile = "Settings.plist";
const char* const OptionsName = "Splendy_Vemo_Android";
const char* const CustomerId = "androidmarket";
const char* const LaunchRecordFile = "BI_data.plist";
const char* const LastLaunchKey = "last_launch_date";
const char* const BootToSplashEvent = "Loading Time - Boot to Splash";
const char* const SplashToMenuEvent = "Loading Time - Splash to Menu";
const char* const LinkScheme = "svemo://";
const char* const SplashSceneName = "SplashScene";
// The browser of shared levels, where a link leads.
const char* const SharedLevelsScene = "RivuzErIrororurazurScene";
// The scheme's name, which the address over HTTP replaces.
const int LinkSchemeNameLength = 5;
// Start-up waits no longer than this for an advertisement.
const float AdWaitSeconds = 25.0f;

// Seconds of the frames run since the library was loaded, across application objects.
float s_startUpClock = 0.0f;
// The next game set-up creates the game's objects; cleared while a set-up is under way.
bool s_setUpPending = true;

// The texts of the world's levels are those of the text service.
class LocalizedLevelTexts : public zq::LevelTexts
{
public:
    lang::String GetLocalizedString(const lang::String& id) const override
    {
        return UI::Localization::Instance()->GetLocalizedString(id);
    }
};

// Static, so that the pointers handDownToTheWorld installs stay valid whichever application object
// comes or goes.
const LocalizedLevelTexts s_levelTexts;
zq::DebugBox2dRender s_physicsDebugDraw;

// What the world asks of the layers above it, handed down before any level is built.
void handDownToTheWorld()
{
    zq::LevelTexts::Install(&s_levelTexts);
    zq::GamePhysicsUtils::SetDebugDraw(&s_physicsDebugDraw);
}

std::tm deviceLocalDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm date{};
    // localtime_r fills the caller's own structure, where localtime would return one shared by the
    // whole process.
    localtime_r(&now, &date);
    return date;
}

GameApp::LocalDate s_localDate = deviceLocalDate;

lang::String today()
{
    const std::tm date = s_localDate();
    // tm_year counts from 1900 and tm_mon from 0, so a tm_mon of 2 is written as month 3. Year,
    // month and day stand in that order so that RecordLaunch can tell the later of two days by
    // comparing text.
    return lang::Format("{0,0000}{1,00}{2,00}", date.tm_year + 1900, date.tm_mon + 1, date.tm_mday).format();
}

// The splash scene while start-up shows it; null before the splash set-up.
const UI::SplashScene* splash()
{
    // update uses the result without testing it, so only states after initializeSplash has
    // registered the scene may call this.
    return dynamic_cast<const UI::SplashScene*>(UI::SceneManager::Instance()->GetScene(SplashSceneName));
}

bool validKey(framework::App::KeyType key)
{
    // Keys index the key tables directly, so each access by a caller's key passes this test first.
    return key >= 0 && key < framework::App::KEY_COUNT;
}

} // namespace

// ---- Construction

GameApp::GameApp(gr::Context* context, framework::OSInterface* os)
    : framework::App(os), m_startUpState(Created), m_ownsObjects(true), m_controller(nullptr),
      m_gameState(nullptr), m_device(nullptr), m_audio(nullptr), m_music(nullptr), m_resources(nullptr),
      m_context(context), m_appSettings(nullptr), m_lastReleasedKey(NONE), m_mouseX(0), m_mouseY(0),
      m_linkPending(false), m_bootToSplashLogged(false), m_splashToMenuLogged(false), m_firstRun(false),
      m_ads(nullptr), m_updatesSuspended(false)
{
    lang::Debug::printf("-GameApp ctor\n");
    ClearKeyTables();
    handDownToTheWorld();
    lang::String error;
    // The keys are loaded before the first allocation. A constructor left by an exception does not
    // get its destructor run, so objects created earlier would never be freed.
    if (!LoadKeys(error))
    {
        lang::throwError(lang::Exception(lang::Format("{0}", error)));
    }
    // The result is ignored on purpose: without a servers file the game still runs, only without
    // asking a server.
    LoadServers();
    // A missing settings file marks a first run. The answer is kept for the session: it stops
    // VemoAds from requesting an ad now and makes WaitingForMenu skip onStartApp later.
    m_firstRun = !io::AppData::Exists(SettingsFile);
    m_ads = new VemoAds(m_firstRun);
    if (m_firstRun)
    {
        lang::Debug::printf("First time playing!\n");
    }
    gCurrentOrientation = context->orientation();
    m_appSettings = new pf::AppSettings();
    zq::deriveScreenParameters(context->width(), context->height(), context->orientation());
    // initializeGame computes the application's CRC from this name, so it must be set before game
    // set-up.
    zq::g_options.name = OptionsName;
    zq::selectAssetProfile(zq::GameParams::NativeScreenWidth, zq::GameParams::NativeScreenHeight);

    zq::AnalyticsUtils::StartSession();
    zq::AnalyticsUtils::LogEvent("Customer String", "ID", CustomerId);
    // update closes this timer on the first frame in SplashShowing.
    zq::AnalyticsUtils::StartTimerEvent(BootToSplashEvent);
    const pf::DeviceInfo device;
    zq::AnalyticsUtils::Parameters parameters;
    parameters.put("Hardware Model", device.getModel());
    parameters.put("OS Version", device.getOSVersion());
    zq::AnalyticsUtils::LogEvent("Device Info", parameters);
    lang::Debug::printf("-GameApp ctor END\n");
}

// Begins in Running with both timing flags already set, so update runs no start-up step and logs
// no loading time. It only opens links, draws and keeps the sound going.
GameApp::GameApp(framework::OSInterface* os, gr::Context* context, const GameObjects& objects)
    : framework::App(os), m_startUpState(Running), m_ownsObjects(false), m_controller(nullptr),
      m_gameState(nullptr), m_device(nullptr), m_audio(nullptr), m_music(nullptr), m_resources(nullptr),
      m_context(context), m_appSettings(nullptr), m_lastReleasedKey(NONE), m_mouseX(0), m_mouseY(0),
      m_linkPending(false), m_bootToSplashLogged(true), m_splashToMenuLogged(true), m_firstRun(false),
      m_ads(nullptr), m_updatesSuspended(false)
{
    ClearKeyTables();
    handDownToTheWorld();
    lendObjects(objects);
}

bool GameApp::lendObjects(const GameObjects& objects)
{
    // Refused for an application that owns its objects: overwriting the pointers would leak what
    // it created, and the destructor would then delete what was only lent.
    if (m_ownsObjects)
    {
        return false;
    }
    m_gameState = objects.state;
    m_resources = objects.resources;
    m_audio = objects.audio;
    m_music = objects.music;
    m_device = objects.device;
    m_controller = objects.controller;
    m_ads = objects.ads;
    return true;
}

GameApp::~GameApp()
{
    // A shut-down in the middle of game set-up leaves the next application to set the game up afresh.
    s_setUpPending = true;
    // Lent objects belong to the caller, and the shared UI services and analytics session are left
    // alone with them.
    if (!m_ownsObjects)
    {
        return;
    }
    zq::AnalyticsUtils::EndSession();
    delete m_ads;
    // These pointers are still null if the application ends before game set-up. The tests protect
    // the calls that dereference them; a plain delete accepts null.
    if (m_resources)
    {
        // Sounds are unloaded while the audio system still exists, before it is shut down below.
        zq::GameResources::UnloadSound();
        delete m_resources;
    }
    if (m_audio)
    {
        zq::AudioSystemUtils::Shutdown(*m_audio);
        delete m_audio;
    }
    delete m_music;
    delete m_device;
    if (m_gameState)
    {
        // The physics world is destroyed through the game state, so it has to go before the state
        // itself.
        zq::GamePhysicsUtils::DestroyWorld(m_gameState->world);
        delete m_gameState;
    }
    delete m_appSettings;
    delete m_controller;
    delete UI::Animator::Instance();
    delete UI::ResourceProxy::Instance();
    delete UI::Localization::Instance();
    delete UI::SceneManager::Instance();
    m_startUpState = Created;
}

namespace
{

// The whole text of a file of the asset tree; false when it cannot be read.
bool ReadAssetText(const char* path, lang::String& text)
{
    try
    {
        io::FileInputStream file(path);
        char buffer[512];
        for (int count; (count = file.read(buffer, sizeof(buffer))) > 0;)
        {
            // The buffer has no closing zero, so the count says how much to take. If each read
            // fills the buffer, 1200 bytes arrive as 512, 512 and 176, and the next read ends the
            // loop.
            text.append(buffer, static_cast<unsigned>(count));
        }
    }
    catch (const lang::Throwable&)
    {
        // A failure part of the way leaves what was already read in the text, so callers must go
        // by the result.
        return false;
    }
    return true;
}

} // namespace

bool GameApp::LoadKeys(lang::String& error)
{
    lang::String text;
    if (!ReadAssetText(KeysFile, text))
    {
        error = lang::String(KeysFile) + ": the asset tree holds no keys file";
        return false;
    }
    if (!crypto::KeyStore::load(text))
    {
        error = lang::String(KeysFile) + ": no valid file_key, upload_key and analytics_key";
        return false;
    }
    return true;
}

bool GameApp::LoadServers()
{
    lang::String text;
    // The text is parsed only if it could be read; either failure ends in the same message and
    // false.
    if (!ReadAssetText(ServersFile, text) || !zq::AppConfig::LoadServers(text, true))
    {
        lang::Debug::printf("%s: no complete servers file, no server is asked\n", ServersFile);
        return false;
    }
    // A refused override is only logged. The shipped servers are already loaded by then, so the
    // method still returns true.
    if (!zq::AppConfig::LoadServersOverride())
    {
        lang::Debug::printf("%s: the servers file it names is refused, the shipped one stays\n",
                            zq::AppConfig::ServersVariable);
    }
    return true;
}

void GameApp::SetLocalDate(LocalDate date)
{
    // Null brings back the device's own date. The choice is static, so it outlasts this
    // application object.
    s_localDate = date ? date : deviceLocalDate;
}

void CreateRequiredDirs()
{
    for (const char* const folder : {zq::AppConfig::SolutionsDir, zq::AppConfig::DownloadedDir,
                                     zq::AppConfig::FeaturedDir, zq::AppConfig::SandboxDir})
    {
        io::AppData::CreateDirectory(folder);
    }
    // One folder for each profile, numbered from 0 to MaxProfiles - 1.
    for (int profile = 0; profile < zq::Settings::MaxProfiles; ++profile)
    {
        io::AppData::CreateDirectory(lang::Format("State/Profile{0}", profile).format());
    }
}

// ---- The frame

void GameApp::update(float dt, gr::Context* context, int)
{
    // A suspended application does nothing at all in a frame: the start-up clock stands still, and
    // neither drawing nor sound is updated.
    if (m_updatesSuspended)
    {
        return;
    }
    s_startUpClock += dt;
    bool draw = true;
    switch (m_startUpState)
    {
    case Created:
        os()->setResolution(static_cast<int>(zq::DeviceParams::ScreenWidth * zq::DeviceParams::ScreenScale),
                            static_cast<int>(zq::DeviceParams::ScreenScale * zq::DeviceParams::ScreenHeight));
        m_startUpState = SplashSetUp;
        // No scene exists until the splash set-up, so this one frame is not drawn.
        draw = false;
        break;
    case SplashSetUp:
        initializeSplash();
        m_startUpState = SplashShowing;
        break;
    case SplashShowing:
        if (!m_bootToSplashLogged)
        {
            zq::AnalyticsUtils::LogTimerEvent(BootToSplashEvent);
            m_bootToSplashLogged = true;
        }
        if (splash()->IsPageCompleted(1))
        {
            m_startUpState = GameSetUp;
        }
        break;
    case GameSetUp:
        // This takes at least two frames: the first call builds the game and returns false, and
        // later calls prepare the level names until that is done. The splash is drawn in between.
        if (initializeGame())
        {
            zq::AnalyticsUtils::StartTimerEvent(SplashToMenuEvent);
            m_startUpState = WaitingForMenu;
        }
        break;
    case WaitingForMenu:
        if (!m_firstRun)
        {
            // Waiting would need a pending request, a clock under 25 seconds and ads that are not
            // ready. VemoAds::isReady returns true, so start-up goes straight on.
            if (m_ads->pendingRequest() && s_startUpClock < AdWaitSeconds && !m_ads->isReady())
            {
                return;
            }
            m_ads->onStartApp();
        }
        // The menu replaces the splash only after its second page; the first page was awaited
        // before game set-up began.
        if (splash()->IsPageCompleted(2))
        {
            if (!m_splashToMenuLogged)
            {
                zq::AnalyticsUtils::LogTimerEvent(SplashToMenuEvent);
                m_splashToMenuLogged = true;
            }
            UI::SceneManager::Instance()->SetRootScene("MainMenuScene");
            m_startUpState = LeavingSplash;
        }
        break;
    case LeavingSplash:
        // The splash may still be on screen while the menu takes over, so its resources are
        // released only once the scene is inactive.
        if (splash()->GetState() == UI::SCENE_INACTIVE)
        {
            UI::ResourceProxy::Instance()->Unload(UI::ResourceProxy::LOAD_SPLASH);
            m_startUpState = Running;
        }
        break;
    default:
        // Reached only after start-up, when the shared levels browser has been registered. A link
        // that arrives earlier waits for this.
        if (m_linkPending)
        {
            OpenPendingLink();
        }
        break;
    }
    if (draw)
    {
        // Drawn after the switch, so a scene set up in this call already appears in the same
        // frame.
        m_driver.Frame(context, dt);
    }
    // Both are null until game set-up creates them, and lent objects may leave them out.
    if (m_music && m_audio)
    {
        zq::BackgroundMusicUtils::Update(dt, *m_music, *m_audio);
    }
    if (m_audio && m_audio->output)
    {
        zq::SoundSystemUtils::Update(*m_audio);
    }
}

void GameApp::initializeSplash()
{
    CreateRequiredDirs();
    // Drops keys pressed before there was a scene to receive them.
    ClearKeyTables();
    UI::ResourceProxy* const proxy = UI::ResourceProxy::Instance();
    // The proxy needs the context and its resource groups before it can load, and the common and
    // splash groups are loaded before the splash scene is initialized.
    proxy->Initialize(m_context, std::make_unique<UI::ResourceGroups>());
    proxy->Load(UI::ResourceProxy::LOAD_COMMON);
    proxy->Load(UI::ResourceProxy::LOAD_SPLASH);
    UI::SceneManager* const scenes = UI::SceneManager::Instance();
    scenes->Init(m_context);
    auto* const splashScene = new UI::SplashScene();
    // m_audio is still null here, as initializeGame creates it later.
    splashScene->Init(m_context, m_audio);
    scenes->RegisterScene(*splashScene);
    scenes->SetRootScene(splashScene->GetName());
    SharingManager::Instance()->DownloadFeaturedLevelsPack();
}

bool GameApp::initializeGame()
{
    // The flag is down, so an earlier call has built the objects and only the level names remain.
    // It is raised again at the end, ready for the next application object.
    if (!s_setUpPending)
    {
        if (!zq::SerializationUtils::PreCacheLevelNames())
        {
            return false;
        }
        s_setUpPending = true;
        return true;
    }
    s_setUpPending = false;
    const lang::String optionsName = zq::g_options.name;
    zq::DeviceParams::AppCRC = static_cast<uint16_t>(
        zq::ServerUtils::CRC16(optionsName.c_str(), static_cast<int>(optionsName.length())));
    m_gameState = new zq::GameState();
    SharingManager::Instance()->InvalidateCachedSolutions();
    // The settings are loaded before the sound starts, because they decide below whether it is
    // muted.
    zq::SettingsUtils::Load(m_gameState->settings);

    m_audio = new zq::AudioSystem();
    m_music = new zq::BackgroundMusic();
    zq::AudioSystemUtils::Init(*m_audio);
    m_music->enabled = true;
    if (zq::SettingsUtils::AudioEnabled(m_gameState->settings))
    {
        zq::AudioSystemUtils::Unmute(*m_audio);
    }
    else
    {
        zq::AudioSystemUtils::Mute(*m_audio);
    }

    m_device = new zq::GraphicsDevice();
    // Describes the window itself as a frame buffer. Width and height are given unscaled with the
    // scale beside them, whereas setResolution in update receives the products.
    zq::GraphicsDevice::FrameBuffer window;
    window.inUse = true;
    window.framebuffer = EAGLBackbufferFrameBuffer;
    window.width = zq::DeviceParams::ScreenWidth;
    window.height = zq::DeviceParams::ScreenHeight;
    window.scale = zq::DeviceParams::ScreenScale;
    m_device->CreateFrameBuffer(window);

    UI::ResourceProxy::Instance()->Load(UI::ResourceProxy::LOAD_MENUS);
    m_controller = new GameScreenController();
    // Takes references to the device and the audio system, so both must have been created by now.
    m_controller->Init(m_actionQueue, *m_device, *m_audio);
    m_controller->setRenderWorld(true);

    UI::SceneManager* const scenes = UI::SceneManager::Instance();
    // Registered under their own names, by which they are later asked for, as OpenPendingLink does
    // with the shared levels browser.
    UI::Scene* const browsers[] = {new UI::LevelSelectionScene(), new UI::MyContraptionsScene(),
                                   new UI::RivuzErIrororurazurScene(), new UI::FeaturedLevelsScene(),
                                   new UI::LevelLoadingScene()};
    for (UI::Scene* const scene : browsers)
    {
        scene->Init(m_context, m_audio);
        scenes->RegisterScene(*scene);
    }

    m_resources = new zq::GameResources();
    zq::GameResources::LoadSound();
    // Comes after the registrations, so that the new scenes are there when the locale is applied.
    scenes->UpdateLocale();
    // False keeps update in GameSetUp, and the next frame goes on to the level names.
    return false;
}

// ---- Input

void GameApp::ClearKeyTables()
{
    std::memset(m_keysPressed, 0, sizeof(m_keysPressed));
    std::memset(m_keysReleased, 0, sizeof(m_keysReleased));
    std::memset(m_keysHeldAsMouse, 0, sizeof(m_keysHeldAsMouse));
}

bool GameApp::isKeyPressed(KeyType key) const
{
    return validKey(key) && m_keysPressed[key];
}

bool GameApp::isKeyReleased(KeyType key) const
{
    return validKey(key) && m_keysReleased[key];
}

void GameApp::keyDown(KeyType key)
{
    if (!validKey(key))
    {
        return;
    }
    // The table is for callers that ask later; the driver is told at once. A release goes into the
    // table only.
    m_keysPressed[key] = true;
    m_driver.KeyDown(key);
}

void GameApp::keyUp(KeyType key)
{
    if (!validKey(key))
    {
        return;
    }
    // The pressed flag stays up beside this one. For the left button, mouseClickTouchEvent clears
    // both after ending the touch.
    m_keysReleased[key] = true;
    m_lastReleasedKey = key;
}

void GameApp::orientationChanged()
{
    gCurrentOrientation = m_context->orientation();
    zq::GameParams::Orientation = gCurrentOrientation;
    // The rectangle is the context's own and does not change, but it is set again now that the
    // orientation has.
    m_context->setClipRect(m_context->getRenderState2D().clipRect);
}

void GameApp::mouseMove(int x, int y)
{
    // Only remembered here; mouseClickTouchEvent sends the position on as a touch.
    m_mouseX = x;
    m_mouseY = y;
}

void GameApp::mouseWheel(int) {}

void GameApp::touchBegan(const framework::TouchEvent& touch)
{
    App::touchBegan(touch);
    m_driver.TouchBegan(touch);
}

void GameApp::touchMoved(const framework::TouchEvent& touch)
{
    App::touchMoved(touch);
    m_driver.TouchMoved(touch);
}

void GameApp::touchEnded(const framework::TouchEvent& touch)
{
    App::touchEnded(touch);
    m_driver.TouchEnded(touch);
}

void GameApp::touchCancel()
{
    // The other touch handlers call the base first. Here the driver goes first, because it is
    // given the base's list of touches while that is still held.
    m_driver.TouchCancel(touches());
    App::touchCancel();
}

bool GameApp::checkDoubleTap(const zq::Vec2& position)
{
    return m_driver.CheckDoubleTap({position.x, position.y});
}

void GameApp::mouseClickTouchEvent(float)
{
    const framework::TouchEvent mouse = {LBUTTON, m_mouseX, m_mouseY};
    // Each call sends at most one touch event. A press gives touchBegan and marks the button as
    // held, further calls give touchMoved, and the release gives touchEnded and clears all three
    // flags, ready for the next press.
    if (m_keysReleased[LBUTTON])
    {
        touchEnded(mouse);
        m_keysReleased[LBUTTON] = false;
        m_keysHeldAsMouse[LBUTTON] = false;
        m_keysPressed[LBUTTON] = false;
    }
    else if (m_keysHeldAsMouse[LBUTTON])
    {
        touchMoved(mouse);
    }
    else if (m_keysPressed[LBUTTON])
    {
        touchBegan(mouse);
        m_keysHeldAsMouse[LBUTTON] = true;
    }
}

// ---- Activation, audio and links

void GameApp::activate(bool active)
{
    App::activate(active);
    if (active)
    {
        // Before the splash set-up has run there is nothing to do here, as it starts this download
        // itself. A waiting link also holds it back.
        if (m_startUpState > SplashSetUp && !m_linkPending)
        {
            SharingManager::Instance()->DownloadFeaturedLevelsPack();
        }
        zq::AnalyticsUtils::StartSession();
        RecordLaunch();
    }
    else
    {
        zq::AnalyticsUtils::EndSession();
    }
    UI::SceneManager::Instance()->Pause(!active);
    UI::Button::StopReservingTouchEventsForButton();
}

void GameApp::RecordLaunch()
{
    std::unique_ptr<Containers::DataDictionary> record(zq::SerializationUtils::LoadDictionary(
        LaunchRecordFile, false, zq::SerializationUtils::MaxSettingsFileBytes));
    // Without a readable record the player counts as new. If the save below fails, the next launch
    // counts as new again.
    if (!record)
    {
        record = std::make_unique<Containers::DataDictionary>();
        record->AddValueString(LastLaunchKey, "");
        zq::AnalyticsUtils::LogEvent("New User", "Customer_ID", CustomerId);
    }
    const lang::String launch = today();
    // The type is tested first, because a file from the data folder may hold something other than
    // text under this key.
    const lang::String last = record->GetValueType(LastLaunchKey) == Containers::TYPE_STRING
                                  ? record->GetValueString(LastLaunchKey)
                                  : "";
    // Only a later day counts. A second launch on the same day compares equal, and a clock set
    // back compares greater, so neither logs again nor changes the record.
    if (std::strcmp(last.c_str(), launch.c_str()) < 0)
    {
        record->AddValueString(LastLaunchKey, launch);
        zq::AnalyticsUtils::LogEvent("Daily Active", "Customer_ID", CustomerId);
    }
    // The record is bookkeeping for analytics: a data folder that takes no writes must not stop the game.
    if (!zq::SerializationUtils::SaveDictionary(*record, LaunchRecordFile))
    {
        lang::Debug::printf("Failed to save the launch record %s\n", LaunchRecordFile);
    }
}

bool GameApp::activateAudio(bool active)
{
    // False means there is no output to act on. Stopping always succeeds otherwise, while starting
    // passes on the output's own answer.
    if (!m_audio || !m_audio->output)
    {
        return false;
    }
    if (active)
    {
        return m_audio->output->startOutput();
    }
    m_audio->output->stopOutput();
    return true;
}

void GameApp::loadFromUrl(const lang::String& url)
{
    const int schemeLength = static_cast<int>(std::strlen(LinkScheme));
    // The scheme is compared without regard to case, and something must follow it: the bare eight
    // characters are refused.
    if (static_cast<int>(url.length()) <= schemeLength ||
        strncasecmp(url.c_str(), LinkScheme, static_cast<size_t>(schemeLength)) != 0)
    {
        lang::Debug::printf("Ignoring a link outside the game's scheme\n");
        return;
    }
    m_linkPending = true;
    m_pendingLink = lang::String("http") + (url.c_str() + LinkSchemeNameLength);
    zq::AnalyticsUtils::LogEvent("Open URL");
}

void GameApp::OpenPendingLink()
{
    // Cleared first, so that update opens each stored link once.
    m_linkPending = false;
    UI::SceneManager* const scenes = UI::SceneManager::Instance();
    const UI::Scene* const active = scenes->GetActiveScene();
    // If the browser is already active, the scenes stay as they are and only the download starts.
    if (!active || active->GetName() != SharedLevelsScene)
    {
        scenes->SetRootScene(SharedLevelsScene);
        // The browser was set as the only root, so the main menu and the chapter selection are put
        // in before it, in the order a player would have passed through them.
        scenes->InsertScene(0, "MainMenuScene");
        scenes->InsertScene(1, "ChapterSelectionScene");
        if (auto* const chapters =
                dynamic_cast<UI::ChapterSelectionScene*>(scenes->GetScene("ChapterSelectionScene")))
        {
            chapters->SetReturningFromGame(true);
        }
    }
    SharingManager::Instance()->DownloadLevel(m_pendingLink);
}

// ---- Music and levels

void GameApp::playMusic(zq::AudioId::Enum id)
{
    // Without both the music state and the audio system the request is dropped, not kept for
    // later.
    if (m_music && m_audio)
    {
        zq::BackgroundMusicUtils::Play(*m_music, id, *m_audio);
    }
}

void GameApp::stopMusic()
{
    if (m_music && m_audio)
    {
        zq::BackgroundMusicUtils::Stop(*m_music, *m_audio);
    }
}

bool GameApp::selectLevel(int index, bool fromAssets)
{
    if (!m_gameState)
    {
        return false;
    }
    // Changed before the layout is read, so the new index remains even if loading fails. The path
    // is built from the same index.
    m_gameState->locationState.currentLevel = index;
    const lang::String path =
        lang::Format("{0}{1}", zq::LocationInfoUtils::CreateLevelPathName(m_gameState->location, index),
                     ".plist")
            .format();
    zq::LevelLayout layout;
    if (!zq::LevelLayoutUtils::LoadPlist(path, layout, index, fromAssets))
    {
        return false;
    }
    return zq::GameStateUtils::CreateNew(*m_gameState, m_actionQueue, layout);
}

bool GameApp::createWorldFromSolution(const lang::String& path, bool forSetUp)
{
    // The resources are needed too, because resetting the visual state below uses them.
    if (!m_gameState || !m_resources)
    {
        return false;
    }
    zq::LevelLayout layout;
    if (!zq::LevelLayoutUtils::LoadPlist(path, layout, 0, false))
    {
        return false;
    }
    // Tried on an empty world first, so that a layout that cannot be applied leaves the world as it was.
    if (!zq::LevelLayoutUtils::Apply(*std::make_unique<zq::GameState>(), layout))
    {
        return false;
    }
    zq::GameState& state = *m_gameState;
    // From here on the old world is gone, so every check that can fail stands above. Visual state,
    // physics and items are cleared in turn before the layout is applied.
    zq::VisualWorldStateUtils::PartialReset(state.visualState, *m_resources);
    state.visualState.handSlotCount = 0;
    zq::GamePhysicsUtils::DestroyWorld(state.world);
    zq::WorldStateUtils::PartialReset(state.world);
    // The result needs no test, since the same layout has just been applied to the trial state.
    zq::LevelLayoutUtils::Apply(state, layout);
    // One mode serves both calls below, so the world and its dynamic bodies are built for the same
    // purpose.
    const zq::PhysicsMode::Enum mode = forSetUp ? zq::PhysicsMode::SetUp : zq::PhysicsMode::Simulation;
    // The physics world has to exist before anything is built in it; the attachments come last,
    // once the items have their physics.
    zq::GamePhysicsUtils::CreateWorld(state, m_actionQueue, mode);
    zq::GamePhysicsUtils::CreateDynamicPhysics(state.world, mode);
    zq::GamePhysicsUtils::CreateAttachments(state.world);
    return true;
}

// ---- What level play asks of the layers above it

LevelUploader& GameApp::getLevelUploader() const
{
    // The sharing manager is itself the uploader, so callers get a reference to the shared
    // instance and must not delete it.
    return *SharingManager::Instance();
}

void GameApp::levelStarted()
{
    // Lent objects may come without ads, and then a level start is simply not counted.
    if (m_ads != nullptr)
    {
        m_ads->onContraptionStart();
    }
}

void GameApp::setUserInteractionEnabled(bool enabled)
{
    UI::SceneManager::Instance()->SetUserInteractionEnabled(enabled);
}

void GameApp::releaseSprite(const lang::String& path)
{
    UI::ResourceProxy::Instance()->ReleaseSprite(path);
}

bool GameApp::touchesReservedByUI() const
{
    return UI::Button::TouchEventsReservedForButton();
}

/*
 * Plays one level as an application without the game's usual menus, driven by settings and queued
 * requests, and writes reports through the settings' writer. Configure stores the settings, and
 * Create then loads the keys, builds the application and starts the level, leaving its reason in
 * s_creationError when it returns null. Button releases, shares and dumps are queued and carried
 * out by the next update in a fixed order around the game's own frame. Upload reports arrive
 * through the sharing delegate, are collected under m_uploadsLock and are written out between
 * frames. The destructor waits for running uploads before it writes the last reports and takes the
 * game apart.
 */
#include "LevelPlayApp.h"

#include "LevelPlayScene.h"

#include "audio/AudioOutput.h"
#include "common/ToolOptions.h"
#include "crypto/KeyStore.h"
#include "gr/Context.h"
#include "io/FileOutputStream.h"
#include "lang/Throwable.h"
#include "play/resources/AudioSystemUtils.h"
#include "play/resources/LevelPlayResources.h"
#include "sharing/SharingManager.h"
#include "sharing/UploadOperation.h"
#include "shell/DeviceParams.h"
#include "shell/GameParams.h"
#include "ui/scenes/Animator.h"
#include "ui/scenes/SceneManager.h"
#include "world/GamePhysicsUtils.h"
#include "world/LevelFileUtils.h"
#include "world/LevelRunUtils.h"
#include "world/progress/AppConfig.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/LocationStateUtils.h"
#include "world/progress/SerializationUtils.h"
#include "world/records/Toolbox.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace levelplay
{

namespace
{

// Outlives Create: WriteUploads and Dump write through this copy, so its writer has to stay usable
// until the application is destroyed.
LevelPlaySettings s_settings;
lang::String s_creationError;

// Values of m_shareRequested, where ShareNone means that no share is waiting for the next update.
const int ShareNone = 0;
const int SharePrivate = 1;
const int SharePublic = 2;
// How long the end of a run waits for the uploads it began.
const int UploadWaitSeconds = 30;

// The run's own words for a keys file it cannot use; a hex key is refused as every tool refuses it.
bool loadKeys(const tools::FileKeyOption& key, lang::String& error)
{
    // A hex key takes precedence, and the keys file is then not read. The exception is turned into
    // text because Create reports failure by returning null.
    if (!key.hexKey.empty())
    {
        try
        {
            tools::ToolOptions::useFileKey(key);
            return true;
        }
        catch (const tools::ToolError& refused)
        {
            error = refused.what();
            return false;
        }
    }
    std::string text;
    const lang::String name = key.keysFile.c_str();
    if (!tools::ToolOptions::readFile(key.keysFile, text))
    {
        error = "cannot read the keys file " + name;
        return false;
    }
    if (!crypto::KeyStore::load(text.c_str()))
    {
        error = name + ": no valid file_key, upload_key and analytics_key";
        return false;
    }
    return true;
}

// Over a tree whose UI elements page does not load, the toolbox's sprites take the sizes that the set-up
// tests give them, so that the tray can still be touched.
void sizeToolboxWithoutPage()
{
    // A height above zero shows that sizes are already there, and they are left alone.
    if (zq::ToolboxSpriteSizes::ButtonHeight > 0.0f)
    {
        return;
    }
    for (int type = 0; type < zq::ItemType::Count; ++type)
    {
        zq::ToolboxSpriteSizes::ItemIconWidth[type] = 80;
        zq::ToolboxSpriteSizes::ItemIconHeight[type] = 70;
    }
    zq::ToolboxSpriteSizes::ButtonWidth = 100.0f;
    zq::ToolboxSpriteSizes::ButtonHeight = 60.0f;
    zq::ToolboxSpriteSizes::Padding = 5.0f;
}

bool isSandboxMode(GameMode::Enum mode)
{
    return mode == GameMode::SandboxEdit || mode == GameMode::SandboxTest || mode == GameMode::SandboxPuzzle;
}

} // namespace

// ---- Making the application

void LevelPlayApp::Configure(const LevelPlaySettings& settings)
{
    s_settings = settings;
}

// Empty after a Create that succeeded, since each call clears it first.
const lang::String& LevelPlayApp::CreationError()
{
    return s_creationError;
}

LevelPlayApp* LevelPlayApp::Create(framework::OSInterface* os, gr::Context* context)
{
    // The checks that need no application come first, the writer before the keys, so a refusal
    // there leaves nothing to take down.
    s_creationError.clear();
    if (!s_settings.writer)
    {
        s_creationError = "the level-play run has nowhere to write";
        return nullptr;
    }
    if (!loadKeys(s_settings.key, s_creationError))
    {
        return nullptr;
    }
    // Comes before the constructor, which sizes its window frame buffer by the values in
    // zq::DeviceParams.
    zq::deriveScreenParameters(context->width(), context->height(), context->orientation());
    zq::selectAssetProfile(zq::GameParams::NativeScreenWidth, zq::GameParams::NativeScreenHeight);
    LevelPlayApp* const app = new LevelPlayApp(os, context, s_settings);
    if (!app->StartLevel(s_settings, s_creationError))
    {
        // The destructor also handles a level that failed to start: m_started is still false, so
        // no closing dump is written.
        delete app;
        return nullptr;
    }
    return app;
}

// The base class starts with an empty GameObjects, because the members it is to work on are not
// built yet while it is constructed; lendObjects hands them over further down.
LevelPlayApp::LevelPlayApp(framework::OSInterface* os, gr::Context* context,
                           const LevelPlaySettings& settings)
    : GameApp(os, context, GameObjects()), m_report(settings.writer), m_sound(settings.sound),
      m_scratch(nullptr), m_state(std::make_unique<zq::GameState>()), m_ads(false),
      m_controller(std::make_unique<GameScreenController>()), m_started(false), m_frame(0),
      m_dumpRequested(false), m_shareRequested(ShareNone), m_uploadsRunning(0)
{
    LoadServers();
    SharingManager::Instance()->AddDelegate(this, SharingManager::DelegateUpload);
    if (m_sound)
    {
        zq::AudioSystemUtils::Init(m_audio);
    }
    zq::GraphicsDevice::FrameBuffer window;
    window.inUse = true;
    // In OpenGL, 0 names the default frame buffer, the surface the context draws to.
    window.framebuffer = 0;
    window.width = zq::DeviceParams::ScreenWidth;
    window.height = zq::DeviceParams::ScreenHeight;
    window.scale = zq::DeviceParams::ScreenScale;
    m_device.CreateFrameBuffer(window);
    if (m_sound)
    {
        zq::GameResources::LoadSound();
    }
    // The base class gets plain pointers to objects this class owns, so the destructor takes them
    // back before they go.
    lendObjects({m_state.get(), &m_resources, &m_audio, nullptr, &m_device, m_controller.get(), &m_ads});
    m_controller->Init(m_queue, m_device, m_audio);
    m_controller->SetDelegate(&m_report);
    m_controller->setRenderWorld(true);

    UI::SceneManager* const scenes = UI::SceneManager::Instance();
    scenes->Init(context);
    // The scene keeps working with the controller it is given here, which is why the destructor
    // deletes the scene manager before the controller.
    auto* const scene = new LevelPlayScene(*m_controller);
    scenes->RegisterScene(*scene);
    scene->Init(context, &m_audio);
    scenes->SetRootScene(scene->GetName());
}

bool LevelPlayApp::StartLevel(const LevelPlaySettings& settings, lang::String& error)
{
    // Over a tree whose sprite pages do not load, the items are sized from the item page's frame list in
    // the sources, as level-run sizes them.
    std::string frames;
    // The frame list is read only if loading the resources fails, and the start is given up only
    // if the list fails too.
    if (!zq::LevelPlayResources::Load(m_scratchBytes, m_scratch, &m_device, &m_resources) &&
        !(tools::ToolOptions::readFile(LU4M_FRAMES_FILE, frames) &&
          zq::LevelRunUtils::LoadItemTemplates(frames.c_str())))
    {
        error = lang::String(LU4M_FRAMES_FILE) + ": not a frame list that sizes every item";
        return false;
    }
    sizeToolboxWithoutPage();
    zq::GameState& state = *m_state;
    const int profile = state.settings.activeProfile;
    CreateRequiredDirs();
    zq::SerializationUtils::Load(state.progress, zq::AppConfig::GameProgressFile, profile);
    std::string reason;
    if (!zq::LevelFileUtils::LoadLevelFiles(state, settings.level, settings.solution, reason))
    {
        error = reason.c_str();
        return false;
    }
    // Location, state and level index are loaded in this order, since the state is read for the
    // location just loaded. The index goes to both locationState and levelInfo.
    if (settings.mode == GameMode::Chapter)
    {
        zq::LocationInfoUtils::Load(state.location, settings.location);
        zq::LocationStateUtils::Load(state.locationState, state.location, profile);
        state.locationState.currentLevel = settings.levelIndex;
        state.levelInfo.levelIndex = settings.levelIndex;
    }
    else if (isSandboxMode(settings.mode))
    {
        // The file name without folder and extension serves as the level's name: "own/boat.xml"
        // gives "boat".
        const std::string name = std::filesystem::path(settings.level).stem().string();
        zq::LocationInfoUtils::LoadFromDocs(state.location, zq::AppConfig::SandboxDir);
        // A negative index means that the name is not in the list yet, so it is added, and the
        // index is looked up again below. A level already there is not added twice.
        if (zq::LocationInfoUtils::GetLevelIndex(state.location, name.c_str()) < 0 &&
            !zq::LocationInfoUtils::AddLevel(state.location, name.c_str()))
        {
            error = lang::String("'") + name.c_str() + "' cannot name an own level";
            return false;
        }
        const int index = zq::LocationInfoUtils::GetLevelIndex(state.location, name.c_str());
        zq::LocationStateUtils::Load(state.locationState, state.location, profile);
        state.locationState.currentLevel = index;
        state.levelInfo.levelIndex = index;
    }
    if (isSandboxMode(settings.mode))
    {
        // As the editor enters them: construction first, which the test run comes back to and the puzzle
        // step starts from.
        m_controller->openOwnLevel();
        // SandboxEdit needs no further step, as openOwnLevel has already led there.
        if (settings.mode == GameMode::SandboxTest)
        {
            m_controller->setMode(GameMode::SandboxTest);
        }
        else if (settings.mode == GameMode::SandboxPuzzle)
        {
            m_controller->startPuzzleStep();
        }
    }
    else
    {
        m_controller->setMode(settings.mode);
        m_controller->playNewLevel();
    }
    // Comes after the level has been opened, because the picture is made from the controller's
    // level. A thumbnail that cannot be written fails the whole start.
    if (!settings.thumbnail.empty() && !WriteThumbnail(settings.thumbnail, error))
    {
        return false;
    }
    // Set last, so the destructor dumps only a level that started completely.
    m_started = true;
    return true;
}

bool LevelPlayApp::WriteThumbnail(const std::string& path, lang::String& error)
{
    // The failure text is put in place first and cleared only on success, so every way out that
    // returns false leaves a message, including a close that reports failure without throwing.
    error = "cannot write the thumbnail " + lang::String(path.c_str());
    lang::Array<unsigned char> jpeg;
    if (!m_controller->levelThumbnailJPG(jpeg))
    {
        error = error + ": no picture of the level";
        return false;
    }
    try
    {
        io::FileOutputStream out(path.c_str());
        out.write(jpeg.data(), jpeg.size());
        if (out.close())
        {
            error.clear();
            return true;
        }
    }
    catch (const lang::Throwable& failure)
    {
        error = error + ": " + failure.getMessage().format();
    }
    return false;
}

LevelPlayApp::~LevelPlayApp()
{
    {
        // Waits while this object is still a delegate, so the reports of uploads under way can
        // arrive. wait_for gives up the lock while it sleeps, which lets UploadEnded take it;
        // after 30 seconds the end goes on regardless.
        std::unique_lock<std::mutex> lock(m_uploadsLock);
        m_uploadEnded.wait_for(lock, std::chrono::seconds(UploadWaitSeconds),
                               [this] { return m_uploadsRunning == 0; });
    }
    SharingManager& sharing = *SharingManager::Instance();
    sharing.RemoveDelegate(this, SharingManager::DelegateUpload);
    // The operations go once their workers have returned, so that none is cut off at exit.
    for (int i = 0; i < UploadWaitSeconds * 100 && !sharing.ClearFinished(); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Writes reports that came in after the last frame, ahead of the closing dump.
    WriteUploads();
    if (m_started)
    {
        // m_frame counts finished updates, so the last frame's number is one less: after 600
        // updates it is 599. Without a single update it is 0.
        Dump(m_frame > 0 ? m_frame - 1 : 0);
    }
    // Taken down from the users to the used: scenes before the controller, the controller before
    // the physics world and the resources, and the sounds before the audio system they were loaded
    // into.
    delete UI::SceneManager::Instance();
    delete UI::Animator::Instance();
    m_controller.reset();
    zq::GamePhysicsUtils::DestroyWorld(m_state->world);
    zq::LevelPlayResources::Unload(&m_device, &m_resources);
    if (m_sound)
    {
        zq::GameResources::UnloadSound();
        zq::AudioSystemUtils::Shutdown(m_audio);
    }
    // Leaves the base class without pointers to the members, which are destroyed before its own
    // destructor runs.
    lendObjects(GameObjects());
}

// ---- The frame

void LevelPlayApp::QueueButtonRelease(int code)
{
    // Only stored here; the next update hands the codes to the controller in the order they were
    // queued.
    m_buttonReleases.add(code);
}

void LevelPlayApp::QueueDump()
{
    m_dumpRequested = true;
}

void LevelPlayApp::QueueShare(bool isPublic)
{
    // Holds a single request, so a second call before the next update replaces the first.
    m_shareRequested = isPublic ? SharePublic : SharePrivate;
}

void LevelPlayApp::update(float dt, gr::Context* context, int flags)
{
    // Set before anything else, so events that the queued requests below set off are reported
    // under this frame's number.
    m_report.SetFrame(m_frame);
    for (const int code : m_buttonReleases)
    {
        m_controller->handleButtonRelease(code);
    }
    m_buttonReleases.clear();
    if (m_shareRequested != ShareNone)
    {
        // The screenshot's drawing goes before the frame's, which covers it.
        m_controller->shareLevel(m_shareRequested == SharePublic);
        m_shareRequested = ShareNone;
    }
    // Upload reports are written here and not where they arrive, so they come between whole frames
    // in the output.
    WriteUploads();
    GameApp::update(dt, context, flags);
    // Dumped after the game's update, so it shows the state this frame led to, and before the
    // count goes up, so it carries this frame's number.
    if (m_dumpRequested)
    {
        Dump(m_frame);
        m_dumpRequested = false;
    }
    ++m_frame;
}

// Counts under the lock because the destructor waits on this number; UploadEnded takes it down
// again.
void LevelPlayApp::LevelUploadBegins()
{
    const std::lock_guard<std::mutex> lock(m_uploadsLock);
    ++m_uploadsRunning;
}

void LevelPlayApp::LevelUploadCompleted(const UploadOperation* operation)
{
    UploadEnded("LevelUploadCompleted", *operation);
}

void LevelPlayApp::LevelUploadFailed(const UploadOperation* operation)
{
    UploadEnded("LevelUploadFailed", *operation);
}

void LevelPlayApp::UploadEnded(const char* report, const UploadOperation& operation)
{
    const std::lock_guard<std::mutex> lock(m_uploadsLock);
    // The line is made while the operation is at hand, so only text is kept and nothing points to
    // the operation afterwards.
    m_uploadLines.push_back(zq::LevelPlayReport::UploadEvent(report, operation.GetUploadLevelInfo()));
    // Held at zero, so an end without a counted beginning cannot make the number negative and
    // leave the destructor waiting for its full time.
    m_uploadsRunning = m_uploadsRunning > 0 ? m_uploadsRunning - 1 : 0;
    m_uploadEnded.notify_all();
}

void LevelPlayApp::WriteUploads()
{
    std::vector<std::string> lines;
    {
        const std::lock_guard<std::mutex> lock(m_uploadsLock);
        // The swap empties the shared list in one step, and the writer is then called without the
        // lock, so slow output does not hold up an upload that is reporting its end.
        lines.swap(m_uploadLines);
    }
    for (const std::string& line : lines)
    {
        s_settings.writer(line);
    }
}

void LevelPlayApp::Dump(int frame)
{
    s_settings.writer(zq::LevelPlayReport::Dump(frame, *m_controller, *m_state));
}

// ---- Activation

void LevelPlayApp::activate(bool active)
{
    App::activate(active);
    // The sense is reversed: activate(false) pauses the scenes and activate(true) lets them go on.
    UI::SceneManager::Instance()->Pause(!active);
}

} // namespace levelplay

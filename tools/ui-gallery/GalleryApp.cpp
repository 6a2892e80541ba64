/*
 * Builds the game's application around the scenes of a gallery layout and reports its scene stack
 * to an observer. The static settings must be made before Create, which prepares keys, screen
 * parameters, layout and resources in turn and then constructs the object; the constructor
 * registers the scenes and roots one. From then on each frame, key and touch goes to the base
 * class first, and ReportStack then compares the stack with the one last reported. Settings and
 * error text are statics of the file, shared by every application made in the process.
 */
#include "GalleryApp.h"

#include "GalleryLayout.h"
#include "GalleryObserver.h"
#include "GalleryScene.h"
#include "GameApp/GameApp.h"
#include "audio/AudioConfiguration.h"
#include "audio/AudioOutput.h"
#include "gr/Context.h"
#include "lang/Exception.h"
#include "lang/Format.h"
#include "lang/Throwable.h"
#include "screens/ResourceGroups.h"
#include "screens/game/LevelLoadingScene.h"
#include "screens/menus/SplashScene.h"
#include "shell/DeviceParams.h"
#include "shell/GameParams.h"
#include "ui/resources/Localization.h"
#include "ui/resources/ResourceProxy.h"
#include "ui/scenes/Animator.h"
#include "ui/scenes/Scene.h"
#include "ui/scenes/SceneManager.h"
#include "ui/widgets/Button.h"

namespace gallery
{

namespace
{

// These outlive an application: a later Create uses the same values unless they are configured
// again.
lang::String s_layoutName = "UIGallery";
GalleryObserver* s_observer = nullptr;
lang::String s_creationError;
lang::Array<int> s_groups;
lang::String s_sceneName;

// The game's sound format.
const audio::AudioConfiguration SoundFormat = {2, 16, 16000};

} // namespace

// ---- Making the application

void GalleryApp::Configure(const lang::String& layoutName, GalleryObserver* observer)
{
    s_layoutName = layoutName;
    s_observer = observer;
}

// Without this call both values stay empty, so no group is loaded and the layout's first scene
// becomes the root.
void GalleryApp::ConfigureScreens(const lang::Array<int>& groups, const lang::String& sceneName)
{
    s_groups = groups;
    s_sceneName = sceneName;
}

const lang::String& GalleryApp::CreationError()
{
    return s_creationError;
}

GalleryApp* GalleryApp::Create(framework::OSInterface* os, gr::Context* context)
{
    // Cleared first, so that a reason left by an earlier attempt is not taken for this one's.
    s_creationError.clear();
    if (!s_observer)
    {
        s_creationError = "the gallery has no observer";
        return nullptr;
    }
    if (!GameApp::LoadKeys(s_creationError))
    {
        return nullptr;
    }
    // The profile is chosen from the native sizes in GameParams, so the parameters are derived
    // from the context before it.
    zq::deriveScreenParameters(context->width(), context->height(), context->orientation());
    zq::selectAssetProfile(zq::GameParams::NativeScreenWidth, zq::GameParams::NativeScreenHeight);
    GalleryLayout* const layout = GalleryLayout::Load(s_layoutName, s_creationError);
    if (!layout)
    {
        return nullptr;
    }
    UI::ResourceProxy* const proxy = UI::ResourceProxy::Instance();
    proxy->Initialize(context, std::make_unique<UI::ResourceGroups>());
    try
    {
        layout->LoadResources(*proxy);
    }
    catch (const lang::Throwable& error)
    {
        s_creationError = lang::String("loading the layout's resources: ") + error.getMessage().format();
        // No GalleryApp exists yet whose destructor would delete these, so a failed load deletes
        // them here.
        delete proxy;
        delete UI::Localization::Instance();
        delete layout;
        return nullptr;
    }
    // The layout now belongs to the application, which deletes it in its destructor.
    return new GalleryApp(os, context, layout, *s_observer);
}

// The base starts with empty GameObjects because the game state is made only in this body;
// lendObjects then passes a plain pointer to it, while m_gameState keeps ownership.
GalleryApp::GalleryApp(framework::OSInterface* os, gr::Context* context, GalleryLayout* layout,
                       GalleryObserver& observer)
    : GameApp(os, context, GameObjects()), m_layout(layout), m_observer(observer), m_stackReported(false)
{
    m_audio = new audio::AudioOutput(SoundFormat);
    m_gameState = std::make_unique<zq::GameState>();
    GameObjects objects;
    objects.state = m_gameState.get();
    lendObjects(objects);
    UI::SceneManager* const scenes = UI::SceneManager::Instance();
    scenes->Init(context);
    const lang::Array<lang::String>& names = m_layout->GetSceneNames();
    for (int i = 0; i < names.size(); ++i)
    {
        // The scene keeps the observer it is given here and is registered before its Init.
        auto* const scene = new GalleryScene(names[i], m_layout->GetWidgets(i), m_observer);
        scenes->RegisterScene(*scene);
        scene->Init(context, nullptr);
    }
    for (const int group : s_groups)
    {
        UI::ResourceProxy::Instance()->Load(static_cast<UI::ResourceProxy::LoadingGroup>(group));
    }
    if (s_sceneName.length() == 0)
    {
        scenes->SetRootScene(names[0]);
    }
    else if (!RootConfiguredScene(context))
    {
        // A constructor cannot return null, so the failure leaves as an exception, with the reason
        // also kept for CreationError.
        s_creationError = lang::String("no scene ") + s_sceneName + " is registered after the groups";
        throw lang::Exception(lang::Format("No scene to root"));
    }
    // Gives the observer the starting stack before the first frame.
    ReportStack();
}

// A scene already registered under the name is rooted as it is; only the two named below can be
// made here, and these are initialised with the audio system before they are registered.
bool GalleryApp::RootConfiguredScene(gr::Context* context)
{
    UI::SceneManager* const scenes = UI::SceneManager::Instance();
    if (scenes->GetScene(s_sceneName) == nullptr)
    {
        UI::Scene* scene = nullptr;
        if (s_sceneName == "SplashScene")
        {
            scene = new UI::SplashScene();
        }
        else if (s_sceneName == "LevelLoadingScene")
        {
            scene = new UI::LevelLoadingScene();
        }
        else
        {
            return false;
        }
        scene->Init(context, getAudioSystem());
        scenes->RegisterScene(*scene);
    }
    return scenes->SetRootScene(s_sceneName);
}

GalleryApp::~GalleryApp()
{
    // The scenes go first, while the animator, resources and texts still exist.
    delete UI::SceneManager::Instance();
    delete UI::Animator::Instance();
    delete UI::ResourceProxy::Instance();
    delete UI::Localization::Instance();
    delete m_layout;
}

// ---- The frame

void GalleryApp::update(float dt, gr::Context* context, int flags)
{
    GameApp::update(dt, context, flags);
    ReportStack();
}

// Compares names by position, so a change of order counts as well as a push or pop: going from one
// scene to two differs already in size.
void GalleryApp::ReportStack()
{
    lang::Array<lang::String> names;
    for (const UI::Scene* const scene : UI::SceneManager::Instance()->GetSceneStack())
    {
        names.add(scene->GetName());
    }
    // Until something has been reported this is false, so the first call always notifies, even for
    // an empty stack.
    bool same = m_stackReported && names.size() == m_reportedStack.size();
    for (int i = 0; same && i < names.size(); ++i)
    {
        same = names[i] == m_reportedStack[i];
    }
    if (!same)
    {
        // Stored before the observer is called, so a call back into this method from there
        // compares with the new stack and does not repeat the report.
        m_reportedStack = names;
        m_stackReported = true;
        m_observer.StackChanged(names);
    }
}

// ---- Input

void GalleryApp::keyDown(KeyType key)
{
    GameApp::keyDown(key);
    ReportStack();
}

void GalleryApp::touchBegan(const framework::TouchEvent& touch)
{
    GameApp::touchBegan(touch);
    ReportStack();
}

void GalleryApp::touchMoved(const framework::TouchEvent& touch)
{
    GameApp::touchMoved(touch);
    ReportStack();
}

void GalleryApp::touchEnded(const framework::TouchEvent& touch)
{
    GameApp::touchEnded(touch);
    ReportStack();
}

void GalleryApp::activate(bool active)
{
    // Calls App directly, passing over GameApp's own handling.
    App::activate(active);
    UI::SceneManager::Instance()->Pause(!active);
    // Done on leaving and on returning alike, so that no button keeps touches reserved across the
    // change.
    UI::Button::StopReservingTouchEventsForButton();
}

// Only starting can fail; stopping always answers true.
bool GalleryApp::activateAudio(bool active)
{
    if (active)
    {
        return m_audio->startOutput();
    }
    m_audio->stopOutput();
    return true;
}

} // namespace gallery

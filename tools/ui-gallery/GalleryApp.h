#pragma once

#include "GameApp/GameApp.h"
#include "lang/Array.h"
#include "lang/Ptr.h"
#include "lang/String.h"
#include "world/GameState.h"

#include <memory>

namespace audio
{
class AudioOutput;
}

namespace gallery
{

class GalleryLayout;
class GalleryObserver;

// The gallery's application object: the game's application made to run at once, without the game's
// screens or objects. Its frames and input are the running game's; the scenes are those of a gallery
// layout, the first one the root, or a screen of the game's resource groups; and the sound goes to the
// host's audio peer in the game's format.
class GalleryApp : public GameApp
{
public:
    // What the next application is made of: the layout's name and who hears the gallery's events.
    static void Configure(const lang::String& layoutName, GalleryObserver* observer);
    // The screens' resource groups the next application loads, in order, and the scene it then roots
    // in place of the layout's first: a registered scene, or the splash or level-loading screen made as
    // start-up makes them. An empty name keeps the layout's root.
    static void ConfigureScreens(const lang::Array<int>& groups, const lang::String& sceneName);
    // The application the game's start-up hook returns: the file key from the asset tree's
    // "config/keys.txt", then the configured layout. Null, with the reason in CreationError, when one of
    // them fails.
    static GalleryApp* Create(framework::OSInterface* os, gr::Context* context);
    static const lang::String& CreationError();

    // Takes the layout; registers its scenes over the context, loads the configured groups and roots
    // the configured scene, else the layout's first.
    GalleryApp(framework::OSInterface* os, gr::Context* context, GalleryLayout* layout,
               GalleryObserver& observer);
    // Deletes the scene manager with the scenes, then the animator.
    ~GalleryApp() override;

    void update(float dt, gr::Context* context, int flags) override;
    void keyDown(KeyType key) override;
    void touchBegan(const framework::TouchEvent& touch) override;
    void touchMoved(const framework::TouchEvent& touch) override;
    void touchEnded(const framework::TouchEvent& touch) override;
    // Pauses and resumes the scenes only: the gallery keeps no analytics session and no launch record.
    void activate(bool active) override;
    bool activateAudio(bool active) override;

private:
    // Tells the observer when the stack is not what it last heard.
    void ReportStack();
    // The configured scene, made when it is one start-up makes; false when there is no such scene.
    bool RootConfiguredScene(gr::Context* context);

    GalleryLayout* m_layout;
    GalleryObserver& m_observer;
    lang::Array<lang::String> m_reportedStack;
    bool m_stackReported;
    lang::Ptr<audio::AudioOutput> m_audio;
    // What the screens of the groups read and change, as the game's.
    std::unique_ptr<zq::GameState> m_gameState;
};

} // namespace gallery

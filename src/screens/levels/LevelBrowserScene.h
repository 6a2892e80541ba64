#pragma once

#include "play/GameServices.h"
#include "screens/SceneViewUtils.h"
#include "ui/resources/ResourceProxy.h"
#include "ui/scenes/Scene.h"

namespace UI
{

// The scene of a level browser, holding its view by value. Every activation rebuilds the view's tiles
// from the list on disk; the game's art goes once the browser has fully arrived, and the view stops
// taking part once the browser has left. The view provides Show, Hide, SetRefreshPending and
// ShowParsingError.
template <class BrowserView> class LevelBrowserScene : public Scene
{
public:
    // Once: the base's, then the view over the whole root.
    void Init(gr::Context* context, zq::AudioSystem* audio) override
    {
        SceneViewUtils::Init(*this, m_view, context, audio);
    }

    void Activate() override
    {
        Scene::Activate();
        m_view.SetRefreshPending();
        m_view.Show(true);
        GameServices::Get().playMusic(zq::AudioId::Theme);
    }

    void ActivationComplete() override
    {
        Scene::ActivationComplete();
        ResourceProxy::Instance()->Unload(ResourceProxy::LOAD_GAME);
    }

    void InactivationComplete() override
    {
        Scene::InactivationComplete();
        m_view.Hide(true);
    }

    // Called by the loading scene when a level of this browser could not be read, while the browser lies
    // below it.
    void ShowParsingError() { m_view.ShowParsingError(); }

    BrowserView& GetBrowserView() { return m_view; }
    const BrowserView& GetBrowserView() const { return m_view; }

private:
    BrowserView m_view;
};

} // namespace UI

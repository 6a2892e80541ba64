#pragma once

#include "framework/App.h"
#include "play/GameServices.h"
#include "ui/resources/ResourceProxy.h"
#include "ui/scenes/Scene.h"
#include "world/records/AudioId.h"

namespace UI
{

// A chapter-completion screen holding its view: the view shows the current chapter as the screen comes in,
// over the menu theme, and once the screen is in the game's group is released.
template <class V> class ChapterCompletionScene : public Scene
{
public:
    void Init(gr::Context* context, zq::AudioSystem* audio) override
    {
        if (IsInitialised())
        {
            return;
        }
        Scene::Init(context, audio);
        View& root = *GetView();
        m_view.Init(root.GetFrame());
        m_view.SetVisible(true);
        root.AddSubview(m_view);
    }

    void Activate() override
    {
        Scene::Activate();
        m_view.Show(true);
        GameServices::Get().playMusic(zq::AudioId::Theme);
    }

    void ActivationComplete() override
    {
        Scene::ActivationComplete();
        ResourceProxy::Instance()->Unload(ResourceProxy::LOAD_GAME);
    }

    V& GetCompletionView() { return m_view; }

private:
    V m_view;
};

} // namespace UI

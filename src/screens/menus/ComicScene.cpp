/*
 * Owns one ComicView at a time and hangs it under the scene's root view. setComicView builds the
 * view for a chapter and needs that root to exist; Activate then starts the comic from its
 * beginning.
 */
#include "screens/menus/ComicScene.h"

#include "lang/Format.h"
#include "ui/resources/ResourceProxy.h"

namespace UI
{

ComicScene::ComicScene() : m_view(nullptr) {}

ComicScene::~ComicScene()
{
    delete m_view;
}

void ComicScene::Init(gr::Context* context, zq::AudioSystem* audio)
{
    if (IsInitialised())
    {
        return;
    }
    Scene::Init(context, audio);
    if (m_view)
    {
        // The next comic's view takes the new root's place.
        m_view->SetVisible(true);
    }
}

void ComicScene::Activate()
{
    Scene::Activate();
    if (m_view)
    {
        m_view->Show(true);
    }
}

void ComicScene::InactivationComplete()
{
    Scene::InactivationComplete();
    ResourceProxy::Instance()->Unload(ResourceProxy::LOAD_ALL_COMICS);
}

void ComicScene::setComicView(ChapterComicType::Enum type, int locationIndex)
{
    lang::String layout;
    // Layout names count from 1: location 0 opens with "ComicViewBegin1" and closes with
    // "ComicViewEnd1".
    if (type == ChapterComicType::Begin)
    {
        layout = lang::Format("ComicViewBegin{0}", locationIndex + 1).format();
    }
    else if (type == ChapterComicType::End)
    {
        layout = lang::Format("ComicViewEnd{0}", locationIndex + 1).format();
    }
    Containers::DataDictionary* const settings = ResourceProxy::Instance()->GetSettings("ComicScene", layout);
    View& root = *GetView();
    if (m_view)
    {
        // The old view leaves the root before it is deleted, or the root would keep a pointer to
        // freed memory.
        root.RemoveSubview(*m_view);
        delete m_view;
    }
    m_view = new ComicView();
    m_view->SetViewName(layout);
    m_view->Init(root.GetFrame(), settings);
    m_view->SetComicType(type);
    m_view->SetVisible(true);
    root.AddSubview(*m_view);
}

} // namespace UI

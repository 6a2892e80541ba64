/*
 * Puts one view of the controller's level into the scene's own view on Init, at that view's frame,
 * and deletes it on DeInit or destruction.
 */
#include "LevelPlayScene.h"

#include "LevelPlayView.h"

#include "ui/widgets/View.h"

namespace levelplay
{

LevelPlayScene::LevelPlayScene(GameScreenController& controller) : m_controller(controller), m_view(nullptr)
{
}

LevelPlayScene::~LevelPlayScene()
{
    delete m_view;
}

void LevelPlayScene::Init(gr::Context* context, zq::AudioSystem* audio)
{
    Scene::Init(context, audio);
    // A repeated Init would otherwise leak the earlier view; the first deletes null.
    delete m_view;
    m_view = new LevelPlayView(m_controller);
    m_view->Init(GetView()->GetFrame());
    GetView()->AddSubview(*m_view);
}

void LevelPlayScene::DeInit()
{
    Scene::DeInit();
    delete m_view;
    m_view = nullptr;
}

lang::String LevelPlayScene::GetName() const
{
    return "LevelPlay";
}

} // namespace levelplay

/*
 * Holds a still picture for a fixed time and then changes scenes. Show starts an animation that
 * ends where it began, and its end brings AnimationFinished, which asks the parent scene for its
 * loading location and pops, pushes or replaces scenes to match. The location is read only then,
 * so a load that was given up during the hold leads back to the screen below.
 */
#include "screens/game/LevelLoadingView.h"

#include "screens/ViewAnimation.h"
#include "screens/game/LevelLoadingScene.h"
#include "ui/resources/ResourceProxy.h"
#include "ui/scenes/Animator.h"
#include "ui/scenes/SceneManager.h"

namespace UI
{

namespace
{

const float HoldSeconds = 0.7f;

} // namespace

LevelLoadingView::LevelLoadingView() : m_holdAnimation(0) {}

bool LevelLoadingView::KeyDown(const Event&)
{
    return true;
}

void LevelLoadingView::Init(const UIRect& frame)
{
    View::Init(frame);
    Containers::DataDictionary* const settings =
        ResourceProxy::Instance()->GetSettings("LevelLoadingScene", "LevelLoadingView");
    m_background.SetViewName("Background");
    m_background.Init(settings);
    m_loadingText.SetViewName("LoadingText");
    m_loadingText.Init(
        ResourceProxy::Instance()->GetSettings("LevelLoadingScene", "LevelLoadingView/LabelLoading"));
    AddSubview(m_background);
    AddSubview(m_loadingText);
    UpdateViewAnchors(true, true);
}

void LevelLoadingView::Show(bool)
{
    SetVisible(true);
    // Nothing moves: the animation only holds the picture.
    m_holdAnimation = Animator::Instance()->Animate(this, ViewAnimation::From(*this, HoldSeconds), this);
}

void LevelLoadingView::Hide(bool) {}

void LevelLoadingView::AnimationFinished(int id)
{
    const LevelLoadingScene* const scene = dynamic_cast<const LevelLoadingScene*>(GetParentScene());
    // The end of another animation, or a parent that is not the loading scene, changes nothing.
    if (id != m_holdAnimation || scene == nullptr)
    {
        return;
    }
    SceneManager& manager = *SceneManager::Instance();
    switch (scene->GetLoadingLocation())
    {
    case LevelLoadingScene::LoadingNone:
        manager.PopScene();
        break;
    case LevelLoadingScene::LoadingChapterSelection:
        // A picker already on the stack is returned to; a new one is pushed only when none is
        // found.
        if (!manager.PopScenesUntil("ChapterSelectionScene"))
        {
            manager.PushScene("ChapterSelectionScene");
        }
        break;
    case LevelLoadingScene::LoadingOwnLevel:
    case LevelLoadingScene::LoadingNewOwnLevel:
        // It may still lie in the middle of the stack.
        manager.RemoveScene("SandboxScene");
        manager.PushScene("SandboxScene");
        break;
    default:
        // Levels and solutions alike are played here, and so is a location added to the enum
        // without its own case.
        manager.RemoveScene("GameScene");
        manager.PushScene("GameScene");
        break;
    }
}

} // namespace UI

/*
 * Copies the tutorial hand from the game state to an image view. Update compares the tutorial's
 * active flag with the one it saw last and shows or hides the overlay when the two differ; then it
 * sets the hand's look and picture and moves it to the world position converted to the screen.
 */
#include "screens/game/GameTutorialView.h"

#include "Containers/DataDictionary.h"
#include "framework/App.h"
#include "play/GameServices.h"
#include "screens/game/LevelView.h"
#include "ui/resources/ResourceProxy.h"
#include "world/GameState.h"
#include "world/records/Hand.h"

namespace UI
{

GameTutorialView::GameTutorialView() : m_tutorialRunning(false), m_imageKind(-1) {}

void GameTutorialView::Init(const UIRect& frame)
{
    View::Init(frame);
    Containers::DataDictionary* const settings =
        ResourceProxy::Instance()->GetSettings("GameScene", "GameTutorialView/ImageHand");
    m_hand.SetViewName("ImageHand");
    m_hand.Init(settings);
    m_hand.SetInteraction(false);
    if (settings)
    {
        m_pointImage = settings->GetValueString("ImageHandPoint");
        m_tapImage = settings->GetValueString("ImageHandTap");
    }
    SetInteraction(false);
    AddSubview(m_hand);
    UpdateViewAnchors(true, true);
}

void GameTutorialView::Update(float dt)
{
    View::Update(dt);
    const zq::GameState* const state = GameServices::Get().getGameState();
    if (!state)
    {
        return;
    }
    const zq::TutorialState& tutorial = state->tutorialState;
    // Acting on the change alone leaves room for GameScene to show or hide the overlay in between
    // without being overruled in the next frame.
    if (tutorial.active != m_tutorialRunning)
    {
        if (tutorial.active)
        {
            Show(false);
        }
        else
        {
            Hide(true);
        }
        m_tutorialRunning = tutorial.active;
    }
    const zq::Hand& hand = tutorial.hand;
    // The hand points where the world is drawn, whatever the screen's frame and floor band.
    const UIPoint at = LevelView::ScreenPointOf(hand.position);
    m_hand.SetAlpha(hand.alpha);
    m_hand.SetAngle(hand.angle);
    m_hand.SetVisible(true);
    // The picture is set when its kind changes, not in each frame. A kind with no picture here
    // keeps the old one but is still stored, so it is not examined again.
    if (hand.image != m_imageKind)
    {
        if (hand.image == zq::Hand::ImagePoint || hand.image == zq::Hand::ImageTap)
        {
            m_hand.SetImage(hand.image == zq::Hand::ImagePoint ? m_pointImage : m_tapImage, false);
            m_hand.ResizeFrameToImage(true, true);
        }
        m_imageKind = hand.image;
    }
    // Centre and pivot are read after a change of picture, since that resizes the hand's frame.
    const UIPoint centre = m_hand.GetCenter();
    const UIPoint pivot = m_hand.GetPivot();
    m_hand.SetCenter({at.x + centre.x - pivot.x, at.y + centre.y - pivot.y});
}

void GameTutorialView::Show(bool)
{
    SetVisible(true);
}

void GameTutorialView::Hide(bool)
{
    SetVisible(false);
}

lang::String GameTutorialView::GetName() const
{
    return "GameTutorialView";
}

} // namespace UI

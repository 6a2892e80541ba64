#pragma once

#include "lang/String.h"
#include "ui/scenes/AnimatorDelegate.h"
#include "ui/widgets/ButtonDelegate.h"
#include "ui/widgets/ImageView.h"
#include "ui/widgets/View.h"

namespace UI
{

// The pointing hand of a scripted tutorial over a chapter level. The tutorial itself runs in level play;
// every frame this overlay mirrors the game state's hand (position, alpha, angle, picture) on the screen,
// showing itself when a tutorial starts and hiding when it stops. Touches pass through to the level.
class GameTutorialView : public View, public ButtonDelegate, public AnimatorDelegate
{
public:
    GameTutorialView();

    void Init(const UIRect& frame) override;
    // Every frame, shown or not.
    void Update(float dt) override;
    void Show(bool animated) override;
    void Hide(bool animated) override;
    lang::String GetName() const override;

    // The hand's picture as last set: 0 pointing, 1 tapping, -1 none yet.
    int GetImageKind() const { return m_imageKind; }

private:
    ImageView m_hand;
    lang::String m_pointImage;
    lang::String m_tapImage;
    bool m_tutorialRunning;
    int m_imageKind;
};

} // namespace UI

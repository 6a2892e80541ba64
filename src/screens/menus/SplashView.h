#pragma once

#include "ui/scenes/AnimatorDelegate.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/ButtonDelegate.h"
#include "ui/widgets/ImageView.h"
#include "ui/widgets/OutlineLabelView.h"
#include "ui/widgets/View.h"

namespace UI
{

// The first screen of every start: the legal page for 2 s, or until it is tapped, then the loading page
// while the game sets itself up. Page n counts as complete once more than 2 n seconds have passed since
// Show.
class SplashView : public View, public ButtonDelegate, public AnimatorDelegate
{
public:
    SplashView();

    void Init(const UIRect& frame) override;
    // Once the time has reached 2 s, the loading page in place of the legal page, every frame.
    void Update(float dt) override;
    // The legal page, the time at 0.
    void Show(bool animated) override;
    void Hide(bool animated) override;
    lang::String GetName() const override { return "SplashView"; }

    // A tap on the legal page moves the time on to 2 s.
    void ButtonPressed(int viewId) override;
    void AnimationFinished(int id) override;

    bool IsPageCompleted(int page) const;

private:
    float m_time;
    Button m_page0;
    ImageView m_legalText;
    ImageView m_page1;
    OutlineLabelView m_loadingText;
};

} // namespace UI

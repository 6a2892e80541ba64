#pragma once

#include "ui/scenes/AnimatorDelegate.h"
#include "ui/widgets/ImageView.h"
#include "ui/widgets/OutlineLabelView.h"
#include "ui/widgets/View.h"

namespace UI
{

// The loading picture: a background and a caption, held at least 0.7 s from Show before it moves on to
// what its scene loaded. It takes every key, so the back key cannot leave it.
class LevelLoadingView : public View, public AnimatorDelegate
{
public:
    LevelLoadingView();

    bool KeyDown(const Event& event) override;
    // "Background" from the view's settings themselves, "LoadingText" from their "LabelLoading".
    void Init(const UIRect& frame) override;
    // Visible, and the hold starts.
    void Show(bool animated) override;
    void Hide(bool animated) override;
    lang::String GetName() const override { return "LevelLoadingView"; }

    // At the end of the hold: back to the screen below when nothing was loaded, else on to the screen
    // the loaded location leads to.
    void AnimationFinished(int id) override;

private:
    ImageView m_background;
    OutlineLabelView m_loadingText;
    int m_holdAnimation;
};

} // namespace UI

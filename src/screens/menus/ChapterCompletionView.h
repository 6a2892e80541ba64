#pragma once

#include "lang/String.h"
#include "ui/scenes/AnimatorDelegate.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/ButtonDelegate.h"
#include "ui/widgets/ImageView.h"
#include "ui/widgets/OutlineLabelView.h"
#include "ui/widgets/View.h"

namespace UI
{

// What both chapter-completion screens show: a congratulation over their background, the picture of the
// items the current chapter unlocks with its caption, and a Next button that the back key presses too.
// The view takes input from its Show until Next is pressed.
class ChapterCompletionView : public View, public ButtonDelegate, public AnimatorDelegate
{
public:
    // The layout is the view's entry of the scene's settings.
    ChapterCompletionView(const char* sceneName, const char* viewName);

    bool KeyDown(const Event& event) override;
    void Init(const UIRect& frame) override;
    // The picture of the current chapter's items.
    void Show(bool animated) override;
    lang::String GetName() const override;
    void AnimationFinished(int id) override;

    const ImageView& GetUnlockedItems() const { return m_imageUnlockedItems; }

protected:
    int NextId() const { return m_buttonNext.GetID(); }

private:
    // Whether Show places the targets of the anchors first again.
    virtual bool ResolvesTargetsOnShow() const = 0;

    const char* m_sceneName;
    const char* m_viewName;
    ImageView m_background;
    Button m_buttonNext;
    ImageView m_imageUnlockedItems;
    OutlineLabelView m_labelCongratulations;
    OutlineLabelView m_labelUnlockedItems;
};

} // namespace UI

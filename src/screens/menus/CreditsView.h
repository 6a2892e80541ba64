#pragma once

#include "lang/Array.h"
#include "lang/Ptr.h"
#include "lang/String.h"
#include "ui/scenes/AnimatorDelegate.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/ButtonDelegate.h"
#include "ui/widgets/ImageView.h"
#include "ui/widgets/OutlineLabelView.h"
#include "ui/widgets/ScrollView.h"
#include "ui/widgets/ScrollViewDelegate.h"
#include "ui/widgets/View.h"

namespace UI
{

// One tall panel of credit texts that scrolls upward by itself and starts over at the top, with the
// title, version, copyright, the licence and privacy links and a title and body label per section
// present in the settings; the back button slides in from above the top edge.
class CreditsView : public View, public ButtonDelegate, public AnimatorDelegate, public ScrollViewDelegate
{
public:
    static const int SectionCount = 30;
    static const char* const SectionKeys[SectionCount];

    CreditsView();

    void Init(const UIRect& frame) override;
    void Update(float dt) override;
    void Show(bool animated) override;
    void Hide(bool animated) override;
    lang::String GetName() const override;

    void ButtonPressed(int viewId) override;
    void AnimationFinished(int id) override;
    void ScrollViewFinishedDecelerating(int viewId) override;
    void ScrollViewStartedDecelerating(int viewId) override;

    bool IsAutoScrolling() const { return m_autoScroll; }
    const ScrollView& GetPanel() const { return m_panel; }
    ScrollView& GetPanel() { return m_panel; }
    const Button& GetBackButton() const { return m_back; }
    const Button& GetEulaButton() const { return m_eula; }
    const Button& GetPrivacyButton() const { return m_privacy; }
    const lang::Array<lang::Ptr<OutlineLabelView>>& GetSectionLabels() const { return m_sectionLabels; }
    const UIPoint& GetShownPosition() const { return m_shownPosition; }
    const UIPoint& GetHiddenPosition() const { return m_hiddenPosition; }

private:
    int MoveBackButton(const UIPoint& to);

    float m_startOffset;
    int m_hideAnimation;
    int m_showAnimation;
    ImageView m_background;
    Button m_back;
    UIPoint m_shownPosition;
    UIPoint m_hiddenPosition;
    ScrollView m_panel;
    ImageView m_header;
    OutlineLabelView m_title;
    OutlineLabelView m_version;
    OutlineLabelView m_copyright;
    Button m_privacy;
    Button m_eula;
    ImageView m_subHeader;
    ImageView m_footer;
    bool m_autoScroll;
    lang::Array<lang::Ptr<OutlineLabelView>> m_sectionLabels;
};

} // namespace UI

#pragma once

#include "lang/Array.h"
#include "lang/Ptr.h"
#include "ui/dialogs/MessageDialog.h"
#include "ui/dialogs/MessageDialogDelegate.h"
#include "ui/scenes/AnimatorDelegate.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/ButtonDelegate.h"
#include "ui/widgets/ImageView.h"
#include "ui/widgets/SlidingButton.h"
#include "ui/widgets/ToggleButton.h"
#include "ui/widgets/View.h"

namespace UI
{

// The root screen after the splash: background, logo, the play button, a top panel with the settings
// slider (audio switch, credits) and the link slider (three outside links), and the exit dialog that
// the back key opens.
class MainMenuView : public View, public ButtonDelegate, public AnimatorDelegate, public MessageDialogDelegate
{
public:
    // One outside link: where its button's settings lie, its name, its event and what it opens.
    struct Link
    {
        const char* widgetPath;
        const char* viewName;
        const char* event;
        // Its address from the settings.
        lang::String (*address)();
    };
    static const int LinkCount = 3;
    static const Link LinkTable[LinkCount];

    MainMenuView();

    bool KeyDown(const Event& event) override;
    void Init(const UIRect& frame) override;
    void Update(float dt) override;
    void Show(bool animated) override;
    void Hide(bool animated) override;
    lang::String GetName() const override;

    void ButtonPressed(int viewId) override;
    void AnimationFinished(int id) override;
    void MessageConfirmed(int dialogViewId) override;
    void MessageCanceled(int dialogViewId) override;

    void SetRefreshToggles() { m_refreshToggles = true; }

    const Button& GetPlayButton() const { return m_play; }
    const View& GetPanelTop() const { return m_panelTop; }
    const SlidingButton& GetSettingsSlider() const { return m_settingsSlider; }
    const SlidingButton& GetLinkSlider() const { return m_linkSlider; }
    const ToggleButton& GetAudioButton() const { return m_audio; }
    const Button& GetCreditsButton() const { return m_credits; }
    const Button& GetLinkButton(int row) const { return *m_links[row]; }
    const MessageDialog& GetExitDialog() const { return m_exitDialog; }

private:
    // A new player goes straight into the first level of the first chapter.
    static void StartNewGame();
    void OpenChapterSelection();
    void SwitchAudio();

    bool m_refreshToggles;
    int m_hideAnimation;
    ImageView m_background;
    ImageView m_logo;
    Button m_play;
    View m_panelTop;
    SlidingButton m_settingsSlider;
    ToggleButton m_audio;
    Button m_credits;
    SlidingButton m_linkSlider;
    lang::Array<lang::Ptr<Button>> m_links;
    MessageDialog m_exitDialog;
};

} // namespace UI

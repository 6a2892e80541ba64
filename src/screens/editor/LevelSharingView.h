/*
 * Declares the form that SandboxScene stacks above the editor view and whose visibility the scene
 * reports as IsSharing. Presses, upload reports and the launcher's result arrive through the
 * delegate interfaces, while ShareLevelByWeb and ShareLevelByEmail are the public ways to start
 * sharing. A report travels from its callback through the outcome fields to Update, which may then
 * touch the widgets.
 */
#pragma once

#include "lang/Mutex.h"
#include "lang/String.h"
#include "pf/Launcher.h"
#include "pf/LauncherDelegate.h"
#include "sharing/SharingManagerDelegate.h"
#include "ui/dialogs/LoadingDialog.h"
#include "ui/dialogs/MessageDialog.h"
#include "ui/scenes/AnimatorDelegate.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/ButtonDelegate.h"
#include "ui/widgets/ImageView.h"
#include "ui/widgets/OutlineLabelView.h"
#include "ui/widgets/TextFieldView.h"
#include "ui/widgets/View.h"

class GameScreenController;

namespace UI
{

// The notepad form over the editor on which the player names an own level and its author and shares
// it by web (a public upload) or by e-mail (a private upload, then the host's composer with the level's
// links). The sharing manager reports on an HTTP worker; those reports are only recorded, and acted on
// in the next update on the render thread.
class LevelSharingView : public View,
                         public ButtonDelegate,
                         public AnimatorDelegate,
                         public pf::LauncherDelegate,
                         public SharingManagerDelegate
{
public:
    // Public because GetEmailState hands it out, unlike Outcome, which stays inside the class.
    enum EmailState
    {
        EmailIdle = 0,
        EmailUploading = 1,
        EmailAddressKnown = 2,
        EmailComposing = 3
    };

    LevelSharingView();
    ~LevelSharingView() override;

    bool KeyDown(const Event& event) override;
    void Init(const UIRect& frame) override;
    void Update(float dt) override;
    void Show(bool animated) override;
    void Hide(bool animated) override;
    // SandboxView::PressReady passes this same string to the scene's ShowView, so keep the two
    // alike.
    lang::String GetName() const override { return "LevelSharingView"; }

    void ButtonPressed(int viewId) override;
    // Satisfies the animator's interface; the form takes no step when an animation ends.
    void AnimationFinished(int) override {}
    void LevelUploadBegins() override;
    void LevelUploadCompleted(const UploadOperation* operation) override;
    void LevelUploadFailed(const UploadOperation* operation) override;
    void LauncherCompleted(pf::LauncherDelegate::ResultValue result) override;

    // SandboxScene::SetGame gives the editor view the same controller, so both work on one level.
    void SetGame(GameScreenController* game) { m_game = game; }
    void ShareLevelByWeb(bool isPublic);
    void ShareLevelByEmail();

    EmailState GetEmailState() const { return m_emailState; }
    const Button& GetBackButton() const { return m_back; }
    const Button& GetMenuButton() const { return m_menu; }
    const Button& GetEmailButton() const { return m_shareByEmail; }
    const Button& GetWebButton() const { return m_shareByWeb; }
    TextFieldView& GetLevelNameField() { return m_levelName; }
    TextFieldView& GetMyNameField() { return m_myName; }
    // The notepad and the dialogs are handed out as const, so a caller can inspect but not alter
    // them; the two text fields above can be changed from outside.
    const View& GetNotepad() const { return m_notepad; }
    const View& GetUploadDialog() const { return m_uploadDialog; }
    const View& GetUploadCompleted() const { return m_uploadCompleted; }
    const View& GetUploadFailed() const { return m_uploadFailed; }
    const View& GetEmailAccountError() const { return m_emailAccountError; }

private:
    enum Outcome
    {
        OutcomeNone,
        OutcomeCompleted,
        OutcomeFailed
    };

    void StoreForm();
    void HideMessages();
    void ShowOutcome(Outcome outcome, const lang::String& address);
    void ShowFailure();
    void ComposeEmail();

    pf::Launcher m_launcher;
    GameScreenController* m_game;
    EmailState m_emailState;
    bool m_hidden;

    // Protects what the upload callbacks record on the worker thread until Update picks it up. A
    // new field written by such a callback needs the same lock.
    lang::Mutex m_outcomeLock;
    Outcome m_outcome;
    lang::String m_outcomeAddress;
    bool m_uploadBegun;

    // The widgets are members by value and live as long as the form; they are destroyed in reverse
    // order, the dialogs before the background.
    View m_background;
    Button m_back;
    Button m_menu;
    View m_notepad;
    ImageView m_notepadTop;
    ImageView m_notepadMiddleTop;
    ImageView m_notepadMiddleBottom;
    ImageView m_notepadBottom;
    ImageView m_sharingSticker;
    OutlineLabelView m_labelBy;
    TextFieldView m_levelName;
    TextFieldView m_myName;
    Button m_shareByEmail;
    Button m_shareByWeb;
    LoadingDialog m_uploadDialog;
    MessageDialog m_uploadCompleted;
    MessageDialog m_uploadFailed;
    MessageDialog m_emailAccountError;
};

} // namespace UI

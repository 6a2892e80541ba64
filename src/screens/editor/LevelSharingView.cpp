/*
 * Runs the form in which an editor level is named and shared, publicly or by e-mail. Both ways
 * upload through ShareLevelByWeb, which turns user input off. The upload callbacks only record
 * what happened, under a lock; Update collects it and passes it to ShowOutcome, which ends a
 * public upload or moves the e-mail path on to composing. Input comes back in ShowOutcome or
 * LauncherCompleted, so a started upload has to reach one of them. Callbacks are received between
 * Show and Hide.
 */
#include "screens/editor/LevelSharingView.h"

#include "Containers/DataDictionary.h"
#include "framework/App.h"
#include "lang/ScopedLock.h"
#include "play/GameMode.h"
#include "play/GameScreenController.h"
#include "play/GameServices.h"
#include "play/UploadLevelInfo.h"
#include "screens/SceneViewUtils.h"
#include "screens/editor/LevelShareEmail.h"
#include "sharing/SharingManager.h"
#include "sharing/UploadOperation.h"
#include "shell/AnalyticsUtils.h"
#include "ui/dialogs/DialogBackground.h"
#include "ui/resources/Localization.h"
#include "ui/scenes/Event.h"
#include "ui/scenes/SceneManager.h"
#include "world/GameState.h"

#include <cmath>
#include <cstring>

namespace UI
{

namespace
{

const int MaxLevelNameCharacters = 20;
const int MaxMyNameCharacters = 12;
const float LevelNameWidthShare = 0.8f;
const float MyNameWidthShare = 0.5f;
// Room for the title and the author's name, which both keep their terminator.
const int MaxStoredNameBytes = 63;

zq::GameState& State()
{
    return *GameServices::Get().getGameState();
}

char* ProfileName(zq::GameState& state)
{
    return state.settings.profiles[state.settings.activeProfile].name;
}

// The destination needs 64 bytes: a text of 70 bytes keeps its first 63, and the terminator goes
// to index 63.
void CopyName(const lang::String& text, char* destination)
{
    const int bytes = text.length() < MaxStoredNameBytes ? text.length() : MaxStoredNameBytes;
    std::memcpy(destination, text.c_str(), static_cast<size_t>(bytes));
    destination[bytes] = 0;
}

void SetInputEnabled(bool enabled)
{
    SceneManager::Instance()->SetUserInteractionEnabled(enabled);
}

} // namespace

LevelSharingView::LevelSharingView()
    : m_game(nullptr), m_emailState(EmailIdle), m_hidden(true), m_outcome(OutcomeNone), m_uploadBegun(false),
      m_uploadCompleted(true), m_uploadFailed(true), m_emailAccountError(true)
{
}

LevelSharingView::~LevelSharingView()
{
    // Hide does this too, but a view destroyed while shown would leave the manager with a pointer
    // to a dead object.
    SharingManager::Instance()->RemoveDelegate(this, SharingManager::DelegateUpload);
    m_launcher.setDelegate(nullptr);
}

// Can run again on the same view. The sizes are settled before the anchors are updated, and the
// notepad's pieces are joined last, so that their vertical positions come from the joining and not
// from the anchors.
void LevelSharingView::Init(const UIRect& frame)
{
    View::Init(frame);
    const auto init = [](View& view, const char* name, const char* path)
    { SceneViewUtils::InitPart(view, name, "Dialogs", path); };
    init(m_background, "Background", "Dialogs/LevelSharingView");
    init(m_back, "ButtonBack", "Dialogs/LevelSharingView/ButtonBack");
    init(m_menu, "ButtonMenu", "Dialogs/LevelSharingView/ButtonMenu");
    init(m_notepad, "Notepad", "Dialogs/LevelSharingView/Notepad");
    init(m_notepadTop, "NotepadTop", "Dialogs/LevelSharingView/Notepad/NotepadTop");
    init(m_notepadMiddleTop, "NotepadMiddleTop", "Dialogs/LevelSharingView/Notepad/NotepadMiddleTop");
    init(m_notepadMiddleBottom, "NotepadMiddleBottom",
         "Dialogs/LevelSharingView/Notepad/NotepadMiddleBottom");
    init(m_notepadBottom, "NotepadBottom", "Dialogs/LevelSharingView/Notepad/NotepadBottom");
    init(m_sharingSticker, "SharingSticker", "Dialogs/LevelSharingView/Notepad/SharingSticker");
    init(m_labelBy, "LabelBy", "Dialogs/LevelSharingView/Notepad/LabelBy");
    init(m_levelName, "InputLevelName", "Dialogs/LevelSharingView/Notepad/InputLevelName");
    init(m_myName, "InputMyName", "Dialogs/LevelSharingView/Notepad/InputMyName");
    init(m_shareByEmail, "ButtonShareByEmail", "Dialogs/LevelSharingView/Notepad/ButtonShareByEmail");
    init(m_shareByWeb, "ButtonShareByWeb", "Dialogs/LevelSharingView/Notepad/ButtonShareByWeb");
    init(m_uploadDialog, "UploadDialog", "Dialogs/LevelSharingView/UploadDialog");
    init(m_uploadCompleted, "UploadCompleted", "Dialogs/LevelSharingView/UploadCompleted");
    init(m_uploadFailed, "UploadFailed", "Dialogs/LevelSharingView/UploadFailed");
    init(m_emailAccountError, "EmailAccountError", "Dialogs/LevelSharingView/EmailAccountError");
    for (Button* const button : {&m_back, &m_menu, &m_shareByEmail, &m_shareByWeb})
    {
        button->SetDelegate(this);
    }
    m_levelName.SetMaxCharacters(MaxLevelNameCharacters);
    m_myName.SetMaxCharacters(MaxMyNameCharacters);

    // The layout gives the notepad and its parts in the pixels of the 1024 x 768 art, the notepad's width
    // as its top's; other asset profiles draw the art at their own scale, which the notepad follows.
    const float layoutWidth = m_notepad.GetSize().width;
    const float artWidth = m_notepadTop.GetSize().width;
    // A layout width of 400 with a top piece 800 wide gives a scale of 2, and a notepad height of
    // 300 becomes 600. A width of zero on either side leaves the scale at 1.
    const float artScale = layoutWidth > 0.0f && artWidth > 0.0f ? artWidth / layoutWidth : 1.0f;
    m_notepad.SetSize({artWidth, m_notepad.GetSize().height * artScale});
    for (View* const part : std::initializer_list<View*>{&m_notepadMiddleTop, &m_notepadMiddleBottom,
                                                         &m_labelBy, &m_levelName, &m_myName})
    {
        DialogBackground::ScaleToArt(*part, artScale);
    }
    // These take their size from their pictures.
    for (View* const part : std::initializer_list<View*>{&m_notepadTop, &m_notepadBottom, &m_sharingSticker,
                                                         &m_shareByEmail, &m_shareByWeb})
    {
        DialogBackground::ScaleToArt(*part, artScale, false);
    }
    const float notepadWidth = m_notepad.GetSize().width;
    // The widths of the input fields are shares of the scaled notepad and replace those of the
    // layout: a notepad 500 wide gives 400 for the level's name and 250 for the player's.
    m_levelName.SetSize({notepadWidth * LevelNameWidthShare, m_levelName.GetSize().height});
    m_myName.SetSize({notepadWidth * MyNameWidthShare, m_myName.GetSize().height});

    // A new initialisation of the scene configures the widgets again but adds none twice.
    const bool added = GetSubviews().size() > 0;
    for (View* const part : std::initializer_list<View*>{
             &m_notepadTop, &m_notepadMiddleTop, &m_notepadMiddleBottom, &m_notepadBottom, &m_sharingSticker,
             &m_labelBy, &m_levelName, &m_myName, &m_shareByEmail, &m_shareByWeb})
    {
        if (!added)
        {
            m_notepad.AddSubview(*part);
        }
    }
    for (View* const part :
         std::initializer_list<View*>{&m_background, &m_notepad, &m_menu, &m_back, &m_uploadDialog,
                                      &m_uploadCompleted, &m_uploadFailed, &m_emailAccountError})
    {
        if (!added)
        {
            AddSubview(*part);
        }
    }
    for (View* const dialog : std::initializer_list<View*>{&m_uploadDialog, &m_uploadCompleted,
                                                           &m_uploadFailed, &m_emailAccountError})
    {
        dialog->SetVisible(false);
    }
    UpdateViewAnchors(true, true);

    // The pieces join end to end on whole pixels, the lower middle filling what the others leave of the
    // notepad.
    const float middleTop = m_notepadTop.GetPosition().y + m_notepadTop.GetSize().height;
    const float middleBottom = middleTop + m_notepadMiddleTop.GetSize().height;
    const float bottom = m_notepad.GetSize().height - m_notepadBottom.GetSize().height;
    m_notepadMiddleTop.SetPosition({m_notepadMiddleTop.GetPosition().x, middleTop});
    m_notepadMiddleBottom.SetPosition({m_notepadMiddleBottom.GetPosition().x, middleBottom});
    m_notepadBottom.SetPosition({m_notepadBottom.GetPosition().x, bottom});
    // With a top piece at 0 of height 100, an upper middle of 50, a notepad of 600 and a bottom
    // piece of 120, the lower middle starts at 150 and is 480 - 150 = 330 high. Where the other
    // pieces leave no room, its height is zero and not negative.
    m_notepadMiddleBottom.SetSize(
        {m_notepadMiddleBottom.GetSize().width, std::fmax(bottom - middleBottom, 0.0f)});
}

void LevelSharingView::Show(bool animated)
{
    View::Show(animated);
    SharingManager::Instance()->AddDelegate(this, SharingManager::DelegateUpload);
    m_launcher.setDelegate(this);
    // Back and Menu act only in this state, so one left over from an earlier showing would lock
    // the player in.
    m_emailState = EmailIdle;
    zq::GameState& state = State();
    m_levelName.SetDefaulText(state.levelInfo.title);
    m_myName.SetDefaulText(ProfileName(state));
    m_levelName.Show(animated);
    m_myName.Show(animated);
    // A level is shared publicly once.
    m_shareByWeb.SetState(state.levelInfo.sharedPublicly ? Button::STATE_DISABLED : Button::STATE_NORMAL);
    SetVisible(true);
    m_hidden = false;
}

void LevelSharingView::Hide(bool animated)
{
    m_hidden = true;
    View::Hide(animated);
    SharingManager::Instance()->RemoveDelegate(this, SharingManager::DelegateUpload);
    m_launcher.setDelegate(nullptr);
    HideMessages();
    m_levelName.Hide(animated);
    m_myName.Hide(animated);
    SetVisible(false);
}

// Runs at each button press and again before the message is composed, because the save, the upload
// and the e-mail take the names from the game state and not from the fields.
void LevelSharingView::StoreForm()
{
    zq::GameState& state = State();
    CopyName(m_levelName.GetText(), state.levelInfo.title);
    CopyName(m_myName.GetText(), ProfileName(state));
}

// Leaves the upload dialog alone; ShowOutcome and LauncherCompleted hide that themselves when the
// upload or the message is over.
void LevelSharingView::HideMessages()
{
    m_uploadCompleted.SetVisible(false);
    m_uploadFailed.SetVisible(false);
    m_emailAccountError.SetVisible(false);
}

void LevelSharingView::ButtonPressed(int viewId)
{
    // Stored before the save and before any branch, so no button loses what was typed.
    StoreForm();
    if (m_game != nullptr)
    {
        m_game->saveSandboxLevelAndThumb();
    }
    if (viewId == m_back.GetID())
    {
        // Hide removes the upload delegate, so leaving in the middle of the e-mail path would lose
        // the outcome it waits for.
        if (m_emailState == EmailIdle)
        {
            Hide(true);
        }
    }
    else if (viewId == m_menu.GetID())
    {
        if (m_emailState == EmailIdle)
        {
            Hide(true);
            // No puzzle step stays open for the next level the editor loads.
            if (m_game != nullptr)
            {
                m_game->setMode(GameMode::SandboxEdit);
            }
            SceneManager::Instance()->PopScene();
        }
    }
    else if (viewId == m_shareByEmail.GetID())
    {
        // A press that still arrives after Hide must not start an upload, since no delegate would
        // hear of its end.
        if (!m_hidden)
        {
            zq::AnalyticsUtils::LogEvent("Share Level Email");
            ShareLevelByEmail();
        }
    }
    else if (viewId == m_shareByWeb.GetID())
    {
        if (!m_hidden)
        {
            zq::AnalyticsUtils::LogEvent("Share Level Web");
            ShareLevelByWeb(true);
        }
    }
}

// Starts the upload for both paths. The e-mail path passes false, which leaves the level unmarked
// as publicly shared. The outcome normally arrives later through Update; an upload that does not
// start is shown as failed before this returns.
void LevelSharingView::ShareLevelByWeb(bool isPublic)
{
    HideMessages();
    m_back.SetInteraction(true);
    m_menu.SetInteraction(true);
    m_uploadDialog.Show();
    SetInputEnabled(false);
    if (isPublic)
    {
        // Set before the level is handed over; if the upload fails, ShowOutcome takes back both
        // the mark and the disabled button.
        State().levelInfo.sharedPublicly = 1;
        m_shareByWeb.SetState(Button::STATE_DISABLED);
    }
    {
        // A value left by an earlier upload would make a refused one look begun.
        const lang::ScopedLock held(m_outcomeLock);
        m_uploadBegun = false;
    }
    // The lock is not held during this call, because LevelUploadBegins takes it and can run before
    // the call returns.
    const bool handedOver = m_game != nullptr && m_game->shareLevel(isPublic);
    bool begun = false;
    {
        const lang::ScopedLock held(m_outcomeLock);
        begun = m_uploadBegun;
    }
    // The manager tells of an upload it takes before UploadLevel returns; without that no outcome would
    // ever come and the screen would wait with all input off.
    if (!handedOver || !begun)
    {
        // On the public path this shows the failure directly, on the e-mail path by way of
        // LauncherCompleted; input is turned on again in both.
        ShowOutcome(OutcomeFailed, "");
    }
}

void LevelSharingView::ShareLevelByEmail()
{
    HideMessages();
    // Checked before the state changes and input goes off, so the early return has nothing to
    // undo.
    if (!m_launcher.canOpenEmail())
    {
        m_emailAccountError.Show();
        return;
    }
    // Set before the upload starts, so that its outcome always finds the e-mail path chosen.
    m_emailState = EmailUploading;
    SetInputEnabled(false);
    ShareLevelByWeb(false);
}

void LevelSharingView::LevelUploadBegins()
{
    const lang::ScopedLock held(m_outcomeLock);
    m_uploadBegun = true;
}

// Touches no widget: the outcome and its address wait under the lock for the next Update. Without
// an operation the address is empty, which the public path ignores and the e-mail path treats as a
// failure.
void LevelSharingView::LevelUploadCompleted(const UploadOperation* operation)
{
    const lang::ScopedLock held(m_outcomeLock);
    m_outcome = OutcomeCompleted;
    m_outcomeAddress = operation != nullptr ? operation->GetUploadLevelInfo().url : lang::String();
}

void LevelSharingView::LevelUploadFailed(const UploadOperation*)
{
    const lang::ScopedLock held(m_outcomeLock);
    m_outcome = OutcomeFailed;
    m_outcomeAddress = lang::String();
}

void LevelSharingView::Update(float dt)
{
    View::Update(dt);
    Outcome outcome = OutcomeNone;
    lang::String address;
    {
        // Taken and cleared in one locked step, so an outcome is handled once and none that
        // arrives in between is lost. The widgets are changed after the lock is released, so a
        // callback does not wait for them.
        const lang::ScopedLock held(m_outcomeLock);
        outcome = m_outcome;
        address = m_outcomeAddress;
        m_outcome = OutcomeNone;
    }
    if (outcome != OutcomeNone)
    {
        ShowOutcome(outcome, address);
    }
    // ShowOutcome may have set this state just above, in which case the message is composed in the
    // same update.
    if (m_emailState == EmailAddressKnown)
    {
        ComposeEmail();
    }
}

// The e-mail state tells whose upload has ended. EmailIdle means a public one, which is finished
// here. EmailUploading means the e-mail path, where a usable address leaves the dialog up and
// input off until the message is dealt with.
void LevelSharingView::ShowOutcome(Outcome outcome, const lang::String& address)
{
    if (m_emailState == EmailIdle)
    {
        SetInputEnabled(true);
        m_uploadDialog.Hide();
        if (outcome == OutcomeCompleted)
        {
            m_uploadFailed.SetVisible(false);
            m_uploadCompleted.Show();
            return;
        }
        HideMessages();
        m_uploadFailed.Show();
        // The player may try again.
        zq::GameState& state = State();
        if (state.levelInfo.sharedPublicly)
        {
            state.levelInfo.sharedPublicly = 0;
            m_shareByWeb.SetState(Button::STATE_NORMAL);
        }
        return;
    }
    // An outcome that comes when the address is already known or the message is being composed
    // changes nothing.
    if (m_emailState != EmailUploading)
    {
        return;
    }
    if (outcome == OutcomeCompleted && LevelShareEmail::IsUsableAddress(address))
    {
        char(&path)[zq::LevelInfo::ServerPathBytes] = State().levelInfo.serverPath;
        // An accepted address has at most 127 characters, so with its terminator the copy takes at
        // most 128 bytes, which the server path has to hold.
        std::memcpy(path, address.c_str(), static_cast<size_t>(address.length()) + 1);
        m_emailState = EmailAddressKnown;
        return;
    }
    m_emailState = EmailIdle;
    // Reported as if the launcher had failed, so that the same steps turn input on, hide the
    // dialog and show the failure.
    LauncherCompleted(RESULT_FAILED);
}

void LevelSharingView::ComposeEmail()
{
    // Left at once, so that a later Update does not compose the message a second time.
    m_emailState = EmailComposing;
    StoreForm();
    const Localization& localization = *Localization::Instance();
    lang::String templateText;
    if (!LevelShareEmail::ReadTemplate(localization.GetActiveLanguage(), templateText))
    {
        m_emailState = EmailIdle;
        LauncherCompleted(RESULT_FAILED);
        return;
    }
    zq::GameState& state = State();
    const lang::String body =
        LevelShareEmail::Body(templateText, state.levelInfo.serverPath, state.levelInfo.title);
    // The launcher reports through LauncherCompleted before it returns.
    GameServices::Get().suspendUpdates(true);
    // The updates are suspended before this call because LauncherCompleted resumes them; in the
    // other order they would stay suspended after the launcher's report.
    m_launcher.openEmail("", localization.GetLocalizedString("TEXT_EMAIL_SUBJECT"), body);
}

// The common end of the e-mail path, called by the launcher and also directly when the address or
// the template is unusable. A result that is neither sent nor failed closes the dialog without a
// message.
void LevelSharingView::LauncherCompleted(pf::LauncherDelegate::ResultValue result)
{
    SetInputEnabled(true);
    m_uploadDialog.Hide();
    HideMessages();
    if (result == RESULT_SENT)
    {
        m_uploadCompleted.Show();
    }
    else if (result == RESULT_FAILED)
    {
        m_uploadFailed.Show();
    }
    m_emailState = EmailIdle;
    GameServices::Get().suspendUpdates(false);
}

bool LevelSharingView::KeyDown(const Event& event)
{
    if (View::KeyDown(event))
    {
        return true;
    }
    if (!event.IsBackKey())
    {
        return false;
    }
    // The key does what the Back button would, including the wait for the e-mail path, and only
    // while that button can be pressed.
    if (m_back.IsInteractable())
    {
        ButtonPressed(m_back.GetID());
    }
    // Reported as handled even when the button could not act, so the key is not passed on as
    // unused.
    return true;
}

} // namespace UI

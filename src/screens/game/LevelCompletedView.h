#pragma once

#include "lang/Mutex.h"
#include "play/transitions/GameScreenTransitionsUtils.h"
#include "screens/game/GameCenterObserver.h"
#include "sharing/SharingManagerDelegate.h"
#include "ui/scenes/AnimatorDelegate.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/ButtonDelegate.h"
#include "ui/widgets/ImageView.h"
#include "ui/widgets/LabelView.h"
#include "ui/widgets/View.h"

class GameScreenController;

namespace UI
{

// The results over a completed level: the character flies from where the level was completed into the
// panel, the earned stars stamp in one after another, a badge marks an improved three-star result and
// the buttons zoom in (menu, retry and next for a chapter level, menu and retry for any other). An
// improved result that completes a chapter opens the next chapters and the chapter's items. Solution
// sharing is not offered: its button stays hidden, and an upload's reports, were any to come, only
// change the sharing captions.
class LevelCompletedView : public View,
                           public ButtonDelegate,
                           public AnimatorDelegate,
                           public zq::GameCenterObserver,
                           public SharingManagerDelegate
{
public:
    LevelCompletedView();
    ~LevelCompletedView() override;

    // The menu button for the back and escape keys once the buttons are out; every other key is
    // swallowed until then.
    bool KeyDown(const Event& event) override;
    void Init(const UIRect& frame) override;
    void Update(float dt) override;
    // Starts the sequence from the controller's level-complete point.
    void Show(bool animated) override;
    void Hide(bool animated) override;
    lang::String GetName() const override;

    void ButtonPressed(int viewId) override;
    void AnimationStarted(int id) override;
    void AnimationFinished(int id) override;

    // ---- Reports of a solution upload, from a worker: recorded, applied by the next update
    void SolutionUploadBegins() override;
    void SolutionUploadCompleted(const UploadOperation*) override;
    void SolutionUploadFailed(const UploadOperation*) override;

    void SetGame(GameScreenController* controller) { m_controller = controller; }
    void SetLevelImproved(bool improved) { m_levelImproved = improved; }
    void SetDisableShare(bool disable) { m_shareDisabled = disable; }
    // The solutions browser closed over the results.
    void ReturnFromSolutions(bool showNews);

    GameScreenController* GetGame() const { return m_controller; }
    bool IsLevelImproved() const { return m_levelImproved; }
    bool IsShareDisabled() const { return m_shareDisabled; }
    bool IsFlightRunning() const { return m_flightRunning; }

private:
    enum UploadOutcome
    {
        UploadNone,
        UploadBegun,
        UploadCompleted,
        UploadFailed
    };

    void ShowPanels();
    void ShowStars(int stars);
    void ShowButtons();
    void HideButtons();
    void HideStars();
    void ShowBestResult();
    void HideBestResult();
    void HideSolutions();
    void ApplyUploadOutcome();
    void ZoomIn(Button& button);
    // Neither list holds the view afterwards.
    void LeaveSharing();
    bool IsChapter() const;
    int GoalStars() const;
    Button& MenuButton();

    GameScreenController* m_controller;
    bool m_levelImproved;
    bool m_shareDisabled;

    View m_panelResult;
    View m_panelBackground;
    View m_imageBackgroundBottom;
    ImageView m_imageResultVemo2;
    ImageView m_imageResultVemo;
    Button m_buttonMenu;
    Button m_buttonMenuWoC;
    Button m_buttonRetry;
    Button m_buttonRetryWoC;
    Button m_buttonForward;
    Button m_buttonShare;
    LabelView m_labelShare;
    LabelView m_labelSharingSolution;
    LabelView m_labelSharingSolutionCompleted;
    ImageView m_emptyStars[3];
    ImageView m_stars[3];
    ImageView m_imageBestResult;
    int m_starAnimations[3];

    bool m_flightRunning;
    zq::GameScreenTransitionsUtils::ValueAnim m_flight;
    UIPoint m_flightStartCentre;
    UIPoint m_flightStartPosition;
    UIPoint m_flightOffset;
    UIPoint m_panelHome;

    lang::Mutex m_uploadLock;
    UploadOutcome m_uploadOutcome;
};

} // namespace UI

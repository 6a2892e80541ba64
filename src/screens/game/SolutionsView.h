#pragma once

#include "lang/Array.h"
#include "lang/Mutex.h"
#include "lang/String.h"
#include "screens/game/GameCenterObserver.h"
#include "screens/game/LevelLoadingScene.h"
#include "screens/levels/LevelSelectorButton.h"
#include "sharing/DowloadLevelInfo.h"
#include "sharing/SharingManagerDelegate.h"
#include "ui/dialogs/MessageDialog.h"
#include "ui/scenes/AnimatorDelegate.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/ButtonDelegate.h"
#include "ui/widgets/ImageView.h"
#include "ui/widgets/OutlineLabelView.h"
#include "ui/widgets/ScrollView.h"
#include "ui/widgets/ScrollViewDelegate.h"
#include "ui/widgets/View.h"

class GameScreenController;

namespace UI
{

// The panel over the results that browses the solutions of the current level: a row of the player's own
// and a row of friends' solutions, ten tiles each, and a login prompt. It slides down from above the
// screen and back up; a chosen tile replays its solution through the loading screen. A successful login
// asks the sharing manager for the friends' solutions, which arrive on HTTP workers: they are only
// recorded under the view's lock, and the next update shows them.
class SolutionsView : public View,
                      public ButtonDelegate,
                      public AnimatorDelegate,
                      public ScrollViewDelegate,
                      public zq::GameCenterObserver,
                      public SharingManagerDelegate
{
public:
    static constexpr int TilesPerRow = 10;

    SolutionsView();
    ~SolutionsView() override;

    void Init(const UIRect& frame) override;
    void Update(float dt) override;
    void Show(bool animated) override;
    void Hide(bool animated) override;
    lang::String GetName() const override;

    void ButtonPressed(int viewId) override;
    void AnimationFinished(int id) override;
    void ScrollViewMoved(int viewId) override;
    void GameCenterLoginSuccessful() override;
    void GameCenterLoginFailed(const char* message) override;

    // ---- Reports of the solution requests, on HTTP workers
    void SolutionListDownloadCompleted(const DownloadOperation* operation) override;
    void SolutionListDownloadFailed(const DownloadOperation* operation) override;
    void SolutionDownloadCompleted(const DownloadOperation* operation) override;
    void SolutionDownloadFailed(const DownloadOperation* operation) override;

    void SetGame(GameScreenController* controller) { m_controller = controller; }
    GameScreenController* GetGame() const { return m_controller; }

    // ---- What the tests read
    const LevelSelectorButton& GetPlayerTile(int index) const { return m_playerTiles[index]; }
    const LevelSelectorButton& GetFriendsTile(int index) const { return m_friendsTiles[index]; }
    const ScrollView& GetPlayerRow() const { return m_panelPlayer; }
    const ScrollView& GetFriendsRow() const { return m_panelFriends; }
    const MessageDialog& GetLoginErrorDialog() const { return m_loginErrorDialog; }
    const UIPoint& GetShownPosition() const { return m_shownPosition; }
    const UIPoint& GetHiddenPosition() const { return m_hiddenPosition; }

private:
    // A downloaded solution and the request it came with.
    struct Entry
    {
        int operationId = -1;
        DowloadLevelInfo info;
    };
    using Entries = lang::Array<Entry>;

    void ShowSolutions();
    void HideSolutions();
    void ShowGameCenterLogin();
    void HideGameCenterLogin();
    void SetLoginPromptVisible(bool visible);
    // Shows the lists on the tiles when they have changed.
    void UpdateSolutions();
    void ResetTiles();
    void ResetContentSizes();
    // The panel's slide to the position, linear over the menus' duration.
    int SlideTo(const UIPoint& position);
    // Cancels the slide, if one runs, so that the other one starts from where the panel is.
    void StopSlide(int& animation);
    // Hidden, emptied and the scene told; the end of every closing.
    void Closed();
    void ReplaySolution(const Entries& list, int index, const char* event,
                        LevelLoadingScene::LoadingLocation location);
    void LeaveSharing();

    GameScreenController* m_controller;

    View m_background;
    ImageView m_backgroundLined;
    ImageView m_backgroundTop;
    ImageView m_backgroundBinding;
    OutlineLabelView m_labelTitle;
    Button m_buttonBack;
    ScrollView m_panelPlayer;
    ImageView m_imagePlayer;
    ScrollView m_panelFriends;
    ImageView m_imageFriends;
    OutlineLabelView m_labelLogin;
    OutlineLabelView m_labelLoginDescription;
    Button m_buttonLogin;
    LevelSelectorButton m_playerTiles[TilesPerRow];
    LevelSelectorButton m_friendsTiles[TilesPerRow];
    MessageDialog m_loginErrorDialog;

    // Guards the lists, the flag and the request ids.
    lang::Mutex m_lock;
    Entries m_playerSolutions;
    Entries m_friendsSolutions;
    bool m_listsChanged;
    int m_firstRequest;
    int m_secondRequest;
    // Set while the requests are being started: an entry may arrive before its request's id is known.
    bool m_requestsStarting;

    UIPoint m_shownPosition;
    UIPoint m_hiddenPosition;
    int m_showAnimation;
    int m_hideAnimation;
    // Closing with the back button.
    bool m_returning;
    bool m_loginPending;
};

} // namespace UI

#pragma once

#include "lang/Mutex.h"
#include "screens/levels/LevelBrowserTiles.h"
#include "screens/levels/LevelSelectorButton.h"
#include "sharing/SharingManagerDelegate.h"
#include "ui/dialogs/MessageDialog.h"
#include "ui/dialogs/MessageDialogDelegate.h"
#include "ui/scenes/AnimatorDelegate.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/ButtonDelegate.h"
#include "ui/widgets/ImageView.h"
#include "ui/widgets/OutlineLabelView.h"
#include "ui/widgets/ScrollViewDelegate.h"
#include "ui/widgets/View.h"
#include "world/levels/LocationInfo.h"
#include "world/levels/LocationState.h"

namespace UI
{

// The featured pack, kept in "Featured", as one page of eight tiles: a tile starts its level, the button
// at its corner copies the level into the downloaded levels. With fewer than eight stored it shows none
// and asks the sharing manager for the pack, an indicator spinning while the pack downloads. It follows
// the pack from its set-up on, also below other screens; the reports arrive on HTTP workers and are only
// recorded, to be acted on in the next update on the render thread.
class FeaturedLevelsView : public View,
                           public ButtonDelegate,
                           public AnimatorDelegate,
                           public ScrollViewDelegate,
                           public SharingManagerDelegate,
                           public MessageDialogDelegate
{
public:
    static const int TileCount = LevelBrowserTiles::TilesPerPage;

    FeaturedLevelsView();
    ~FeaturedLevelsView() override;

    void Init(const UIRect& frame) override;
    void Update(float dt) override;
    void Show(bool animated) override;
    void Hide(bool animated) override;
    lang::String GetName() const override;

    void ButtonPressed(int viewId) override;
    void AnimationFinished(int) override {}
    void ScrollViewMoved(int) override {}
    void FeaturedLevelsPackDownloadBegins() override;
    void FeaturedLevelDownloadCompleted(const DownloadOperation* operation) override;
    void FeaturedLevelsPackDownloadCompleted(const DownloadOperation* operation) override;
    void FeaturedLevelsPackDownloadFailed(const DownloadOperation* operation) override;
    void MessageConfirmed(int viewId) override;
    void MessageCanceled(int viewId) override;

    // The page from the featured and downloaded lists on disk, the featured one marked visited and both
    // kept in step; a pack of fewer than eight levels shows nothing and is asked for again.
    void Refresh();
    void HideAllDialogs();
    void SetRefreshPending() { m_refreshPending = true; }
    // Shows "ErrorParsingLevel" now and again when the browser is shown next.
    void ShowParsingError();

    bool IsRefreshPending() const { return m_refreshPending; }
    const LevelBrowserTiles& GetTiles() const { return m_tiles; }
    const LevelSelectorButton& GetTile(int index) const { return m_tiles.GetTile(index); }
    const Button& GetCornerButton(int index) const { return m_cornerButtons[index]; }
    const Button& GetBackButton() const { return m_back; }
    const ImageView& GetIndicator() const { return m_indicator; }
    const MessageDialog& GetErrorLevelStorageFull() const { return m_errorLevelStorageFull; }
    MessageDialog& GetErrorParsingLevel() { return m_errorParsingLevel; }
    const MessageDialog& GetDownloadFailed() const { return m_downloadFailed; }

private:
    // What the pack's reports ask of the indicator; a later report replaces an earlier one not acted on.
    enum IndicatorRequest
    {
        IndicatorUnchanged,
        IndicatorShown,
        IndicatorHidden
    };

    void Record(IndicatorRequest indicator, bool hideDialogs, bool failure, bool refresh);
    // Takes what the reports recorded and shows it.
    void ActOnReports();
    void StartSpinning();
    void StartLevel(int index);
    void CopyToDownloaded(int index);
    lang::String LevelName(int index) const;

    bool m_refreshPending;
    MessageDialog m_errorLevelStorageFull;
    MessageDialog m_errorParsingLevel;
    MessageDialog m_downloadFailed;
    View m_background;
    ImageView m_backgroundLined;
    ImageView m_backgroundBinding;
    ImageView m_backgroundSide;
    OutlineLabelView m_title;
    Button m_back;
    ImageView m_indicator;
    LevelSelectorButton m_levelTiles[TileCount];
    LevelBrowserTiles m_tiles;
    Button m_cornerButtons[TileCount];
    zq::LocationInfo m_featured;
    zq::LocationState m_featuredState;
    zq::LocationInfo m_downloaded;
    zq::LocationState m_downloadedState;

    // Under the lock: the reports' record.
    lang::Mutex m_reportLock;
    IndicatorRequest m_indicatorRequest;
    bool m_hideDialogsRequested;
    bool m_failureRequested;
    bool m_refreshRequested;
    bool m_parsingErrorPending;
};

} // namespace UI

#pragma once

#include "lang/Mutex.h"
#include "screens/levels/LevelBrowserTiles.h"
#include "screens/levels/LevelBrowserView.h"
#include "sharing/SharingManagerDelegate.h"
#include "ui/dialogs/MessageDialog.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/ImageView.h"
#include "world/levels/LocationInfo.h"
#include "world/levels/LocationState.h"

namespace UI
{

// The featured pack, kept in "Featured", as one page of eight tiles: a tile starts its level, the button
// at its corner copies the level into the downloaded levels. With fewer than eight stored it shows none
// and asks the sharing manager for the pack, an indicator spinning while the pack downloads. It follows
// the pack from its set-up on, also below other screens; the reports arrive on HTTP workers and are only
// recorded, to be acted on in the next update on the render thread.
class FeaturedLevelsView : public LevelBrowserView, public SharingManagerDelegate
{
public:
    static const int TileCount = LevelBrowserTiles::TilesPerPage;

    FeaturedLevelsView();
    ~FeaturedLevelsView() override;

    void Init(const UIRect& frame) override;

    void FeaturedLevelsPackDownloadBegins() override;
    void FeaturedLevelDownloadCompleted(const DownloadOperation* operation) override;
    void FeaturedLevelsPackDownloadCompleted(const DownloadOperation* operation) override;
    void FeaturedLevelsPackDownloadFailed(const DownloadOperation* operation) override;

    const Button& GetCornerButton(int index) const { return m_cornerButtons[index]; }
    const ImageView& GetIndicator() const { return m_indicator; }
    const MessageDialog& GetDownloadFailed() const { return m_downloadFailed; }

protected:
    void AddControls() override;
    void AddDialogs() override;
    // The page from the featured and downloaded lists on disk, the featured one marked visited and both
    // kept in step; a pack of fewer than eight levels shows nothing and is asked for again.
    void RefreshTiles() override;
    bool PressControl(int viewId) override;
    // Every tile may be pressed while the pack shows; hidden, they take no touch.
    int ListedLevelCount() const override { return TileCount; }
    void OpenLevel(int index) override;
    // A failure reported before the showing is not shown.
    void WillShow() override;
    // Takes what the reports recorded and shows it.
    void ActOnReports() override;

private:
    // What the pack's reports ask of the indicator; a later report replaces an earlier one not acted on.
    enum IndicatorRequest
    {
        IndicatorUnchanged,
        IndicatorShown,
        IndicatorHidden
    };

    void Record(IndicatorRequest indicator, bool hideDialogs, bool failure, bool refresh);
    void StartSpinning();
    void CopyToDownloaded(int index);
    lang::String LevelName(int index) const;

    MessageDialog m_downloadFailed;
    ImageView m_indicator;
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
};

} // namespace UI

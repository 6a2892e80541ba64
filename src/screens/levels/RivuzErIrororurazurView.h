#pragma once

#include "lang/Mutex.h"
#include "screens/levels/LevelBrowserTiles.h"
#include "screens/levels/LevelSelectorButton.h"
#include "sharing/SharingManagerDelegate.h"
#include "ui/dialogs/LoadingDialog.h"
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

namespace UI
{

// The downloaded levels, kept in "Downloaded": eight tiles a page, a press starts a level, or deletes
// it in deleting mode; the tile after the last level and the web button open the level server's site.
// While shown it follows the level downloads of the sharing manager, whose reports arrive on HTTP
// workers and are only recorded, to be acted on in the next update on the render thread. The levels are
// those of the game state's current location, which every refresh loads from the folder.
class RivuzErIrororurazurView : public View,
                                public ButtonDelegate,
                                public AnimatorDelegate,
                                public ScrollViewDelegate,
                                public SharingManagerDelegate,
                                public MessageDialogDelegate
{
public:
    static const int TileCount = zq::LocationInfo::MaxLevels;

    RivuzErIrororurazurView();
    ~RivuzErIrororurazurView() override;

    void Init(const UIRect& frame) override;
    void Update(float dt) override;
    void Show(bool animated) override;
    void Hide(bool animated) override;
    lang::String GetName() const override;

    void ButtonPressed(int viewId) override;
    void AnimationFinished(int) override {}
    void ScrollViewMoved(int viewId) override;
    void LevelDownloadBegins() override;
    void LevelDownloadError(ErrorType error) override;
    void LevelDownloadCompleted(const DownloadOperation* operation) override;
    void LevelDownloadFailed(const DownloadOperation* operation) override;
    void MessageConfirmed(int viewId) override;
    void MessageCanceled(int viewId) override;

    // The tiles of the "Downloaded" folder's list, loaded into the game state's current location and
    // kept in step with the featured levels.
    void Refresh();
    void HideAllDialogs();
    void EnableLevelDeleting(bool deleting);
    void ShowLevelButtonTrashCans(bool visible);
    void SetRefreshPending() { m_refreshPending = true; }
    // Shows "ErrorParsingLevel" now and again when the browser is shown next.
    void ShowParsingError();

    bool IsRefreshPending() const { return m_refreshPending; }
    const LevelBrowserTiles& GetTiles() const { return m_tiles; }
    const LevelSelectorButton& GetTile(int index) const { return m_tiles.GetTile(index); }
    const Button& GetBackButton() const { return m_back; }
    const Button& GetWebButton() const { return m_web; }
    const LoadingDialog& GetDownloadDialog() const { return m_downloadDialog; }
    const MessageDialog& GetDownloadFailed() const { return m_downloadFailed; }
    const MessageDialog& GetErrorLevelExists() const { return m_errorLevelExists; }
    const MessageDialog& GetErrorLevelStorageFull() const { return m_errorLevelStorageFull; }
    MessageDialog& GetErrorParsingLevel() { return m_errorParsingLevel; }

private:
    // The dialog a download report asks for.
    enum Notice
    {
        NoticeNone,
        NoticeDownloading,
        NoticeDownloadFailed,
        NoticeLevelExists,
        NoticeStorageFull
    };

    void Record(Notice notice, bool refresh);
    // Takes what the reports recorded and shows it.
    void ActOnNotice();
    void DropNotice();
    void OpenSite();
    void StartLevel(int index);
    void DeleteLevel(int index);

    bool m_refreshPending;
    LoadingDialog m_downloadDialog;
    MessageDialog m_downloadFailed;
    MessageDialog m_errorLevelExists;
    MessageDialog m_errorLevelStorageFull;
    MessageDialog m_errorParsingLevel;
    View m_background;
    ImageView m_backgroundLined;
    ImageView m_backgroundBinding;
    ImageView m_backgroundSide;
    OutlineLabelView m_title;
    Button m_back;
    Button m_web;
    LevelSelectorButton m_levelTiles[TileCount];
    LevelBrowserTiles m_tiles;

    // Under the lock: the reports' record.
    lang::Mutex m_noticeLock;
    Notice m_notice;
    bool m_noticeWaiting;
    bool m_refreshRequested;
    bool m_parsingErrorPending;
};

} // namespace UI

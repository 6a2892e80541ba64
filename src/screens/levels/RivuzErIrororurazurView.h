#pragma once

#include "lang/Mutex.h"
#include "screens/levels/LevelBrowserView.h"
#include "sharing/SharingManagerDelegate.h"
#include "ui/dialogs/LoadingDialog.h"
#include "ui/dialogs/MessageDialog.h"
#include "ui/widgets/Button.h"
#include "world/levels/LocationInfo.h"

namespace UI
{

// The downloaded levels, kept in "Downloaded": eight tiles a page, a press starts a level, or deletes
// it in deleting mode; the tile after the last level and the web button open the level server's site.
// While shown it follows the level downloads of the sharing manager, whose reports arrive on HTTP
// workers and are only recorded, to be acted on in the next update on the render thread. The levels are
// those of the game state's current location, which every refresh loads from the folder.
class RivuzErIrororurazurView : public LevelBrowserView, public SharingManagerDelegate
{
public:
    static const int TileCount = zq::LocationInfo::MaxLevels;

    RivuzErIrororurazurView();
    ~RivuzErIrororurazurView() override;

    void LevelDownloadBegins() override;
    void LevelDownloadError(ErrorType error) override;
    void LevelDownloadCompleted(const DownloadOperation* operation) override;
    void LevelDownloadFailed(const DownloadOperation* operation) override;

    const Button& GetWebButton() const { return m_web; }
    const LoadingDialog& GetDownloadDialog() const { return m_downloadDialog; }
    const MessageDialog& GetDownloadFailed() const { return m_downloadFailed; }
    const MessageDialog& GetErrorLevelExists() const { return m_errorLevelExists; }

protected:
    void AddControls() override;
    void AddDialogs() override;
    void HideOtherDialogs() override;
    // The tiles of the "Downloaded" folder's list, loaded into the game state's current location and
    // kept in step with the featured levels.
    void RefreshTiles() override;
    bool PressControl(int viewId) override;
    void OpenLevel(int index) override;
    // Opens the level server's site.
    void PressExtraTile() override;
    void DeleteLevel(int index) override;
    // The downloads are followed only while the browser shows; a notice not acted on goes with it.
    void WillShow() override;
    void DidHide() override;
    // Takes what the reports recorded and shows it.
    void ActOnReports() override;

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
    void DropNotice();

    LoadingDialog m_downloadDialog;
    MessageDialog m_downloadFailed;
    MessageDialog m_errorLevelExists;
    Button m_web;

    // Under the lock: the reports' record.
    lang::Mutex m_noticeLock;
    Notice m_notice;
    bool m_noticeWaiting;
    bool m_refreshRequested;
};

} // namespace UI

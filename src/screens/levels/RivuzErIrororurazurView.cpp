/*
 * Runs the browser for downloaded levels and follows downloads while it is shown. The download
 * callbacks can come from another thread, so they touch no view and only record a notice and a
 * refresh request under m_noticeLock. ActOnReports() later takes both and turns them into dialogs
 * and a pending refresh. The list is loaded together with the featured levels so that the states
 * of the two can be synchronised. Opening a level goes through the loading scene, and the extra
 * tile leads to the web page.
 */
#include "screens/levels/RivuzErIrororurazurView.h"

#include "lang/ScopedLock.h"
#include "pf/Launcher.h"
#include "screens/game/LevelLoadingScene.h"
#include "screens/levels/SyncFeaturedAndWoCLocationStates.h"
#include "sharing/SharingManager.h"
#include "shell/AnalyticsUtils.h"
#include "world/GameState.h"
#include "world/GameStateUtils.h"
#include "world/levels/LocationState.h"
#include "world/progress/AppConfig.h"
#include "world/progress/DataFileLock.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/LocationStateUtils.h"

#include <memory>

namespace UI
{

RivuzErIrororurazurView::RivuzErIrororurazurView()
    : LevelBrowserView("RivuzErIrororurazurScene", "RivuzErIrororurazurView", TileCount, PagesWithTrash),
      m_downloadFailed(true), m_errorLevelExists(true), m_notice(NoticeNone), m_noticeWaiting(false),
      m_refreshRequested(false)
{
}

// A view destroyed while shown would otherwise stay registered with the manager. After DidHide()
// this removes the delegate a second time.
RivuzErIrororurazurView::~RivuzErIrororurazurView()
{
    SharingManager::Instance()->RemoveDelegate(this, SharingManager::DelegateDownload);
}

// ---- Building

void RivuzErIrororurazurView::AddControls()
{
    Tiles().Configure(m_web, "ButtonWeb");
    m_web.SetDelegate(this);
    AddSubview(m_web);
}

void RivuzErIrororurazurView::AddDialogs()
{
    // The progress dialog gets no delegate here and does not go through AddDialog(), so
    // HideOtherDialogs() has to hide it.
    Tiles().Configure(m_downloadDialog, "DownloadDialog");
    AddSubview(m_downloadDialog);
    AddDialog(m_downloadFailed, "DownloadFailed");
    AddDialog(m_errorLevelExists, "ErrorLevelExists");
    AddDialog(GetErrorLevelStorageFull(), "ErrorLevelStorageFull");
    AddDialog(GetErrorParsingLevel(), "ErrorParsingLevel");
}

void RivuzErIrororurazurView::HideOtherDialogs()
{
    m_downloadDialog.Hide();
}

// ---- The list

void RivuzErIrororurazurView::RefreshTiles()
{
    zq::GameState& game = State();
    const int profile = game.settings.activeProfile;
    {
        // Held until both lists are loaded and synchronised, so all four objects come from the
        // same state of the files.
        const lang::ScopedLock held(zq::DataFileLock::Get());
        zq::LocationInfoUtils::LoadFromDocs(game.location, zq::AppConfig::DownloadedDir);
        zq::LocationStateUtils::Load(game.locationState, game.location, profile);
        // The featured levels go into temporary objects, because the game state's location must
        // remain the downloaded one. They are freed at the end of the block.
        const std::unique_ptr<zq::LocationInfo> featured(new zq::LocationInfo());
        const std::unique_ptr<zq::LocationState> featuredState(new zq::LocationState());
        zq::LocationInfoUtils::LoadFromDocs(*featured, zq::AppConfig::FeaturedDir);
        zq::LocationStateUtils::Load(*featuredState, *featured, profile);
        SyncFeaturedAndWoCLocationStates(*featuredState, *featured, game.locationState, game.location);
    }
    Tiles().FillReadable(LevelSelectorButton::ButtonDownloadedLevel, zq::AppConfig::DownloadedDir, profile,
                         game.locationState, game.location, true);
}

// ---- Following the downloads while shown

void RivuzErIrororurazurView::WillShow()
{
    // Dropping comes before registering, so a report that arrives right after the registration is
    // kept.
    DropNotice();
    SharingManager::Instance()->AddDelegate(this, SharingManager::DelegateDownload);
}

void RivuzErIrororurazurView::DidHide()
{
    // The reverse order of WillShow(): registration ends first, then what was recorded until then
    // is dropped.
    SharingManager::Instance()->RemoveDelegate(this, SharingManager::DelegateDownload);
    DropNotice();
}

// ---- Download reports, on a worker or the thread that started the download

void RivuzErIrororurazurView::Record(Notice notice, bool refresh)
{
    // The latest notice replaces the one before, but a refresh request stays until it is taken. If
    // one download completes and another begins before ActOnReports() runs, the downloading notice
    // shows and the list is still refreshed.
    const lang::ScopedLock held(m_noticeLock);
    m_notice = notice;
    // Kept apart from the notice because NoticeNone is a report too: it closes the open dialogs
    // and shows no other.
    m_noticeWaiting = true;
    m_refreshRequested = m_refreshRequested || refresh;
}

void RivuzErIrororurazurView::LevelDownloadBegins()
{
    Record(NoticeDownloading, false);
}

void RivuzErIrororurazurView::LevelDownloadError(ErrorType error)
{
    // Other errors become NoticeNone, which still closes the progress dialog.
    Record(error == ErrorAlreadyDownloaded ? NoticeLevelExists
           : error == ErrorLocationFull    ? NoticeStorageFull
                                           : NoticeNone,
           false);
}

void RivuzErIrororurazurView::LevelDownloadCompleted(const DownloadOperation*)
{
    // Closes the progress dialog and asks for the new level to be listed.
    Record(NoticeNone, true);
}

void RivuzErIrororurazurView::LevelDownloadFailed(const DownloadOperation*)
{
    Record(NoticeDownloadFailed, false);
}

void RivuzErIrororurazurView::ActOnReports()
{
    Notice notice = NoticeNone;
    bool waiting = false;
    bool refresh = false;
    {
        // The reports are copied and reset in one hold, so none is lost or handled twice. The
        // dialogs are worked on after the lock is released, and a callback need not wait for them.
        const lang::ScopedLock held(m_noticeLock);
        notice = m_notice;
        waiting = m_noticeWaiting;
        refresh = m_refreshRequested;
        m_notice = NoticeNone;
        m_noticeWaiting = false;
        m_refreshRequested = false;
    }
    if (waiting)
    {
        // Hiding everything first leaves at most the one dialog of the latest notice open.
        HideAllDialogs();
        switch (notice)
        {
        case NoticeDownloading:
            m_downloadDialog.Show();
            break;
        case NoticeDownloadFailed:
            m_downloadFailed.Show();
            break;
        case NoticeLevelExists:
            m_errorLevelExists.Show();
            break;
        case NoticeStorageFull:
            GetErrorLevelStorageFull().Show();
            break;
        case NoticeNone:
            break;
        }
    }
    if (refresh)
    {
        // The list is not loaded here; the refresh is only marked as due.
        SetRefreshPending();
    }
}

// Leaves m_refreshRequested alone, so a download that completed before the view was hidden still
// leads to a refresh.
void RivuzErIrororurazurView::DropNotice()
{
    const lang::ScopedLock held(m_noticeLock);
    m_notice = NoticeNone;
    m_noticeWaiting = false;
}

// ---- Input

bool RivuzErIrororurazurView::PressControl(int viewId)
{
    if (viewId != m_web.GetID())
    {
        return false;
    }
    PressExtraTile();
    return true;
}

void RivuzErIrororurazurView::PressExtraTile()
{
    pf::Launcher().openURL(zq::AppConfig::Server);
    // Ends deleting mode, so that a press after the return from the web page does not delete a
    // level.
    EnableLevelDeleting(false);
}

void RivuzErIrororurazurView::OpenLevel(int index)
{
    if (LevelLoadingScene* const loading = LevelBrowserTiles::PushLoadingScene())
    {
        // The level is given by its index alone and the path stays empty, unlike for an own level.
        loading->SetLoadingLocation(LevelLoadingScene::LoadingWoCLevel, index, lang::String());
    }
    // The id is read from the current location, so the index must still refer to the list shown.
    // The event is logged even when no loading scene was pushed.
    zq::AnalyticsUtils::LogEvent("Choose WoC Level", "LevelID",
                                 zq::GameStateUtils::LevelID(State().location, index));
    Tiles().ReleaseThumbnails(ListedLevelCount());
}

void RivuzErIrororurazurView::DeleteLevel(int index)
{
    zq::GameState& game = State();
    LevelBrowserTiles::DeleteLevel(game.location, game.locationState, index, game.settings.activeProfile);
    // Follows whatever the deletion returned, so the tiles are filled again from the folder.
    Refresh();
}

} // namespace UI

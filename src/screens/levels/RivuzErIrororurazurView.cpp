#include "screens/levels/RivuzErIrororurazurView.h"

#include "lang/ScopedLock.h"
#include "pf/Launcher.h"
#include "play/GameServices.h"
#include "screens/game/LevelLoadingScene.h"
#include "screens/levels/SyncFeaturedAndWoCLocationStates.h"
#include "sharing/SharingManager.h"
#include "shell/AnalyticsUtils.h"
#include "ui/scenes/SceneManager.h"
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

namespace
{

const char* const SettingsFile = "RivuzErIrororurazurScene";
const char* const ViewName = "RivuzErIrororurazurView";

zq::GameState& State()
{
    return *GameServices::Get().getGameState();
}

int LevelCount()
{
    return zq::LocationInfoUtils::GetLevelCount(State().location);
}

} // namespace

RivuzErIrororurazurView::RivuzErIrororurazurView()
    : m_refreshPending(false), m_downloadFailed(true), m_errorLevelExists(true),
      m_errorLevelStorageFull(true), m_errorParsingLevel(true), m_tiles(m_levelTiles, SettingsFile, ViewName),
      m_notice(NoticeNone), m_noticeWaiting(false), m_refreshRequested(false), m_parsingErrorPending(false)
{
}

RivuzErIrororurazurView::~RivuzErIrororurazurView()
{
    SharingManager::Instance()->RemoveDelegate(this, SharingManager::DelegateDownload);
}

lang::String RivuzErIrororurazurView::GetName() const
{
    return ViewName;
}

// ---- Building

void RivuzErIrororurazurView::Init(const UIRect& frame)
{
    View::Init(frame);
    m_tiles.InitBackground(m_background, m_backgroundLined, m_backgroundSide, m_backgroundBinding);
    m_tiles.Configure(m_title, "LabelTitle");
    m_tiles.Configure(m_back, "ButtonBack");
    m_back.SetDelegate(this);
    m_tiles.Configure(m_web, "ButtonWeb");
    m_web.SetDelegate(this);
    m_tiles.InitTrash(this);
    m_tiles.InitPanel(this, this);
    m_tiles.InitPages();
    m_tiles.Configure(m_downloadDialog, "DownloadDialog");
    m_downloadDialog.Hide();
    MessageDialog* const dialogs[] = {&m_downloadFailed, &m_errorLevelExists, &m_errorLevelStorageFull,
                                      &m_errorParsingLevel};
    const char* const names[] = {"DownloadFailed", "ErrorLevelExists", "ErrorLevelStorageFull",
                                 "ErrorParsingLevel"};
    for (int i = 0; i < 4; ++i)
    {
        m_tiles.Configure(*dialogs[i], names[i]);
        dialogs[i]->Hide();
        dialogs[i]->SetDelegate(this);
    }

    View* const drawn[] = {&m_background,
                           &m_title,
                           &m_tiles.GetPanel(),
                           &m_tiles.GetPages(),
                           &m_back,
                           &m_web,
                           &m_tiles.GetTrash(),
                           &m_downloadDialog,
                           &m_downloadFailed,
                           &m_errorLevelExists,
                           &m_errorLevelStorageFull,
                           &m_errorParsingLevel};
    for (View* const view : drawn)
    {
        AddSubview(*view);
    }
    UpdateViewAnchors(true, true);
    HideAllDialogs();
}

// ---- The list

void RivuzErIrororurazurView::Refresh()
{
    if (m_refreshPending)
    {
        EnableLevelDeleting(false);
    }
    m_refreshPending = false;
    zq::GameState& game = State();
    const int profile = game.settings.activeProfile;
    {
        const lang::ScopedLock held(zq::DataFileLock::Get());
        zq::LocationInfoUtils::LoadFromDocs(game.location, zq::AppConfig::DownloadedDir);
        zq::LocationStateUtils::Load(game.locationState, game.location, profile);
        const std::unique_ptr<zq::LocationInfo> featured(new zq::LocationInfo());
        const std::unique_ptr<zq::LocationState> featuredState(new zq::LocationState());
        zq::LocationInfoUtils::LoadFromDocs(*featured, zq::AppConfig::FeaturedDir);
        zq::LocationStateUtils::Load(*featuredState, *featured, profile);
        SyncFeaturedAndWoCLocationStates(*featuredState, *featured, game.locationState, game.location);
    }
    m_tiles.FillReadable(LevelSelectorButton::ButtonDownloadedLevel, zq::AppConfig::DownloadedDir, profile,
                         game.locationState, game.location, true);
}

void RivuzErIrororurazurView::HideAllDialogs()
{
    m_downloadDialog.Hide();
    m_downloadFailed.Hide();
    m_errorLevelExists.Hide();
    m_errorLevelStorageFull.Hide();
    m_errorParsingLevel.Hide();
}

void RivuzErIrororurazurView::EnableLevelDeleting(bool deleting)
{
    m_tiles.EnableDeleting(deleting);
}

void RivuzErIrororurazurView::ShowLevelButtonTrashCans(bool visible)
{
    m_tiles.ShowTrashCans(visible);
}

void RivuzErIrororurazurView::ShowParsingError()
{
    m_errorParsingLevel.Show();
    m_parsingErrorPending = true;
}

// ---- Showing

void RivuzErIrororurazurView::Show(bool animated)
{
    HideAllDialogs();
    DropNotice();
    m_tiles.GetPanel().Show(animated);
    SharingManager::Instance()->AddDelegate(this, SharingManager::DelegateDownload);
    EnableLevelDeleting(false);
    if (!IsVisible() || m_refreshPending)
    {
        Refresh();
    }
    if (m_parsingErrorPending)
    {
        m_errorParsingLevel.Show();
        m_parsingErrorPending = false;
    }
    SetVisible(true);
    SetInteraction(true);
}

void RivuzErIrororurazurView::Hide(bool animated)
{
    m_tiles.GetPanel().Hide(animated);
    SharingManager::Instance()->RemoveDelegate(this, SharingManager::DelegateDownload);
    EnableLevelDeleting(false);
    SetInteraction(false);
    HideAllDialogs();
    DropNotice();
}

void RivuzErIrororurazurView::Update(float dt)
{
    View::Update(dt);
    ActOnNotice();
    if (m_refreshPending && IsVisible())
    {
        Refresh();
    }
}

// ---- Download reports, on a worker or the thread that started the download

void RivuzErIrororurazurView::Record(Notice notice, bool refresh)
{
    const lang::ScopedLock held(m_noticeLock);
    m_notice = notice;
    m_noticeWaiting = true;
    m_refreshRequested = m_refreshRequested || refresh;
}

void RivuzErIrororurazurView::LevelDownloadBegins()
{
    Record(NoticeDownloading, false);
}

void RivuzErIrororurazurView::LevelDownloadError(ErrorType error)
{
    Record(error == ErrorAlreadyDownloaded ? NoticeLevelExists
           : error == ErrorLocationFull    ? NoticeStorageFull
                                           : NoticeNone,
           false);
}

void RivuzErIrororurazurView::LevelDownloadCompleted(const DownloadOperation*)
{
    Record(NoticeNone, true);
}

void RivuzErIrororurazurView::LevelDownloadFailed(const DownloadOperation*)
{
    Record(NoticeDownloadFailed, false);
}

void RivuzErIrororurazurView::ActOnNotice()
{
    Notice notice = NoticeNone;
    bool waiting = false;
    bool refresh = false;
    {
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
            m_errorLevelStorageFull.Show();
            break;
        case NoticeNone:
            break;
        }
    }
    if (refresh)
    {
        m_refreshPending = true;
    }
}

void RivuzErIrororurazurView::DropNotice()
{
    const lang::ScopedLock held(m_noticeLock);
    m_notice = NoticeNone;
    m_noticeWaiting = false;
}

// ---- Input

void RivuzErIrororurazurView::ButtonPressed(int viewId)
{
    if (viewId == m_back.GetID())
    {
        SceneManager::Instance()->PopScene();
        return;
    }
    if (viewId == m_web.GetID())
    {
        OpenSite();
        return;
    }
    if (m_tiles.FollowTrash(viewId))
    {
        return;
    }
    int tile = -1;
    switch (m_tiles.PressOf(viewId, LevelCount(), tile))
    {
    case LevelBrowserTiles::PressExtraTile:
        OpenSite();
        break;
    case LevelBrowserTiles::PressDelete:
        DeleteLevel(tile);
        break;
    case LevelBrowserTiles::PressOpen:
        StartLevel(tile);
        break;
    case LevelBrowserTiles::PressNothing:
        break;
    }
}

void RivuzErIrororurazurView::OpenSite()
{
    pf::Launcher().openURL(zq::AppConfig::Server);
    EnableLevelDeleting(false);
}

void RivuzErIrororurazurView::StartLevel(int index)
{
    if (LevelLoadingScene* const loading = LevelBrowserTiles::PushLoadingScene())
    {
        loading->SetLoadingLocation(LevelLoadingScene::LoadingWoCLevel, index, lang::String());
    }
    zq::AnalyticsUtils::LogEvent("Choose WoC Level", "LevelID",
                                 zq::GameStateUtils::LevelID(State().location, index));
    m_tiles.ReleaseThumbnails(LevelCount());
}

void RivuzErIrororurazurView::DeleteLevel(int index)
{
    zq::GameState& game = State();
    LevelBrowserTiles::DeleteLevel(game.location, game.locationState, index, game.settings.activeProfile);
    Refresh();
}

void RivuzErIrororurazurView::ScrollViewMoved(int viewId)
{
    m_tiles.ScrollMoved(viewId);
}

void RivuzErIrororurazurView::MessageConfirmed(int)
{
    HideAllDialogs();
    m_parsingErrorPending = false;
}

void RivuzErIrororurazurView::MessageCanceled(int)
{
    HideAllDialogs();
    m_parsingErrorPending = false;
}

} // namespace UI

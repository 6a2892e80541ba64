/*
 * Brings the featured pack from disk onto eight tiles and copies single levels from it into the
 * downloaded list. RefreshTiles loads both lists with their progress and, when the pack is short,
 * asks the sharing manager for it. The manager's reports pass through Record, which writes flags
 * under m_reportLock, and ActOnReports later takes those flags and turns them into changes of the
 * indicator, the dialogs and the page. Work on the stored lists runs under DataFileLock instead,
 * and neither lock is taken while the other is held here.
 */
#include "screens/levels/FeaturedLevelsView.h"

#include "io/AppData.h"
#include "lang/Format.h"
#include "lang/ScopedLock.h"
#include "play/ThumbnailUtils.h"
#include "screens/game/LevelLoadingScene.h"
#include "screens/levels/SyncFeaturedAndWoCLocationStates.h"
#include "sharing/SharingManager.h"
#include "shell/AnalyticsUtils.h"
#include "shell/GameParams.h"
#include "ui/scenes/Animator.h"
#include "world/GameState.h"
#include "world/GameStateUtils.h"
#include "world/progress/AppConfig.h"
#include "world/progress/DataFileLock.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/LocationStateUtils.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace UI
{

namespace
{

// The time of one full turn of the indicator; a larger value turns it more slowly.
const float SpinDuration = 2.0f;

} // namespace

// No report is on record at first, so the first ActOnReports leaves the indicator as AddControls
// hid it.
FeaturedLevelsView::FeaturedLevelsView()
    : LevelBrowserView("FeaturedLevelsScene", "FeaturedLevelsView", TileCount, SinglePage),
      m_downloadFailed(true), m_indicatorRequest(IndicatorUnchanged), m_hideDialogsRequested(false),
      m_failureRequested(false), m_refreshRequested(false)
{
}

FeaturedLevelsView::~FeaturedLevelsView()
{
    // Undoes the registration made in Init, with the same delegate kind, so that the manager does
    // not keep a pointer to a destroyed view.
    SharingManager::Instance()->RemoveDelegate(this, SharingManager::DelegateDownload);
}

// ---- Building

void FeaturedLevelsView::Init(const UIRect& frame)
{
    LevelBrowserView::Init(frame);
    // For the view's whole life: a pack that arrives below another screen is shown on return.
    SharingManager::Instance()->AddDelegate(this, SharingManager::DelegateDownload);
    // The spin takes its pivot and its starting values from the indicator, so the indicator has to
    // be configured by this point.
    StartSpinning();
}

void FeaturedLevelsView::AddControls()
{
    LevelBrowserTiles& tiles = Tiles();
    // One page: the content does not give under a finger.
    tiles.GetPanel().SetMaxRubberbandFactor(0.0f);
    // Each corner button overlaps the top right corner of its tile's thumbnail; added after all tiles,
    // it is drawn above them.
    const float thumbnailSize = static_cast<float>(ThumbnailUtils::GetThumbnailSize(ThumbnailUtils::Level));
    for (int i = 0; i < TileCount; ++i)
    {
        Button& corner = m_cornerButtons[i];
        tiles.Configure(corner, "DownloadFeaturedLevelButton");
        // All eight corners share one settings entry, so the index in the view name is what tells
        // them apart.
        corner.SetViewName(lang::Format("CornerButton_{0}", i).format());
        corner.SetDelegate(this);
        const LevelSelectorButton& tile = tiles.GetTile(i);
        // Places the corner by the thumbnail's right edge, not the tile's. With a tile at x 100
        // whose centre is 80, a thumbnail of 120 and a corner centre of 20, the edge lies at 240
        // and the corner starts at 215, so a corner 40 wide reaches 15 beyond the edge. Vertically
        // it starts half its centre above the tile's top.
        corner.SetPosition(UIPoint{tile.GetPosition().x + tile.GetCenter().x + 0.5f * thumbnailSize -
                                       1.25f * corner.GetCenter().x,
                                   tile.GetPosition().y - 0.5f * corner.GetCenter().y});
        tiles.GetPanel().AddSubview(corner);
    }
    tiles.Configure(m_indicator, "DownloadingIndicator");
    m_indicator.SetVisible(false);
    // A child of the view and not of the panel, so it stays in place when the panel's content
    // moves.
    AddSubview(m_indicator);
}

void FeaturedLevelsView::AddDialogs()
{
    AddDialog(GetErrorLevelStorageFull(), "ErrorLevelStorageFull");
    AddDialog(GetErrorParsingLevel(), "ErrorParsingLevel");
    AddDialog(m_downloadFailed, "DownloadFailed");
}

void FeaturedLevelsView::StartSpinning()
{
    // It turns for ever, shown or not, so that it never appears in mid-jump.
    m_indicator.SetPivot(m_indicator.GetCenter());
    // Starting from the current values keeps position, scale and whatever else is not set below
    // unchanged during the spin.
    AnimationParameters spin = Animator::CurrentValues(m_indicator);
    // From an angle of zero this is exactly one turn, so the last picture matches the first and
    // the next round joins without a jump.
    spin.angle = -2.0f * static_cast<float>(M_PI);
    spin.curve = 0;
    spin.delay = 0.0f;
    spin.duration = SpinDuration;
    spin.repeat = 0;
    Animator::Instance()->Animate(&m_indicator, spin, nullptr);
}

// ---- The page

void FeaturedLevelsView::RefreshTiles()
{
    const int profile = State().settings.activeProfile;
    {
        // One hold covers the loads and the sync, so no other holder of the lock can change the
        // files between reading and saving. Each list is loaded before its state, because the
        // state is loaded for the levels of that list.
        const lang::ScopedLock held(zq::DataFileLock::Get());
        zq::LocationInfoUtils::LoadFromDocs(m_downloaded, zq::AppConfig::DownloadedDir);
        zq::LocationInfoUtils::LoadFromDocs(m_featured, zq::AppConfig::FeaturedDir);
        zq::LocationStateUtils::Load(m_downloadedState, m_downloaded, profile);
        zq::LocationStateUtils::Load(m_featuredState, m_featured, profile);
        // Saved with the sync.
        m_featuredState.visited = true;
        SyncFeaturedAndWoCLocationStates(m_featuredState, m_featured, m_downloadedState, m_downloaded);
    }
    int shown = zq::LocationInfoUtils::GetLevelCount(m_featured);
    // With five levels stored, for example, the download is asked for and all eight tiles are
    // hidden. The data lock is already released here, and the begin report that comes back during
    // the call only sets a flag.
    if (shown < TileCount)
    {
        // Nothing of an incomplete pack is shown. The manager announces the begin at once, into this view.
        SharingManager::Instance()->DownloadFeaturedLevelsPack();
        shown = 0;
    }
    // A list of nine would still fill only eight tiles. The cast makes a temporary: std::min takes
    // references, and TileCount would otherwise need a definition outside the class.
    shown = std::min(shown, static_cast<int>(TileCount));
    LevelBrowserTiles& tiles = Tiles();
    for (int i = 0; i < TileCount; ++i)
    {
        Button& corner = m_cornerButtons[i];
        if (i >= shown)
        {
            tiles.HideTile(i);
            // The corner is a child of the panel, not of its tile, so hiding the tile does not
            // hide it.
            corner.SetVisible(false);
            continue;
        }
        tiles.ShowLevel(i, LevelSelectorButton::ButtonDownloadedLevel, m_featuredState, m_featured);
        corner.SetVisible(true);
        // The lists are compared by name, since a level's index in one says nothing about its
        // place in the other. A negative result means the level is not downloaded yet and its
        // corner stays usable.
        const bool downloaded = zq::LocationInfoUtils::GetLevelIndex(m_downloaded, LevelName(i).c_str()) >= 0;
        corner.SetState(downloaded ? Button::STATE_DISABLED : Button::STATE_NORMAL);
    }
    ScrollView& panel = tiles.GetPanel();
    const float pages = shown > 0 ? 1.0f : 0.0f;
    panel.SetContentSize(UISize{pages * static_cast<float>(zq::GameParams::NativeScreenWidth),
                                static_cast<float>(zq::GameParams::NativeScreenHeight)});
    // Sets the current page again, without animation, now that the content may have become wider
    // or narrower.
    panel.SetActivePage(panel.GetActivePage(), false);
}

// Copies the whole fixed field into a buffer one byte longer and filled with zeros, so the string
// ends at the last byte at the latest. The index must be that of a level in m_featured.
lang::String FeaturedLevelsView::LevelName(int index) const
{
    // A name read from a file may fill its field without a terminator.
    char name[zq::LocationInfo::LevelNameBytes + 1] = {};
    std::copy(m_featured.levels[index], m_featured.levels[index] + zq::LocationInfo::LevelNameBytes, name);
    return lang::String(name);
}

// ---- The pack's reports, on a worker or the thread that asked for the pack

void FeaturedLevelsView::Record(IndicatorRequest indicator, bool hideDialogs, bool failure, bool refresh)
{
    // The indicator request is replaced while the flags add up. If a pack begins, fails and begins
    // again between two updates, the indicator ends up shown and the failure is still reported.
    const lang::ScopedLock held(m_reportLock);
    m_indicatorRequest = indicator;
    m_hideDialogsRequested = m_hideDialogsRequested || hideDialogs;
    m_failureRequested = m_failureRequested || failure;
    m_refreshRequested = m_refreshRequested || refresh;
}

void FeaturedLevelsView::FeaturedLevelsPackDownloadBegins()
{
    Record(IndicatorShown, false, false, false);
}

void FeaturedLevelsView::FeaturedLevelDownloadCompleted(const DownloadOperation*)
{
    // Asks for the indicator again with every level that arrives, because the pack as a whole is
    // still on its way.
    Record(IndicatorShown, false, false, false);
}

void FeaturedLevelsView::FeaturedLevelsPackDownloadCompleted(const DownloadOperation*)
{
    // The dialogs go as well, so a failure message from an earlier attempt does not stay over the
    // new tiles.
    Record(IndicatorHidden, true, false, true);
}

void FeaturedLevelsView::FeaturedLevelsPackDownloadFailed(const DownloadOperation*)
{
    Record(IndicatorHidden, false, true, false);
}

void FeaturedLevelsView::WillShow()
{
    const lang::ScopedLock held(m_reportLock);
    // Only the failure is dropped. A waiting indicator change or refresh still counts and is acted
    // on in the next ActOnReports.
    m_failureRequested = false;
}

void FeaturedLevelsView::ActOnReports()
{
    IndicatorRequest indicator = IndicatorUnchanged;
    bool hideDialogs = false;
    bool failure = false;
    bool refresh = false;
    {
        // Swapping with neutral values reads and clears the record in one step, so a report that
        // comes in later is kept for the next call. The widgets are touched after the release, and
        // a reporting worker waits for four swaps at most.
        const lang::ScopedLock held(m_reportLock);
        std::swap(indicator, m_indicatorRequest);
        std::swap(hideDialogs, m_hideDialogsRequested);
        std::swap(failure, m_failureRequested);
        std::swap(refresh, m_refreshRequested);
    }
    if (indicator != IndicatorUnchanged)
    {
        m_indicator.SetVisible(indicator == IndicatorShown);
    }
    // Comes before the failure: when both are set, the message shown below is not hidden again at
    // once.
    if (hideDialogs)
    {
        HideAllDialogs();
    }
    // With eight levels stored the stored pack stays in use: a failure only stops the indicator.
    if (failure && zq::LocationInfoUtils::GetLevelCount(m_featured) < TileCount)
    {
        m_downloadFailed.Show();
    }
    if (refresh)
    {
        SetRefreshPending();
    }
}

// ---- Input

bool FeaturedLevelsView::PressControl(int viewId)
{
    // Returns true once a corner has taken the press, and false to leave any other id to the
    // caller.
    for (int i = 0; i < TileCount; ++i)
    {
        if (viewId == m_cornerButtons[i].GetID())
        {
            CopyToDownloaded(i);
            return true;
        }
    }
    return false;
}

void FeaturedLevelsView::OpenLevel(int index)
{
    // The push comes first, so a refused press leaves the location and progress in the game state
    // untouched.
    LevelLoadingScene* const loading = LevelBrowserTiles::PushLoadingScene();
    if (loading == nullptr)
    {
        return;
    }
    zq::GameState& game = State();
    {
        const lang::ScopedLock held(zq::DataFileLock::Get());
        // The game gets its own copy read from disk, and its progress is loaded afterwards for
        // exactly that list.
        zq::LocationInfoUtils::LoadFromDocs(game.location, zq::AppConfig::FeaturedDir);
        zq::LocationStateUtils::Load(game.locationState, game.location, game.settings.activeProfile);
    }
    // Set once the game's location is filled. From here PushLoadingScene refuses further presses
    // until the loading location is LoadingNone again.
    loading->SetLoadingLocation(LevelLoadingScene::LoadingFeaturedLevel, index, lang::String());
    zq::AnalyticsUtils::LogEvent("Choose WoC Level", "LevelID",
                                 zq::GameStateUtils::LevelID(game.location, index));
    Tiles().ReleaseThumbnails(TileCount);
}

void FeaturedLevelsView::CopyToDownloaded(int index)
{
    const lang::String name = LevelName(index);
    bool full = false;
    {
        const lang::ScopedLock held(zq::DataFileLock::Get());
        // The list as stored: a level link may have added a level since the page was built.
        zq::LocationInfoUtils::LoadFromDocs(m_downloaded, zq::AppConfig::DownloadedDir);
        // Storage is judged before the name, so with a full list even a level that is already
        // stored leads to the error dialog. The conditions below stop at the first failure: level
        // file, thumbnail, then list entry, so a name is listed only when both of its files were
        // copied.
        full = zq::LocationInfoUtils::GetLevelCount(m_downloaded) >= SharingManager::MaxStoredLevels;
        // A level file copied before its thumbnail failed stays unlisted, and a later press copies it again.
        if (!full && zq::LocationInfoUtils::GetLevelIndex(m_downloaded, name.c_str()) < 0 &&
            io::AppData::Copy(GetLevelFileName(zq::AppConfig::FeaturedDir, name.c_str()),
                              GetLevelFileName(zq::AppConfig::DownloadedDir, name.c_str())) &&
            io::AppData::Copy(GetThumbFileName(zq::AppConfig::FeaturedDir, name.c_str()),
                              GetThumbFileName(zq::AppConfig::DownloadedDir, name.c_str())) &&
            zq::LocationInfoUtils::AddLevel(m_downloaded, name))
        {
            zq::LocationInfoUtils::Save(m_downloaded, zq::AppConfig::DownloadedDir);
        }
    }
    // The dialog is shown after the data lock has been released.
    if (full)
    {
        GetErrorLevelStorageFull().Show();
        return;
    }
    // The sync of the refresh gives the copy the featured level's progress.
    Refresh();
}

} // namespace UI

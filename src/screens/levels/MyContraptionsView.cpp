/*
 * Runs the browser for the player's own levels on top of the shared level browser. A refresh loads
 * the folder's list and its state into the game state and fills the tiles from them, so the
 * indexes passed to opening and deleting refer to the list as last refreshed. Opening or creating
 * a level pushes the loading scene, tells it what to load and then releases the tiles' thumbnails.
 * The legal notice depends on a flag in the active profile, which its confirmation sets and saves.
 */
#include "screens/levels/MyContraptionsView.h"

#include "io/AppData.h"
#include "lang/Debug.h"
#include "lang/Format.h"
#include "lang/ScopedLock.h"
#include "screens/game/LevelLoadingScene.h"
#include "shell/AnalyticsUtils.h"
#include "world/GameState.h"
#include "world/SettingsUtils.h"
#include "world/progress/AppConfig.h"
#include "world/progress/DataFileLock.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/LocationStateUtils.h"
#include "world/progress/SerializationUtils.h"

namespace UI
{

namespace
{

// Returns a reference into the given settings, so a write through it changes the game state's own
// profile.
zq::Settings::Profile& ActiveProfile(zq::Settings& settings)
{
    return settings.profiles[settings.activeProfile];
}

} // namespace

MyContraptionsView::MyContraptionsView()
    : LevelBrowserView("MyContraptionsScene", "MyContraptionsView", TileCount, PagesWithTrash)
{
}

// ---- Building

void MyContraptionsView::AddControls()
{
    Tiles().Configure(m_add, "ButtonAdd");
    m_add.SetDelegate(this);
    AddSubview(m_add);
}

void MyContraptionsView::AddDialogs()
{
    AddDialog(GetErrorLevelStorageFull(), "ErrorLevelStorageFull");
    AddDialog(GetErrorParsingLevel(), "ErrorParsingLevel");
    // This dialog is set up by hand instead of through AddDialog(), with the view as its delegate
    // so that MessageConfirmed() hears of it. HideOtherDialogs() hides it for the same reason.
    Tiles().Configure(m_legalTextDialog, "LegalTextDialog");
    m_legalTextDialog.SetDelegate(this);
    AddSubview(m_legalTextDialog);
}

void MyContraptionsView::HideOtherDialogs()
{
    m_legalTextDialog.Hide();
}

// ---- The list

void MyContraptionsView::RefreshTiles()
{
    zq::GameState& game = State();
    const int profile = game.settings.activeProfile;
    {
        // One hold covers both loads, so the list and its state come from the same files. The list
        // goes first because the state is loaded for it. The lock is released before the tiles are
        // filled.
        const lang::ScopedLock held(zq::DataFileLock::Get());
        zq::LocationInfoUtils::LoadFromDocs(game.location, zq::AppConfig::SandboxDir);
        zq::LocationStateUtils::Load(game.locationState, game.location, profile);
    }
    Tiles().FillReadable(LevelSelectorButton::ButtonOwnLevel, zq::AppConfig::SandboxDir, profile,
                         game.locationState, game.location, false);
}

void MyContraptionsView::ShowParsingError()
{
    GetErrorParsingLevel().Show();
}

// ---- Showing

void MyContraptionsView::Show(bool animated)
{
    // Read before the base class shows the view, since the dialog may be hidden afterwards.
    const bool parsingError = GetErrorParsingLevel().IsVisible();
    LevelBrowserView::Show(animated);
    if (parsingError)
    {
        GetErrorParsingLevel().Show();
    }
    if (!ActiveProfile(State().settings).legalMyLevelsShown)
    {
        m_legalTextDialog.Show();
    }
}

// ---- Input

bool MyContraptionsView::PressControl(int viewId)
{
    // The result tells the caller whether the id belonged to this view's own control.
    if (viewId != m_add.GetID())
    {
        return false;
    }
    PressExtraTile();
    return true;
}

void MyContraptionsView::PressExtraTile()
{
    // Logged before the check for room, so presses with a full list count as well.
    zq::AnalyticsUtils::LogEvent("Create New Level");
    const int n = ListedLevelCount();
    if (n >= TileCount)
    {
        GetErrorLevelStorageFull().Show();
        return;
    }
    // The loading scene can be null, and then nothing is loaded. A new level has neither an index
    // nor a file yet, hence -1 and the empty path.
    if (LevelLoadingScene* const loading = LevelBrowserTiles::PushLoadingScene())
    {
        loading->SetLoadingLocation(LevelLoadingScene::LoadingNewOwnLevel, -1, lang::String());
    }
    Tiles().ReleaseThumbnails(n);
}

void MyContraptionsView::OpenLevel(int index)
{
    if (LevelLoadingScene* const loading = LevelBrowserTiles::PushLoadingScene())
    {
        loading->SetLoadingLocation(
            LevelLoadingScene::LoadingOwnLevel, index,
            zq::SerializationUtils::AllocSandboxFilePath(State().location.levels[index]));
    }
    Tiles().ReleaseThumbnails(ListedLevelCount());
}

void MyContraptionsView::DeleteLevel(int index)
{
    zq::GameState& game = State();
    // Built before the deletion, which is handed the list and may change what this index stands
    // for.
    const lang::String path = zq::SerializationUtils::AllocSandboxFilePath(game.location.levels[index]);
    // The editor's solution goes after the level file and the thumbnail; the deletions run in the
    // background and are not waited for.
    if (!LevelBrowserTiles::DeleteLevel(game.location, game.locationState, index,
                                        game.settings.activeProfile))
    {
        lang::Debug::printf("Failed to delete the own level %d\n", index);
    }
    // The suffix is appended to the whole path: "a/b" gives "a/b_solution.plist". This and the
    // refresh also follow a failed deletion.
    io::AppData::Delete(lang::Format("{0}{1}", path, "_solution.plist").format());
    Refresh();
}

void MyContraptionsView::MessageConfirmed(int viewId)
{
    if (viewId == m_legalTextDialog.GetID())
    {
        zq::Settings& settings = State().settings;
        // The flag is set in memory first, so the notice stays away even when saving fails; only
        // the stored settings then lack it.
        ActiveProfile(settings).legalMyLevelsShown = true;
        if (!zq::SettingsUtils::Save(settings))
        {
            lang::Debug::printf("Failed to save the settings\n");
        }
    }
    // The base class gets every id, the legal notice's included.
    LevelBrowserView::MessageConfirmed(viewId);
}

} // namespace UI

/*
 * Builds a paged grid of level tiles from settings, fills it from a level list and turns presses
 * on it into actions. The Init methods configure the widgets and have to run before any filling;
 * LayOutTiles gives each tile its fixed place, so later changes only alter what a tile shows. Fill
 * and FillReadable then match tiles, panel width and page count to the list, tile i standing for
 * level i. PressOf reads the same numbering back from a view id, and DeleteLevel changes the
 * stored list and progress, after which the tiles need filling again.
 */
#include "screens/levels/LevelBrowserTiles.h"

#include "Containers/DataDictionary.h"
#include "io/AppData.h"
#include "lang/Debug.h"
#include "lang/Format.h"
#include "lang/ScopedLock.h"
#include "play/ThumbnailUtils.h"
#include "screens/ScreenWidgets.h"
#include "screens/game/LevelLoadingScene.h"
#include "sharing/SharingManager.h"
#include "shell/GameParams.h"
#include "ui/resources/ResourceProxy.h"
#include "ui/scenes/SceneManager.h"
#include "world/LevelLayoutUtils.h"
#include "world/levels/LevelLayout.h"
#include "world/levels/LocationInfo.h"
#include "world/levels/LocationState.h"
#include "world/progress/AppConfig.h"
#include "world/progress/DataFileLock.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/LocationStateUtils.h"
#include "world/progress/SerializationUtils.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace UI
{

namespace
{

// A missing area or key counts as 0, so an incomplete settings entry gives a tile no size or
// offset instead of stopping the set-up.
float PercentOf(const Containers::DataDictionary* area, const char* key)
{
    return area && area->ContainsKey(key) ? area->GetValueFloat(key) : 0.0f;
}

float ScreenWidth()
{
    return static_cast<float>(zq::GameParams::NativeScreenWidth);
}

float ScreenHeight()
{
    return static_cast<float>(zq::GameParams::NativeScreenHeight);
}

// What a tile without a level is set up with.
const zq::LocationInfo& NoLocation()
{
    // Created at the first use and not deleted, so the reference stays valid until the process
    // ends, even while other static objects are being destroyed.
    static const zq::LocationInfo* const none = new zq::LocationInfo();
    return *none;
}

const zq::LocationState& NoProgress()
{
    static const zq::LocationState* const none = new zq::LocationState();
    return *none;
}

} // namespace

// The number of tiles is fixed here for good. A longer level list is cut to it when the tiles are
// filled.
LevelBrowserTiles::LevelBrowserTiles(int count, const char* settingsFile, const char* viewName)
    : m_tiles(new LevelSelectorButton[count]), m_count(count), m_settingsFile(settingsFile),
      m_viewName(viewName)
{
}

// ---- Building

Containers::DataDictionary* LevelBrowserTiles::GetSettings(const char* path) const
{
    // Settings are looked up below the view's name: for the view "FeaturedLevelsView" and the path
    // "LevelPages" the key is "FeaturedLevelsView/LevelPages".
    return ResourceProxy::Instance()->GetSettings(m_settingsFile,
                                                  lang::Format("{0}/{1}", m_viewName, path).format());
}

void LevelBrowserTiles::Configure(View& widget, const char* name) const
{
    ScreenWidgets::Configure(widget, name, GetSettings(name));
}

// The two arrays run in parallel, names[i] belonging to images[i]. The three images have their
// settings nested under "Background" and become its children, so they move and hide together with
// it.
void LevelBrowserTiles::InitBackground(View& background, View& lined, View& side, View& binding) const
{
    Configure(background, "Background");
    const char* const names[] = {"BackgroundLined", "BackgroundSide", "BackgroundBinding"};
    View* const images[] = {&lined, &side, &binding};
    for (int i = 0; i < 3; ++i)
    {
        ScreenWidgets::Configure(*images[i], names[i],
                                 GetSettings(lang::Format("Background/{0}", names[i]).format().c_str()));
        background.AddSubview(*images[i]);
    }
}

void LevelBrowserTiles::InitPanel(ButtonDelegate* tileDelegate, ScrollViewDelegate* scrollDelegate)
{
    Configure(m_panel, "PanelLevelContent");
    // There is nothing to scroll until SetPageCount gives the content its width.
    m_panel.SetContentSize(UISize{0, 0});
    m_panel.SetDelegate(scrollDelegate);
    LayOutTiles(m_tiles.get(), m_count, GetSettings("SelectorArea/Relative"), m_panel, tileDelegate);
}

void LevelBrowserTiles::InitPages()
{
    Configure(m_pages, "LevelPages");
    m_pages.SetPageCount(1);
    m_pages.SetActivePage(0);
    // It takes no touch: its active page follows the panel through ScrollMoved.
    m_pages.SetInteraction(false);
}

void LevelBrowserTiles::InitTrash(ButtonDelegate* delegate)
{
    Configure(m_trash, "ButtonTrash");
    m_trash.SetChecked(false);
    m_trash.SetDelegate(delegate);
}

// Lays tiles out row by row, page after page, from percentages of the screen. On a screen 1000
// wide with X 10 and W 20, a tile is 200 wide, column 2 starts at 100 + 400 = 500, and the same
// column on the second page at 1500. The array must hold at least count tiles.
void LevelBrowserTiles::LayOutTiles(LevelSelectorButton* tiles, int count,
                                    const Containers::DataDictionary* relative, ScrollView& panel,
                                    ButtonDelegate* delegate)
{
    const float sw = ScreenWidth();
    const float sh = ScreenHeight();
    const float width = sw * 0.01f * PercentOf(relative, "W");
    const float height = sh * 0.01f * PercentOf(relative, "H");
    const float x0 = sw * 0.01f * PercentOf(relative, "X");
    const float y0 = sh * 0.01f * PercentOf(relative, "Y");
    for (int i = 0; i < count; ++i)
    {
        LevelSelectorButton& tile = tiles[i];
        tile.SetViewName(lang::Format("Button_{0}", i).format());
        // Each position is worked out from the unrounded width and cut to a whole number only at
        // the end, so rounding does not add up along a row.
        const float x = std::trunc(x0 + static_cast<float>(i % Columns) * width +
                                   sw * static_cast<float>(i / TilesPerPage));
        // The row starts again at the top on each page because of the remainder by Rows.
        const float y = std::trunc(y0 + static_cast<float>((i / Columns) % Rows) * height);
        tile.Init(UIRect{x, y, width, height});
        tile.SetDelegate(delegate);
        panel.AddSubview(tile);
    }
}

// Rounds up, and gives one page even for no tiles. With eight tiles to a page, 8 gives 1 and 9
// gives 2.
int LevelBrowserTiles::PageCountOf(int tiles)
{
    return tiles > TilesPerPage ? (tiles + TilesPerPage - 1) / TilesPerPage : 1;
}

// ---- Tiles

int LevelBrowserTiles::Fill(LevelSelectorButton::ButtonType type, const zq::LocationState& state,
                            const zq::LocationInfo& info)
{
    // Shows the levels and returns -1, or returns the index of the first unreadable level met from
    // the end. In the second case the tiles before it and the page count still stand as they were,
    // so the caller has to drop that level and fill again.
    const int n = std::min(zq::LocationInfoUtils::GetLevelCount(info), m_count);
    for (int i = m_count - 1; i >= 0; --i)
    {
        if (i >= n)
        {
            HideTile(i);
        }
        else if (!ShowLevel(i, type, state, info))
        {
            return i;
        }
    }
    int shown = n;
    // A free tile after the last level becomes the extra tile and counts towards the pages: eight
    // levels with more tiles available make nine shown, and so a second page. When the levels use
    // up all tiles there is no extra one.
    if (n < m_count)
    {
        ShowExtraTile(n);
        ++shown;
    }
    SetPageCount(PageCountOf(shown));
    return -1;
}

// Fills the tiles and removes from the list, on disk too, each level that cannot be shown. The
// info and state passed in must already be loaded for the folder and the profile, since the first
// pass uses them as they are.
void LevelBrowserTiles::FillReadable(LevelSelectorButton::ButtonType type, const char* folder, int profile,
                                     zq::LocationState& state, zq::LocationInfo& info,
                                     bool levelFilesMustLoad)
{
    // Once a save failed the list on disk still names the dropped levels: from then on they are dropped
    // from the records only, so that every pass drops one level and the passes end.
    bool reread = true;
    const auto drop = [&](int index)
    {
        // The name is copied out first, because reading the list again overwrites the record it
        // lies in.
        const lang::String name(info.levels[index]);
        const lang::ScopedLock held(zq::DataFileLock::Get());
        if (reread)
        {
            // Reading again keeps levels that were added to the file since info was loaded; saving
            // the older record would lose them.
            zq::LocationInfoUtils::LoadFromDocs(info, folder);
        }
        // After a new read the level may have another index, so it is looked up by name. Without
        // the read, the index still holds.
        zq::LocationInfoUtils::RemoveLevel(
            info, reread ? zq::LocationInfoUtils::GetLevelIndex(info, name.c_str()) : index);
        if (!zq::LocationInfoUtils::Save(info, folder))
        {
            lang::Debug::printf("Failed to save the level list of %s\n", folder);
            reread = false;
        }
        // The progress is stored for the levels of a list, so it is loaded again to match the
        // shortened one.
        zq::LocationStateUtils::Load(state, info, profile);
    };
    if (levelFilesMustLoad)
    {
        // One layout serves all the files. Its content is not used; only whether the load
        // succeeded matters.
        const std::unique_ptr<zq::LevelLayout> layout(new zq::LevelLayout());
        // Runs from the end, so a removal shifts only levels that have already been checked.
        for (int i = zq::LocationInfoUtils::GetLevelCount(info) - 1; i >= 0; --i)
        {
            const lang::String path = zq::LocationInfoUtils::CreateLevelPathName(info, i);
            // A level for which no path can be made is dropped just like one whose file does not
            // load.
            if (path.length() == 0 || !zq::LevelLayoutUtils::LoadPlist(
                                          lang::Format("{0}{1}", path, ".plist").format(), *layout, i, false))
            {
                drop(i);
            }
        }
    }
    // With three levels of which the second is unreadable, Fill returns 1, that level is dropped,
    // and the next Fill shows the remaining two and returns -1, which ends the loop.
    for (int unreadable = Fill(type, state, info); unreadable >= 0; unreadable = Fill(type, state, info))
    {
        drop(unreadable);
    }
}

// The number serves both as the tile's index and as the level's index in the list. On failure the
// tile is left hidden and without touch, and the false tells Fill which level to report.
bool LevelBrowserTiles::ShowLevel(int tile, LevelSelectorButton::ButtonType type,
                                  const zq::LocationState& state, const zq::LocationInfo& info)
{
    LevelSelectorButton& button = m_tiles[tile];
    if (!button.Setup(type, tile, state, info))
    {
        button.SetInteraction(false);
        button.SetVisible(false);
        return false;
    }
    button.SetInteraction(true);
    button.SetVisible(true);
    // The tile's set-up may have loaded this very file already.
    const lang::String thumbnail = ThumbnailPath(info, tile);
    if (button.GetThumbnailName() != thumbnail)
    {
        button.SetThumbImage(thumbnail);
    }
    return true;
}

void LevelBrowserTiles::ShowExtraTile(int tile)
{
    LevelSelectorButton& button = m_tiles[tile];
    // The index -1 and the empty records stand for no level. The tile still takes touches, because
    // PressOf reports a press on it.
    button.Setup(LevelSelectorButton::ButtonEmptyFrame, -1, NoProgress(), NoLocation());
    button.SetInteraction(true);
    button.SetVisible(true);
}

void LevelBrowserTiles::HideTile(int tile)
{
    LevelSelectorButton& button = m_tiles[tile];
    // The set-up with ButtonNone also changes the type, so a tile that was the extra one before no
    // longer passes IsExtraTile.
    button.Setup(LevelSelectorButton::ButtonNone, -1, NoProgress(), NoLocation());
    button.SetInteraction(false);
    button.SetVisible(false);
}

// Panel and page display change together. Each page is one screen wide, the same step by which
// LayOutTiles moves the tiles of the next page.
void LevelBrowserTiles::SetPageCount(int pages)
{
    m_panel.SetContentSize(UISize{ScreenWidth() * static_cast<float>(pages), ScreenHeight()});
    m_pages.SetPageCount(pages);
}

// A count above the number of tiles is cut, so callers may pass a whole page.
void LevelBrowserTiles::ReleaseThumbnails(int count)
{
    for (int i = 0; i < count && i < m_count; ++i)
    {
        m_tiles[i].SetThumbImage(lang::String());
    }
}

int LevelBrowserTiles::IndexOf(int viewId) const
{
    for (int i = 0; i < m_count; ++i)
    {
        if (m_tiles[i].GetID() == viewId)
        {
            return i;
        }
    }
    return -1;
}

// The range check comes first, so the -1 of IndexOf can be passed in directly.
bool LevelBrowserTiles::IsExtraTile(int tile) const
{
    return tile >= 0 && tile < m_count && m_tiles[tile].GetType() == LevelSelectorButton::ButtonEmptyFrame;
}

// Sets tile to the pressed tile's index, or to -1 if the id is none of the tiles. With five
// levels, tiles 0 to 4 open or delete, tile 5 is the extra tile if it shows the empty frame, and
// the rest give PressNothing.
LevelBrowserTiles::TilePress LevelBrowserTiles::PressOf(int viewId, int levelCount, int& tile) const
{
    tile = IndexOf(viewId);
    if (tile < 0)
    {
        return PressNothing;
    }
    // Tested before the deleting mode, so the extra tile gives the same answer in both modes.
    if (tile == levelCount && IsExtraTile(tile))
    {
        return PressExtraTile;
    }
    if (tile < levelCount)
    {
        return IsDeleting() ? PressDelete : PressOpen;
    }
    return PressNothing;
}

// ---- Deleting mode

void LevelBrowserTiles::EnableDeleting(bool deleting)
{
    // The button is set as well as the tiles, so that the mode can be changed from code without a
    // press.
    m_trash.SetChecked(deleting);
    ShowTrashCans(deleting);
}

void LevelBrowserTiles::ShowTrashCans(bool visible)
{
    for (int i = 0; i < m_count; ++i)
    {
        m_tiles[i].SetTrashCanVisible(visible);
    }
}

// Handles a press on the trash button by bringing the tiles in line with the current mode; it does
// not switch the mode itself. Returns false for other ids, so the caller can go on with them.
bool LevelBrowserTiles::FollowTrash(int viewId)
{
    if (viewId != m_trash.GetID())
    {
        return false;
    }
    ShowTrashCans(IsDeleting());
    return true;
}

void LevelBrowserTiles::ScrollMoved(int viewId)
{
    // Movements of other scroll views that report to the same delegate are ignored.
    if (viewId == m_panel.GetID())
    {
        m_pages.SetActivePage(m_panel.GetActivePage());
    }
}

// ---- The list on disk

lang::String LevelBrowserTiles::ThumbnailPath(const zq::LocationInfo& info, int index)
{
    // Levels in the sandbox folder have the picture size in the file name: a level "abc" at size
    // 128 gives "abc_128.jpg". Those of other folders follow GetThumbFileName.
    if (std::strcmp(info.folder, zq::AppConfig::SandboxDir) != 0)
    {
        return GetThumbFileName(info.folder, info.levels[index]);
    }
    const int size = ThumbnailUtils::GetThumbnailSize(ThumbnailUtils::Level);
    return zq::SerializationUtils::AllocPathFromDocs(
        info.folder, lang::Format("{0}_{1}{2}", info.levels[index], size, ".jpg").format());
}

// Returns the loading scene once it is pushed, or null if it is missing, already has a location to
// load or the push is refused. The push is the last condition, so nothing is pushed when an
// earlier one fails. The caller then sets the loading location.
LevelLoadingScene* LevelBrowserTiles::PushLoadingScene()
{
    SceneManager* const manager = SceneManager::Instance();
    LevelLoadingScene* const loading =
        dynamic_cast<LevelLoadingScene*>(manager->GetScene("LevelLoadingScene"));
    if (loading == nullptr || loading->GetLoadingLocation() != LevelLoadingScene::LoadingNone ||
        !manager->PushScene("LevelLoadingScene"))
    {
        return nullptr;
    }
    return loading;
}

// Deletes the level's two files, then takes it out of the list and the progress and saves both.
// Returns true only if all of that succeeded; an index outside the list returns false before
// anything is touched.
bool LevelBrowserTiles::DeleteLevel(zq::LocationInfo& info, zq::LocationState& state, int index, int profile)
{
    const lang::ScopedLock held(zq::DataFileLock::Get());
    if (index < 0 || index >= zq::LocationInfoUtils::GetLevelCount(info))
    {
        return false;
    }
    // Folder and name are copied because the load below overwrites info. The name then finds the
    // level again if its index in the stored list differs.
    const lang::String folder(info.folder);
    const lang::String name(info.levels[index]);
    zq::LocationInfoUtils::LoadFromDocs(info, folder);
    zq::LocationStateUtils::Load(state, info, profile);
    const int level = zq::LocationInfoUtils::GetLevelIndex(info, name.c_str());
    if (level < 0 || !io::AppData::Delete(GetLevelFileName(info.folder, info.levels[level])) ||
        !io::AppData::Delete(ThumbnailPath(info, level)))
    {
        return false;
    }
    // The count is taken before RemoveLevel shortens the list, as the shift needs the old length.
    const int n = zq::LocationInfoUtils::GetLevelCount(info);
    // Closes the gap so that progress stays with its level: with four levels and the second
    // removed, entries 2 and 3 move to 1 and 2, and entry 3 is reset to NoLevel.
    for (int k = level; k < n - 1; ++k)
    {
        state.levels[k] = state.levels[k + 1];
    }
    state.levels[n - 1] = zq::LocationState::Level{zq::LocationState::NoLevel, false};
    zq::LocationInfoUtils::RemoveLevel(info, level);
    const bool listSaved = zq::LocationInfoUtils::Save(info, folder);
    // Both saves run before the results are combined, so a failed list save does not skip saving
    // the progress. It uses the shortened info, which now matches the shifted entries.
    const bool progressSaved = zq::LocationStateUtils::Save(state, info, profile);
    return listSaved && progressSaved;
}

} // namespace UI

#pragma once

#include "lang/String.h"
#include "screens/levels/LevelSelectorButton.h"
#include "ui/widgets/PageControl.h"
#include "ui/widgets/ScrollView.h"
#include "ui/widgets/ToggleButton.h"

#include <memory>

namespace Containers
{
class DataDictionary;
}

namespace zq
{
struct LocationInfo;
struct LocationState;
} // namespace zq

namespace UI
{

class ButtonDelegate;
class ImageView;
class LevelLoadingScene;
class ScrollViewDelegate;

// What the level browsers share: their tiles in pages of eight, four across and two down and every page
// one native screen wide, inside the "PanelLevelContent" scroll view, with the "LevelPages" indicator
// and the "ButtonTrash" toggle of deleting mode; the set-up of the tiles from a data-directory level
// list, and the steps on such a list that go with them. The browser's view says how many tiles, the
// layout file and its own entry in it, and adds the three widgets to itself where its drawing order puts
// them. Everything runs on the render thread.
class LevelBrowserTiles
{
public:
    static const int TilesPerPage = 8;
    static const int Columns = 4;
    static const int Rows = 2;

    LevelBrowserTiles(int count, const char* settingsFile, const char* viewName);

    // ---- Building, once from the view's Init.
    // The entry at the path below the view's entry of the layout; null when missing.
    Containers::DataDictionary* GetSettings(const char* path) const;
    // Names the widget and configures it from the view's entry of that name.
    void Configure(View& widget, const char* name) const;
    // "Background" with its images "BackgroundLined", "BackgroundSide" and "BackgroundBinding" added to
    // it in this order.
    void InitBackground(View& background, View& lined, View& side, View& binding) const;
    // "PanelLevelContent" (content size 0 by 0, reporting to the scroll delegate), then every tile named
    // "Button_{index}", laid out from "SelectorArea"/"Relative" and added to the panel's content with the
    // button delegate.
    void InitPanel(ButtonDelegate* tileDelegate, ScrollViewDelegate* scrollDelegate);
    // "LevelPages": one page, the first active, not interactive.
    void InitPages();
    // "ButtonTrash", unchecked.
    void InitTrash(ButtonDelegate* delegate);

    // ---- Tiles.
    // Rebuilds every tile from the list, last to first: the list's levels as tiles of the type with their
    // thumbnails, then, while the list leaves room, one extra tile (ButtonEmptyFrame) right after them,
    // the rest empty and hidden; then the page count of the shown tiles, at least 1. -1 when done, or the
    // index of a level whose tile could not be set up (an own level without a title): the pass stops at it.
    int Fill(LevelSelectorButton::ButtonType type, const zq::LocationState& state,
             const zq::LocationInfo& info);
    // Fill, after dropping from the folder's list every level the browser cannot show: one whose tile
    // refuses it and, when asked, one whose file is no level the game loads. The list is saved without
    // them, read again first under the data-file lock so that a level stored meanwhile stays, and the
    // progress is read again for the profile; a list that cannot be saved is still shown without them.
    void FillReadable(LevelSelectorButton::ButtonType type, const char* folder, int profile,
                      zq::LocationState& state, zq::LocationInfo& info, bool levelFilesMustLoad);
    // The tile shows level index of the list, visible and interactive, with its thumbnail (ThumbnailPath);
    // false, with the tile left empty, when the tile refuses the level.
    bool ShowLevel(int tile, LevelSelectorButton::ButtonType type, const zq::LocationState& state,
                   const zq::LocationInfo& info);
    void ShowExtraTile(int tile);
    // Empty, hidden and not interactive.
    void HideTile(int tile);
    // The panel's content becomes that many screens wide, and the indicator shows that many pages.
    void SetPageCount(int pages);
    // The first count tiles drop their thumbnails and show the default one, so that no thumbnail stays
    // loaded while a level plays; the next Fill loads them again.
    void ReleaseThumbnails(int count);
    // The tile the view id belongs to, or -1.
    int IndexOf(int viewId) const;
    bool IsExtraTile(int tile) const;

    // What a press on a tile asks for while the list holds that many levels.
    enum TilePress
    {
        PressNothing,
        // The tile right after the last level.
        PressExtraTile,
        // A level's tile in deleting mode.
        PressDelete,
        PressOpen
    };
    // The meaning of a press of the view id, with the index of its tile; PressNothing for a view that is
    // no tile, or a tile without a level.
    TilePress PressOf(int viewId, int levelCount, int& tile) const;

    // ---- Deleting mode: the trash toggle's checked state.
    // Checks or unchecks the toggle and shows or hides the trash cans with it.
    void EnableDeleting(bool deleting);
    // Every tile that shows a level shows its trash can, or none does.
    void ShowTrashCans(bool visible);
    bool IsDeleting() const { return m_trash.IsChecked(); }
    // True when the view id is the trash toggle's, which has switched already: the trash cans follow it.
    bool FollowTrash(int viewId);

    // The indicator follows the panel's page when the report is the panel's.
    void ScrollMoved(int viewId);

    // "LevelLoadingScene" pushed and returned, or null while it is busy with a level already (a second
    // press before it took over) or not registered.
    static LevelLoadingScene* PushLoadingScene();
    // Deletes level index of the list, as shown, with its files: the level file and its thumbnail are
    // handed to the background deletion, every later level's progress moves one place down with its name,
    // and list and progress are saved for the profile. Under the data-file lock, list and progress are read
    // again first, so that a level stored meanwhile stays listed; the level is found again by its name.
    // False when it is no longer listed or a deletion was refused (the records then hold list and progress
    // as they are on disk), or when a save failed.
    static bool DeleteLevel(zq::LocationInfo& info, zq::LocationState& state, int index, int profile);

    // The data-directory path of the thumbnail of level index of the list: the editor writes those of the
    // "Sandbox" folder at the profile's level-thumbnail size, the sharing manager those of the others at
    // that size limited to 175 pixels.
    static lang::String ThumbnailPath(const zq::LocationInfo& info, int index);
    // The tiles' frames: tile i on page i div 8, column i mod 4, row (i div 4) mod 2, the grid's origin and
    // tile size given in percent of the native screen; positions cut to whole pixels.
    static void LayOutTiles(LevelSelectorButton* tiles, int count, const Containers::DataDictionary* relative,
                            ScrollView& panel, ButtonDelegate* delegate);
    // The pages that hold that many tiles, at least 1.
    static int PageCountOf(int tiles);

    int GetTileCount() const { return m_count; }
    LevelSelectorButton& GetTile(int tile) { return m_tiles[tile]; }
    const LevelSelectorButton& GetTile(int tile) const { return m_tiles[tile]; }
    ScrollView& GetPanel() { return m_panel; }
    const ScrollView& GetPanel() const { return m_panel; }
    PageControl& GetPages() { return m_pages; }
    const PageControl& GetPages() const { return m_pages; }
    ToggleButton& GetTrash() { return m_trash; }
    const ToggleButton& GetTrash() const { return m_trash; }

private:
    const std::unique_ptr<LevelSelectorButton[]> m_tiles;
    const int m_count;
    const char* const m_settingsFile;
    const char* const m_viewName;
    ScrollView m_panel;
    PageControl m_pages;
    ToggleButton m_trash;
};

} // namespace UI

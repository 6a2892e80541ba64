#pragma once

#include "lang/Array.h"
#include "lang/String.h"
#include "screens/levels/LevelBrowserTiles.h"
#include "screens/levels/LevelSelectorButton.h"
#include "ui/dialogs/MessageDialog.h"
#include "ui/dialogs/MessageDialogDelegate.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/ButtonDelegate.h"
#include "ui/widgets/ImageView.h"
#include "ui/widgets/OutlineLabelView.h"
#include "ui/widgets/ScrollViewDelegate.h"
#include "ui/widgets/View.h"

namespace zq
{
struct GameState;
}

namespace UI
{

// What every level browser is: a notebook page with its title and back button over tiles of levels,
// with the "ErrorLevelStorageFull" and "ErrorParsingLevel" dialogs among its own, rebuilt from the list
// on disk on the render thread whenever a refresh is pending. Each browser adds its own buttons and
// dialogs and says what its tiles show and what its presses do.
class LevelBrowserView : public View,
                         public ButtonDelegate,
                         public ScrollViewDelegate,
                         public MessageDialogDelegate
{
public:
    // How the tiles are kept: one page of them alone, or pages with the "LevelPages" indicator and the
    // "ButtonTrash" toggle of deleting mode.
    enum Layout
    {
        SinglePage,
        PagesWithTrash
    };

    // Builds the page in drawing order: background, title, tile panel, page indicator, back button, the
    // browser's controls, trash toggle, the dialogs; every dialog hidden.
    void Init(const UIRect& frame) override;
    void Update(float dt) override;
    // Every dialog hidden, the parsing error shown again while it waits, deleting mode ended, and the
    // tiles rebuilt when the browser was hidden or a refresh is pending.
    void Show(bool animated) override;
    void Hide(bool animated) override;
    lang::String GetName() const override;

    // Back leaves, the trash toggle switches the trash cans, the browser's own buttons come next; a tile
    // opens its level, deletes it in deleting mode, or is the tile after the levels.
    void ButtonPressed(int viewId) override;
    void ScrollViewMoved(int viewId) override;
    // Any answer hides every dialog, and a parsing error no longer waits.
    void MessageConfirmed(int viewId) override;
    void MessageCanceled(int viewId) override;

    // Ends deleting mode when a refresh was pending, then rebuilds the tiles.
    void Refresh();
    void HideAllDialogs();
    void SetRefreshPending() { m_refreshPending = true; }
    // Shows "ErrorParsingLevel" now and again when the browser is shown next.
    virtual void ShowParsingError();
    void EnableLevelDeleting(bool deleting);

    bool IsRefreshPending() const { return m_refreshPending; }
    const LevelBrowserTiles& GetTiles() const { return m_tiles; }
    const LevelSelectorButton& GetTile(int index) const { return m_tiles.GetTile(index); }
    const OutlineLabelView& GetTitle() const { return m_title; }
    const Button& GetBackButton() const { return m_back; }
    MessageDialog& GetErrorLevelStorageFull() { return m_errorLevelStorageFull; }
    const MessageDialog& GetErrorLevelStorageFull() const { return m_errorLevelStorageFull; }
    MessageDialog& GetErrorParsingLevel() { return m_errorParsingLevel; }
    const MessageDialog& GetErrorParsingLevel() const { return m_errorParsingLevel; }

protected:
    // The settings file is the layout, the view name the browser's entry in it and its name.
    LevelBrowserView(const char* settingsFile, const char* viewName, int tileCount, Layout layout);

    // ---- What each browser adds; the hooks with a body do nothing unless a browser needs them
    // Configures and adds the widgets that lie over the back button.
    virtual void AddControls() = 0;
    // Configures and adds every dialog, the two shared ones among them, bottom first.
    virtual void AddDialogs() = 0;
    // Hides the dialogs that AddDialog did not take.
    virtual void HideOtherDialogs() {}
    // Sets up the tiles from the list on disk.
    virtual void RefreshTiles() = 0;
    // Whether the press was one of the browser's own buttons, which it then handled.
    virtual bool PressControl(int viewId) = 0;
    // The levels the tiles show, as the tile presses read them: by default the game state's current
    // location.
    virtual int ListedLevelCount() const;
    virtual void OpenLevel(int index) = 0;
    // The tile right after the last level; only a list with room shows it.
    virtual void PressExtraTile() {}
    // A level's tile in deleting mode, which only the paged layout has.
    virtual void DeleteLevel(int) {}
    // At the start of Show, once the dialogs are hidden, and at the end of Hide.
    virtual void WillShow() {}
    virtual void DidHide() {}
    // In each update, before a pending refresh: what reports from other threads recorded.
    virtual void ActOnReports() {}

    // ---- For the browsers
    // Configures a message dialog that reports to this view, adds it and lets HideAllDialogs hide it.
    void AddDialog(MessageDialog& dialog, const char* name);
    LevelBrowserTiles& Tiles() { return m_tiles; }
    static zq::GameState& State();

private:
    const char* const m_viewName;
    const Layout m_layout;
    bool m_refreshPending;
    bool m_parsingErrorPending;
    View m_background;
    ImageView m_backgroundLined;
    ImageView m_backgroundBinding;
    ImageView m_backgroundSide;
    OutlineLabelView m_title;
    Button m_back;
    LevelBrowserTiles m_tiles;
    MessageDialog m_errorLevelStorageFull;
    MessageDialog m_errorParsingLevel;
    lang::Array<MessageDialog*> m_dialogs;
};

} // namespace UI

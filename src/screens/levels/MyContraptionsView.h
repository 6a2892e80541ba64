#pragma once

#include "screens/levels/LevelBrowserTiles.h"
#include "screens/levels/LevelSelectorButton.h"
#include "ui/dialogs/InfoDialog.h"
#include "ui/dialogs/InfoDialogDelegate.h"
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

// The player's own levels, kept in "Sandbox": eight tiles a page and, while there is room, a tile
// after the last level that creates a new one, as the add button does; a press opens a level in the
// editor through the loading scene, or deletes it with its files in deleting mode. A legal notice shows
// until the active profile has confirmed it. The levels are those of the game state's current location,
// which every refresh loads from the folder.
class MyContraptionsView : public View,
                           public ButtonDelegate,
                           public AnimatorDelegate,
                           public ScrollViewDelegate,
                           public MessageDialogDelegate,
                           public InfoDialogDelegate
{
public:
    static const int TileCount = zq::LocationInfo::MaxLevels;

    MyContraptionsView();

    void Init(const UIRect& frame) override;
    void Update(float dt) override;
    void Show(bool animated) override;
    void Hide(bool animated) override;
    lang::String GetName() const override;

    void ButtonPressed(int viewId) override;
    void AnimationFinished(int) override {}
    void ScrollViewMoved(int viewId) override;
    // Both dialog kinds confirm through this one; the legal notice's confirmation is stored for the
    // active profile.
    void MessageConfirmed(int viewId) override;
    void MessageCanceled(int viewId) override;

    // The tiles of the "Sandbox" folder's list, loaded into the game state's current location; a listed
    // level whose title cannot be read leaves the list, which is saved at once.
    void Refresh();
    void ShowParsingError();
    void HideAllDialogs();
    void EnableLevelDeleting(bool deleting);
    void ShowLevelButtonTrashCans(bool visible);
    void SetRefreshPending() { m_refreshPending = true; }

    bool IsRefreshPending() const { return m_refreshPending; }
    const LevelBrowserTiles& GetTiles() const { return m_tiles; }
    const LevelSelectorButton& GetTile(int index) const { return m_tiles.GetTile(index); }
    const OutlineLabelView& GetTitle() const { return m_title; }
    const Button& GetBackButton() const { return m_back; }
    const Button& GetAddButton() const { return m_add; }
    MessageDialog& GetErrorLevelStorageFull() { return m_errorLevelStorageFull; }
    MessageDialog& GetErrorParsingLevel() { return m_errorParsingLevel; }
    InfoDialog& GetLegalTextDialog() { return m_legalTextDialog; }

private:
    // The add button's step, which the new-level tile shares.
    void CreateLevel();
    void OpenLevel(int index);
    void DeleteLevel(int index);

    bool m_refreshPending;
    View m_background;
    ImageView m_backgroundLined;
    ImageView m_backgroundBinding;
    ImageView m_backgroundSide;
    OutlineLabelView m_title;
    Button m_back;
    Button m_add;
    LevelSelectorButton m_levelTiles[TileCount];
    LevelBrowserTiles m_tiles;
    MessageDialog m_errorLevelStorageFull;
    MessageDialog m_errorParsingLevel;
    InfoDialog m_legalTextDialog;
};

} // namespace UI

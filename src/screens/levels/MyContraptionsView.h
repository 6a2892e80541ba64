#pragma once

#include "screens/levels/LevelBrowserView.h"
#include "ui/dialogs/InfoDialog.h"
#include "ui/dialogs/InfoDialogDelegate.h"
#include "ui/widgets/Button.h"
#include "world/levels/LocationInfo.h"

namespace UI
{

// The player's own levels, kept in "Sandbox": eight tiles a page and, while there is room, a tile
// after the last level that creates a new one, as the add button does; a press opens a level in the
// editor through the loading scene, or deletes it with its files in deleting mode. A legal notice shows
// until the active profile has confirmed it. The levels are those of the game state's current location,
// which every refresh loads from the folder.
class MyContraptionsView : public LevelBrowserView, public InfoDialogDelegate
{
public:
    static const int TileCount = zq::LocationInfo::MaxLevels;

    MyContraptionsView();

    // The loading scene reports a level it could not read while the browser lies below it: a parsing
    // error shown then outlasts the showing. The legal notice shows until confirmed.
    void Show(bool animated) override;
    // Both dialog kinds confirm through this one; the legal notice's confirmation is stored for the
    // active profile.
    void MessageConfirmed(int viewId) override;
    // Shows "ErrorParsingLevel" now.
    void ShowParsingError() override;

    const Button& GetAddButton() const { return m_add; }
    InfoDialog& GetLegalTextDialog() { return m_legalTextDialog; }

protected:
    void AddControls() override;
    void AddDialogs() override;
    void HideOtherDialogs() override;
    // The tiles of the "Sandbox" folder's list, loaded into the game state's current location; a listed
    // level whose title cannot be read leaves the list, which is saved at once.
    void RefreshTiles() override;
    bool PressControl(int viewId) override;
    void OpenLevel(int index) override;
    // The add button's step, which the new-level tile shares.
    void PressExtraTile() override;
    void DeleteLevel(int index) override;

private:
    Button m_add;
    InfoDialog m_legalTextDialog;
};

} // namespace UI

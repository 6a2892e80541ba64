#pragma once

#include "lang/String.h"
#include "ui/scenes/AnimatorDelegate.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/ButtonDelegate.h"
#include "ui/widgets/ImageView.h"
#include "ui/widgets/OutlineLabelView.h"
#include "ui/widgets/View.h"

namespace UI
{

// What both chapter-completion screens show: a congratulation over their background, a card with the
// items the current chapter unlocks with its caption, and a Next button that the back key presses too.
// The view takes input from its Show until Next is pressed.
class ChapterCompletionView : public View, public ButtonDelegate, public AnimatorDelegate
{
public:
    // More than any chapter unlocks at once.
    static const int MaxItems = 12;

    // The layout is the view's entry of the scene's settings.
    ChapterCompletionView(const char* sceneName, const char* viewName);

    bool KeyDown(const Event& event) override;
    void Init(const UIRect& frame) override;
    // The current chapter's card with its items, each an icon of the toolbox on a tile.
    void Show(bool animated) override;
    lang::String GetName() const override;
    void AnimationFinished(int id) override;

    const ImageView& GetUnlockedItems() const { return m_imageUnlockedItems; }
    // The items the card shows, each an icon on a tile in the card's coordinates.
    int GetItemCount() const { return m_itemCount; }
    const ImageView& GetItemTile(int index) const { return m_itemTiles[index]; }
    const ImageView& GetItemIcon(int index) const { return m_itemIcons[index]; }

protected:
    int NextId() const { return m_buttonNext.GetID(); }

private:
    // Whether Show places the targets of the anchors first again.
    virtual bool ResolvesTargetsOnShow() const = 0;
    // Whether the card shows the chapter's all-stars bonus rather than the items its levels unlock.
    virtual bool ShowsBonusItem() const = 0;

    // Tiles and icons of the chapter's items from the card's settings ("ItemTile", and "ItemIcon" with
    // "{0}" for the item's key); an item without an icon of its own is left out.
    void ShowItems(const Containers::DataDictionary& settings, int chapter);
    // Rows of at most six tiles, as few as the items need and evenly filled, centred on the card.
    void LayOutItems();

    const char* m_sceneName;
    const char* m_viewName;
    ImageView m_background;
    Button m_buttonNext;
    ImageView m_imageUnlockedItems;
    OutlineLabelView m_labelCongratulations;
    OutlineLabelView m_labelUnlockedItems;
    ImageView m_itemTiles[MaxItems];
    ImageView m_itemIcons[MaxItems];
    int m_itemCount;
};

} // namespace UI

#pragma once

#include "screens/levels/LevelSelectorButton.h"
#include "ui/scenes/AnimatorDelegate.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/ButtonDelegate.h"
#include "ui/widgets/ImageView.h"
#include "ui/widgets/OutlineLabelView.h"
#include "ui/widgets/PageControl.h"
#include "ui/widgets/ScrollView.h"
#include "ui/widgets/ScrollViewDelegate.h"
#include "ui/widgets/View.h"
#include "world/levels/LocationInfo.h"

namespace UI
{

// The level picker of the current chapter: pages of eight tiles, four columns by two rows, one screen
// width apart, with a page indicator, the chapter's title and a back button.
class LevelSelectionView : public View,
                           public ButtonDelegate,
                           public AnimatorDelegate,
                           public ScrollViewDelegate
{
public:
    static const int TileCount = zq::LocationInfo::MaxLevels;
    static const int TilesPerPage = 8;
    static const int Columns = 4;

    LevelSelectionView();

    void Init(const UIRect& frame) override;
    void Update(float dt) override;
    void Show(bool animated) override;
    void Hide(bool animated) override;
    lang::String GetName() const override;

    void ButtonPressed(int viewId) override;
    void ButtonAboutToBePressed(int viewId) override;
    void AnimationFinished(int id) override;
    void ScrollViewMoved(int viewId) override;
    void ScrollViewFinishedDecelerating(int viewId) override;
    virtual void PurgeThumbs();
    virtual void SetReturningFromGame(bool returning);

    // The tiles of the game state's current chapter, and the page to open at.
    void Refresh();
    // The read-only thumbnails of the open levels.
    void RefreshThumbs();
    void SetRefreshPending() { m_refreshPending = true; }
    void SetThumbnailsPending() { m_thumbnailsPending = true; }

    bool IsReturningFromGame() const { return m_returningFromGame; }
    const LevelSelectorButton& GetTile(int index) const { return m_tiles[index]; }
    const ScrollView& GetPanel() const { return m_panel; }
    const PageControl& GetPages() const { return m_pages; }
    const OutlineLabelView& GetTitle() const { return m_title; }
    const Button& GetBackButton() const { return m_back; }

private:
    // The page the picker opens at: the current level's when coming back from it, else the level to
    // play next.
    int StartPage(const zq::LocationInfo& info, const zq::LocationState& state) const;
    int Fade(float duration);

    bool m_refreshPending;
    bool m_thumbnailsPending;
    int m_showAnimation;
    int m_hideAnimation;
    bool m_returningFromGame;
    View m_background;
    ImageView m_backgroundLined;
    ImageView m_backgroundSide;
    ImageView m_backgroundBinding;
    OutlineLabelView m_title;
    Button m_back;
    ScrollView m_panel;
    LevelSelectorButton m_tiles[TileCount];
    PageControl m_pages;
};

} // namespace UI

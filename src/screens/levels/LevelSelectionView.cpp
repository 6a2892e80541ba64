/*
 * Shows the current chapter's levels as pages of tiles and starts the one that is pressed. Refresh
 * and thumbnail loading are only flagged from outside and run in Update, while the game state is
 * read afresh each time rather than kept here. Input is switched off when a fade starts or a
 * button is about to be pressed, and comes back when the show animation ends or the panel stops
 * scrolling. Starting a level sets m_returningFromGame, which makes the next Refresh open at that
 * level's page.
 */
#include "screens/levels/LevelSelectionView.h"

#include "Containers/DataDictionary.h"
#include "lang/Format.h"
#include "play/GameServices.h"
#include "screens/ViewAnimation.h"
#include "screens/game/LevelLoadingScene.h"
#include "screens/levels/LevelBrowserTiles.h"
#include "shell/AnalyticsUtils.h"
#include "shell/GameParams.h"
#include "ui/resources/ResourceProxy.h"
#include "ui/scenes/Animator.h"
#include "ui/scenes/SceneManager.h"
#include "world/GameState.h"
#include "world/GameStateUtils.h"
#include "world/progress/LocationStateUtils.h"

#include <algorithm>

namespace UI
{

namespace
{

// An empty path gives the view's own entry, any other path an entry below it: "LabelTitle" becomes
// "LevelSelectionView/LabelTitle". The first character is read at once, so path must not be null.
Containers::DataDictionary* Settings(const char* path)
{
    return ResourceProxy::Instance()->GetSettings(
        "LevelSelectionScene",
        path[0] ? lang::Format("LevelSelectionView/{0}", path).format() : "LevelSelectionView");
}

zq::GameState& State()
{
    return *GameServices::Get().getGameState();
}

// Callers compare the result by order: above NoLevel a tile is shown, from Playable up it can be
// opened. The index is not checked here, so they keep it below the level count.
int StatusOf(const zq::LocationState& state, int level)
{
    return state.levels[level].status;
}

} // namespace

LevelSelectionView::LevelSelectionView()
    : m_refreshPending(false), m_thumbnailsPending(false), m_showAnimation(0), m_hideAnimation(0),
      m_returningFromGame(false)
{
}

void LevelSelectionView::Init(const UIRect& frame)
{
    View::Init(frame);
    m_background.SetViewName("Background");
    m_background.Init(Settings("Background"));
    const char* const parts[] = {"BackgroundLined", "BackgroundSide", "BackgroundBinding"};
    ImageView* const images[] = {&m_backgroundLined, &m_backgroundSide, &m_backgroundBinding};
    for (int i = 0; i < 3; ++i)
    {
        images[i]->SetViewName(parts[i]);
        // The three images have their entries below that of the background and become its
        // subviews, so they are placed and moved with it.
        images[i]->Init(Settings(lang::Format("Background/{0}", parts[i]).format().c_str()));
        m_background.AddSubview(*images[i]);
    }

    m_title.SetViewName("LabelTitle");
    m_title.Init(Settings("LabelTitle"));
    m_back.SetViewName("ButtonBack");
    m_back.Init(Settings("ButtonBack"));
    m_back.SetDelegate(this);
    m_panel.SetViewName("PanelLevelContent");
    m_panel.Init(Settings("PanelLevelContent"));
    m_panel.SetContentSize(UISize{0, 0});
    m_panel.SetDelegate(this);
    m_pages.SetViewName("LevelPages");
    m_pages.Init(Settings("LevelPages"));
    // One page stands in until the first Refresh knows how many levels there are.
    m_pages.SetPageCount(1);
    m_pages.SetActivePage(0);
    m_pages.SetInteraction(false);

    // Tile 13, for example, lands on page 13 / 8 = 1, in column 13 % 4 = 1 and row (13 / 4) % 2 =
    // 1.
    LevelBrowserTiles::LayOutTiles(m_tiles, TileCount, Settings("SelectorArea/Relative"), m_panel, this);

    AddSubview(m_background);
    AddSubview(m_pages);
    AddSubview(m_title);
    AddSubview(m_panel);
    AddSubview(m_back);
    UpdateViewAnchors(true, true);
}

void LevelSelectionView::Update(float dt)
{
    View::Update(dt);
    // Each flag is cleared by the method it triggers, so several requests between two updates cost
    // one pass.
    if (m_thumbnailsPending)
    {
        RefreshThumbs();
    }
    if (m_refreshPending)
    {
        Refresh();
    }
}

lang::String LevelSelectionView::GetName() const
{
    return "LevelSelectionView";
}

void LevelSelectionView::Refresh()
{
    m_refreshPending = false;
    const zq::GameState& game = State();
    const zq::LocationInfo& info = game.location;
    const zq::LocationState& state = game.locationState;
    // The count from the game state is held to 0 up to TileCount, because it decides how far the
    // loops index m_tiles.
    const int n = std::max(0, std::min(static_cast<int>(info.levelCount), static_cast<int>(TileCount)));
    m_title.SetText(lang::String(info.name), lang::String());

    for (int i = 0; i < TileCount; ++i)
    {
        LevelSelectorButton& tile = m_tiles[i];
        if (i < n)
        {
            const int status = StatusOf(state, i);
            if (status > zq::LocationState::NoLevel)
            {
                tile.Setup(LevelSelectorButton::ButtonChapterLevel, i, state, info);
                tile.SetVisible(true);
                // A level that is listed but not yet playable stays visible and takes no presses.
                tile.SetInteraction(status >= zq::LocationState::Playable);
            }
        }
        else
        {
            tile.Setup(LevelSelectorButton::ButtonNone, -1, state, info);
            tile.SetInteraction(false);
            tile.SetVisible(false);
        }
    }

    // 20 levels need 3 pages, so the content becomes three screens wide; with no levels there is
    // still one page.
    const int pages = LevelBrowserTiles::PageCountOf(n);
    const float sw = static_cast<float>(zq::GameParams::NativeScreenWidth);
    const float sh = static_cast<float>(zq::GameParams::NativeScreenHeight);
    m_panel.SetContentSize(UISize{sw * static_cast<float>(pages), sh});
    m_panel.SetPageSize(UISize{sw, sh});
    m_pages.SetPageCount(pages);
    // The sizes are set before the page is chosen, so the panel already has its new extent.
    // StartPage reads m_returningFromGame, which is why the flag is cleared only afterwards and
    // serves for one refresh.
    m_panel.SetActivePage(StartPage(info, state), false);
    m_returningFromGame = false;
}

int LevelSelectionView::StartPage(const zq::LocationInfo& info, const zq::LocationState& state) const
{
    const int n = std::max(0, std::min(static_cast<int>(info.levelCount), static_cast<int>(TileCount)));
    if (m_returningFromGame)
    {
        // Coming back from level index 9 opens page 9 / 8 = 1.
        return state.currentLevel / TilesPerPage;
    }
    if (n == 0 || !zq::LocationStateUtils::IsLevelPlayed(state, 0))
    {
        return 0;
    }
    // Finds the first level not yet played; level 0 is known to be played at this point. With
    // levels 0 to 9 played and level 10 playable, k stops at 10 and the picker opens at page 1.
    int k = 1;
    while (k < n && zq::LocationStateUtils::IsLevelPlayed(state, k))
    {
        ++k;
    }
    int target = 0;
    if (k < n && StatusOf(state, k) >= zq::LocationState::Playable)
    {
        target = k;
    }
    else
    {
        // Reached when every level is played or the next one is still locked: the search goes back
        // to the last level that can be opened. With all 20 levels played, k is 20, j starts at 19
        // and page 2 is shown if that level is playable. If none is found, target stays 0.
        for (int j = std::min(k, n) - 1; j >= 1; --j)
        {
            if (StatusOf(state, j) >= zq::LocationState::Playable)
            {
                target = j;
                break;
            }
        }
    }
    return target < n ? target / TilesPerPage : 0;
}

void LevelSelectionView::RefreshThumbs()
{
    m_thumbnailsPending = false;
    const zq::GameState& game = State();
    const int n =
        std::max(0, std::min(static_cast<int>(game.location.levelCount), static_cast<int>(TileCount)));
    for (int i = 0; i < n; ++i)
    {
        if (StatusOf(game.locationState, i) >= zq::LocationState::Playable)
        {
            // The buffer is one byte longer than a stored name and starts zeroed, so a name that
            // fills all its bytes still ends in a terminator.
            char name[zq::LocationInfo::LevelNameBytes + 1] = {};
            std::copy(game.location.levels[i], game.location.levels[i] + zq::LocationInfo::LevelNameBytes,
                      name);
            m_tiles[i].SetThumbImage(lang::String(name));
        }
    }
}

void LevelSelectionView::PurgeThumbs()
{
    // Covers all tiles and not just the listed ones, so the result does not depend on the current
    // level count.
    for (LevelSelectorButton& tile : m_tiles)
    {
        tile.SetThumbImage(lang::String());
    }
}

void LevelSelectionView::SetReturningFromGame(bool returning)
{
    m_returningFromGame = returning;
}

int LevelSelectionView::Fade(float duration)
{
    // The view is both what is animated and the delegate, so AnimationFinished is called here with
    // the id this returns.
    return Animator::Instance()->Animate(this, ViewAnimation::From(*this, duration), this);
}

void LevelSelectionView::Show(bool animated)
{
    SetInteraction(false);
    m_panel.Show(animated);
    m_showAnimation = Fade(animated ? ViewAnimation::Duration : 0.0f);
}

void LevelSelectionView::Hide(bool animated)
{
    SetInteraction(false);
    m_panel.Hide(animated);
    m_hideAnimation = Fade(animated ? ViewAnimation::Duration : 0.0f);
}

void LevelSelectionView::AnimationFinished(int id)
{
    // Only the end of the show animation gives input back; after a hide the view stays without it.
    if (id == m_showAnimation)
    {
        SetInteraction(true);
    }
}

void LevelSelectionView::ButtonAboutToBePressed(int)
{
    SetInteraction(false);
}

void LevelSelectionView::ScrollViewFinishedDecelerating(int)
{
    SetInteraction(true);
}

void LevelSelectionView::ScrollViewMoved(int viewId)
{
    // The indicator takes no input of its own and just follows the panel's page.
    if (viewId == m_panel.GetID())
    {
        m_pages.SetActivePage(m_panel.GetActivePage());
    }
}

void LevelSelectionView::ButtonPressed(int viewId)
{
    if (viewId == m_back.GetID())
    {
        PurgeThumbs();
        SceneManager::Instance()->PopScene();
        return;
    }
    for (int i = 0; i < TileCount; ++i)
    {
        if (m_tiles[i].GetID() != viewId)
        {
            continue;
        }
        const zq::GameState& game = State();
        // The count is tested first, so the status is not looked up for a tile that has no level.
        if (i >= game.location.levelCount || StatusOf(game.locationState, i) < zq::LocationState::Playable)
        {
            return;
        }
        SceneManager* const manager = SceneManager::Instance();
        manager->PushScene("LevelLoadingScene");
        // The cast gives null when no such scene is found or it has another type; the level is
        // then not handed over.
        if (LevelLoadingScene* const loading =
                dynamic_cast<LevelLoadingScene*>(manager->GetScene("LevelLoadingScene")))
        {
            loading->SetLoadingLocation(LevelLoadingScene::LoadingChapterLevel, i, lang::String());
        }
        m_returningFromGame = true;
        zq::AnalyticsUtils::Parameters parameters;
        parameters.put("LevelID", zq::GameStateUtils::LevelID(game.location, i));
        parameters.put("Customer_ID", "androidmarket");
        zq::AnalyticsUtils::LogEvent("Choose Chapter Level", parameters);
        PurgeThumbs();
        return;
    }
}

} // namespace UI

/*
 * Lists solutions of the level being played in a panel that slides down over the game, and starts
 * the replay of a tapped one. A successful login makes ShowSolutions request two lists;
 * SolutionDownloadCompleted stores what arrives and raises m_listsChanged, and the next Update
 * turns the lists into tiles. The lists, the request ids and the flags about them are shared under
 * m_lock, while the tiles are changed outside it. Show registers the view for downloads and Hide
 * removes it, and when closing ends the game scene is told whether the back button caused it.
 */
#include "screens/game/SolutionsView.h"

#include "Containers/DataDictionary.h"
#include "framework/App.h"
#include "lang/Format.h"
#include "lang/ScopedLock.h"
#include "play/GameServices.h"
#include "screens/ScreenWidgets.h"
#include "screens/ViewAnimation.h"
#include "screens/game/GameScene.h"
#include "screens/game/LevelLoadingScene.h"
#include "sharing/DownloadOperation.h"
#include "sharing/SharingManager.h"
#include "shell/AnalyticsUtils.h"
#include "shell/GameParams.h"
#include "ui/resources/ResourceProxy.h"
#include "ui/scenes/Animator.h"
#include "ui/scenes/SceneManager.h"
#include "world/GameState.h"
#include "world/GameStateUtils.h"
#include "world/progress/SerializationUtils.h"

#include <cmath>
#include <cstring>

namespace UI
{

namespace
{

// The share of the screen width that each row keeps for its picture before the first tile.
const float RowStart = 0.205078125f;

zq::GameState* State()
{
    return GameServices::Get().getGameState();
}

Containers::DataDictionary* Settings(const char* path)
{
    return ResourceProxy::Instance()->GetSettings("GameScene",
                                                  lang::Format("SolutionsView/{0}", path).format());
}

void Build(View& view, const char* name, const char* path)
{
    ScreenWidgets::Configure(view, name, Settings(path));
}

float PercentOf(const Containers::DataDictionary* area, const char* key)
{
    // A missing section or key counts as 0, so a row without settings gets tiles of no size
    // instead of a failure.
    return area && area->ContainsKey(key) ? area->GetValueFloat(key) : 0.0f;
}

// A text field of a record read from a file, which may fill it without a terminator.
template <size_t N> lang::String TextOf(const char (&field)[N])
{
    lang::String text;
    // The count stops at the first zero or at N. A field of four characters holding "abcd" with no
    // terminator gives all four and reads no fifth.
    text.assign(field, 0, static_cast<unsigned>(strnlen(field, N)));
    return text;
}

// The file name of the level being played in its location, or empty.
lang::String CurrentLevelName(const zq::GameState& state)
{
    const int index = state.levelInfo.levelIndex;
    // The count is a stored value and the array has a fixed size, so the index is held against
    // both before it is used.
    if (index < 0 || index >= state.location.levelCount || index >= zq::LocationInfo::MaxLevels)
    {
        return lang::String();
    }
    return TextOf(state.location.levels[index]);
}

// A tile shown empty or as a solution: without a level of the location, so that it shows no title, no
// level thumbnail and no stars of the player's.
void SetUpTile(LevelSelectorButton& tile, LevelSelectorButton::ButtonType type)
{
    // Blank records stand in while there is no game state. They are static, so the references
    // handed to the tile stay valid after this call.
    static const zq::LocationState noProgress;
    static const zq::LocationInfo noLocation;
    const zq::GameState* const state = State();
    tile.Setup(type, -1, state ? state->locationState : noProgress, state ? state->location : noLocation);
}

} // namespace

SolutionsView::SolutionsView()
    : m_controller(nullptr), m_loginErrorDialog(true), m_listsChanged(false), m_firstRequest(-1),
      m_secondRequest(-1), m_requestsStarting(false), m_showAnimation(0), m_hideAnimation(0),
      m_returning(false), m_loginPending(false)
{
}

SolutionsView::~SolutionsView()
{
    // A view destroyed while open is still registered, and the manager would go on calling it.
    // After a Hide this simply repeats the removal.
    LeaveSharing();
}

lang::String SolutionsView::GetName() const
{
    return "SolutionsView";
}

// ---- Set-up

void SolutionsView::Init(const UIRect& frame)
{
    // Built above the screen, from where it slides down.
    View::Init(UIRect{frame.x, frame.y - frame.height, frame.width, frame.height});
    Build(m_background, "Background", "Background");
    Build(m_backgroundLined, "BackgroundLined", "Background/BackgroundLined");
    Build(m_backgroundTop, "BackgroundTop", "Background/BackgroundTop");
    Build(m_backgroundBinding, "BackgroundBinding", "Background/BackgroundBinding");
    for (View* const image :
         std::initializer_list<View*>{&m_backgroundLined, &m_backgroundTop, &m_backgroundBinding})
    {
        m_background.AddSubview(*image);
    }
    Build(m_labelTitle, "LabelTitle", "LabelTitle");
    Build(m_buttonBack, "ButtonBack", "ButtonBack");
    m_buttonBack.SetDelegate(this);
    Build(m_imagePlayer, "ImagePlayer", "ImagePlayer");
    Build(m_imageFriends, "ImageFriends", "ImageFriends");
    Build(m_panelPlayer, "PanelPlayer", "PanelPlayer");
    Build(m_panelFriends, "PanelFriends", "PanelFriends");
    for (ScrollView* const row : {&m_panelPlayer, &m_panelFriends})
    {
        row->SetDelegate(this);
    }
    ResetContentSizes();
    Build(m_labelLogin, "LabelLogin", "LabelLogin");
    Build(m_labelLoginDescription, "LabelLoginDescription", "LabelLoginDescription");
    Build(m_buttonLogin, "ButtonLogin", "ButtonLogin");
    m_buttonLogin.SetDelegate(this);
    // The pictures belong to the scroll panels and not to this view, so they are part of each
    // row's content.
    m_panelPlayer.AddSubview(m_imagePlayer);
    m_panelFriends.AddSubview(m_imageFriends);
    // The background is added first so that it lies beneath the rows, the labels and the buttons.
    for (View* const child : std::initializer_list<View*>{
             &m_background, &m_panelPlayer, &m_labelLoginDescription, &m_panelFriends, &m_labelTitle,
             &m_labelLogin, &m_buttonLogin, &m_buttonBack})
    {
        AddSubview(*child);
    }

    // Gathers what differs between the two rows, so that one loop lays out both in the same way.
    struct Row
    {
        LevelSelectorButton* tiles;
        ScrollView& panel;
        ImageView& picture;
        const char* selector;
    };
    const float sw = static_cast<float>(zq::GameParams::NativeScreenWidth);
    const float sh = static_cast<float>(zq::GameParams::NativeScreenHeight);
    for (const Row& row : {Row{m_playerTiles, m_panelPlayer, m_imagePlayer, "SelectorPlayer/Relative"},
                           Row{m_friendsTiles, m_panelFriends, m_imageFriends, "SelectorFriends/Relative"}})
    {
        const Containers::DataDictionary* const area = Settings(row.selector);
        // The settings give percentages of the native screen: an X of 10 on a screen 1024 wide is
        // 102.4.
        const float x0 = PercentOf(area, "X") * 0.01f * sw;
        const float y0 = PercentOf(area, "Y") * 0.01f * sh;
        const float cw = PercentOf(area, "W") * 0.01f * sw;
        const float ch = PercentOf(area, "H") * 0.01f * sh;
        const UISize picture = row.picture.GetSize();
        // Centres the picture in a square as wide as a tile. With a tile width of 200, a picture
        // of 160 x 120 goes to (20, 40).
        row.picture.SetPosition({(cw - picture.width) / 2.0f, (cw - picture.height) / 2.0f});
        for (int i = 0; i < TilesPerRow; ++i)
        {
            LevelSelectorButton& tile = row.tiles[i];
            // Numbering starts at 1 and both rows use the same names, so a press is told apart by
            // view id and not by name.
            tile.SetViewName(lang::Format("SolutionFramesFriends{0}", i + 1).format());
            // On a screen 1024 wide RowStart is 210 units. With an X of 0 and tiles 200 wide, the
            // tiles start at 210, 410, 610 and so on, cut to whole units.
            tile.Init(
                UIRect{std::trunc(x0 + RowStart * sw + static_cast<float>(i) * cw), std::trunc(y0), cw, ch});
            SetUpTile(tile, LevelSelectorButton::ButtonNone);
            tile.SetTrashCanVisible(false);
            tile.SetDelegate(this);
            tile.SetInteraction(false);
            tile.SetVisible(false);
            row.panel.AddSubview(tile);
        }
    }

    Build(m_loginErrorDialog, "LoginErrorDialog", "LoginErrorDialog");
    m_loginErrorDialog.SetVisible(false);
    m_loginErrorDialog.SetCenter(GetCenter());
    AddSubview(m_loginErrorDialog);
    UpdateViewAnchors(true, true);
    // Read once the anchors are updated, as both slides and both jumps use these two points. A
    // view 768 high that waits at y = -768 is shown at y = 0.
    m_hiddenPosition = GetPosition();
    m_shownPosition = {m_hiddenPosition.x, m_hiddenPosition.y + GetSize().height};
}

void SolutionsView::ResetTiles()
{
    // Only the tiles are cleared. The lists keep their entries, from which UpdateSolutions can
    // fill the tiles again.
    for (LevelSelectorButton* const tiles : {m_playerTiles, m_friendsTiles})
    {
        for (int i = 0; i < TilesPerRow; ++i)
        {
            SetUpTile(tiles[i], LevelSelectorButton::ButtonNone);
            tiles[i].SetInteraction(false);
            tiles[i].SetVisible(false);
        }
    }
}

void SolutionsView::ResetContentSizes()
{
    for (ScrollView* const row : {&m_panelPlayer, &m_panelFriends})
    {
        row->SetContentSize({RowStart, row->GetRealFrame().height});
    }
}

// ---- Opening and closing

void SolutionsView::Show(bool animated)
{
    const zq::GameState* const state = State();
    if (state)
    {
        const int level = state->levelInfo.levelIndex;
        // The index is checked before it reaches the array, so a level outside the location is
        // logged as "no". Any status from Completed upwards counts as completed.
        const bool completed = level >= 0 && level < zq::LocationInfo::MaxLevels &&
                               state->locationState.levels[level].status >= zq::LocationState::Completed;
        zq::AnalyticsUtils::Parameters parameters;
        parameters.put("LevelID", zq::GameStateUtils::CurrentLevelID(*state));
        parameters.put("LevelCompleted", completed ? "yes" : "no");
        zq::AnalyticsUtils::LogEvent("Access Solutions Screen", parameters);
    }
    ResetTiles();
    {
        // The tiles come back from the lists kept since the last opening.
        const lang::ScopedLock held(m_lock);
        m_listsChanged = true;
    }
    SharingManager::Instance()->AddDelegate(this, SharingManager::DelegateDownload);
    m_loginErrorDialog.SetVisible(false);
    SetVisible(true);
    // No input is taken during the slide; AnimationFinished turns it on again, or the branch below
    // does when nothing is animated.
    SetInteraction(false);
    m_panelPlayer.Show(animated);
    m_panelFriends.Show(animated);
    // A chapter level's title is a text id; a shared level's stands as it is.
    m_labelTitle.SetText(state ? TextOf(state->levelInfo.title) : lang::String(), lang::String());
    // A closing slide may still be running. If it reached its end, Closed would hide the view that
    // has just been opened.
    StopSlide(m_hideAnimation);
    if (animated)
    {
        m_showAnimation = SlideTo(m_shownPosition);
    }
    else
    {
        SetPosition(m_shownPosition);
        SetInteraction(true);
    }
}

void SolutionsView::Hide(bool animated)
{
    // Downloads stop reaching the view as soon as closing begins, not when the slide ends. The
    // lists are kept for the next opening.
    LeaveSharing();
    m_panelPlayer.Hide(animated);
    m_panelFriends.Hide(animated);
    // The end of an opening slide would turn input on again while the view is closing.
    StopSlide(m_showAnimation);
    if (animated)
    {
        m_hideAnimation = SlideTo(m_hiddenPosition);
    }
    else
    {
        SetPosition(m_hiddenPosition);
        Closed();
    }
}

int SolutionsView::SlideTo(const UIPoint& position)
{
    return Animator::Instance()->Animate(this, ViewAnimation::MoveTo(*this, position.x, position.y), this);
}

void SolutionsView::StopSlide(int& animation)
{
    if (animation != 0)
    {
        Animator::Instance()->CancelAnimation(animation);
        // Zero means that no slide is running, which is what AnimationFinished and later calls
        // rely on.
        animation = 0;
    }
}

void SolutionsView::Closed()
{
    SetVisible(false);
    ResetTiles();
    ResetContentSizes();
    // The scene is told last, when the view is already hidden and its tiles are cleared.
    if (GameScene* const scene = dynamic_cast<GameScene*>(GetParentScene()))
    {
        scene->ReturnFromSolutions(m_returning);
    }
    // Cleared only after the scene has been told, so that a later close without the back button
    // reports false.
    m_returning = false;
}

void SolutionsView::AnimationFinished(int id)
{
    // Both slide ids are 0 while idle, so an id of 0 would be mistaken for the end of the opening
    // slide.
    if (id == 0)
    {
        return;
    }
    if (id == m_showAnimation)
    {
        m_showAnimation = 0;
        SetInteraction(true);
    }
    else if (id == m_hideAnimation)
    {
        m_hideAnimation = 0;
        Closed();
    }
}

void SolutionsView::LeaveSharing()
{
    SharingManager::Instance()->RemoveDelegate(this, SharingManager::DelegateDownload);
}

// ---- Input

void SolutionsView::ButtonPressed(int viewId)
{
    if (viewId == m_buttonBack.GetID())
    {
        // Input goes off at once, so a second press cannot restart the closing slide.
        SetInteraction(false);
        // Must be set before Hide, because Closed passes it to the scene when the slide ends.
        m_returning = true;
        Hide(true);
        return;
    }
    for (int i = 0; i < TilesPerRow; ++i)
    {
        if (viewId == m_playerTiles[i].GetID())
        {
            // Tile i shows entry i of its list, since UpdateSolutions fills the tiles in list
            // order; the same index therefore finds the solution.
            ReplaySolution(m_playerSolutions, i, "Access Own Solution",
                           LevelLoadingScene::LoadingOwnSolution);
            return;
        }
        if (viewId == m_friendsTiles[i].GetID())
        {
            ReplaySolution(m_friendsSolutions, i, "Access Friend Solution",
                           LevelLoadingScene::LoadingFriendSolution);
            return;
        }
    }
}

void SolutionsView::ReplaySolution(const Entries& list, int index, const char* event,
                                   LevelLoadingScene::LoadingLocation location)
{
    lang::String fileName;
    {
        const lang::ScopedLock held(m_lock);
        // The list may have been emptied or shortened since the tile was drawn; the tap then does
        // nothing.
        if (index >= list.size())
        {
            return;
        }
        // The name is taken out under the lock, so that logging and changing scenes can happen
        // without holding it.
        fileName = list[index].info.fileName;
    }
    const zq::GameState* const state = State();
    zq::AnalyticsUtils::Parameters parameters;
    parameters.put("LevelID", state ? zq::GameStateUtils::CurrentLevelID(*state) : lang::String());
    parameters.put("SolutionID", fileName);
    zq::AnalyticsUtils::LogEvent(event, parameters);
    SceneManager& manager = *SceneManager::Instance();
    LevelLoadingScene* const loading =
        dynamic_cast<LevelLoadingScene*>(manager.GetScene("LevelLoadingScene"));
    // A location other than LoadingNone belongs to a load still under way, which must not be
    // overwritten. The new one is set only after the push has succeeded, so a refused push leaves
    // nothing behind to block the next try.
    if (loading && loading->GetLoadingLocation() == LevelLoadingScene::LoadingNone &&
        manager.PushScene("LevelLoadingScene"))
    {
        // Every tile stands for the level being played.
        loading->SetLoadingLocation(location, state ? state->levelInfo.levelIndex : -1,
                                    zq::SerializationUtils::AllocSolutionsFilePath(fileName));
    }
    // Closes without a slide, and even when the push was refused. m_returning is false here, so
    // the scene learns that this is no return by the back button.
    Hide(false);
}

void SolutionsView::ScrollViewMoved(int) {}

// ---- Login

void SolutionsView::GameCenterLoginSuccessful()
{
    m_loginPending = false;
    m_loginErrorDialog.SetVisible(false);
    HideGameCenterLogin();
    ShowSolutions();
}

void SolutionsView::GameCenterLoginFailed(const char*)
{
    HideSolutions();
    // HideSolutions only empties the lists. Calling this directly clears the tiles at once, before
    // the login prompt appears, instead of in the next frame.
    UpdateSolutions();
    ShowGameCenterLogin();
    if (m_loginPending)
    {
        m_loginErrorDialog.Show();
    }
    m_loginPending = false;
}

void SolutionsView::ShowGameCenterLogin()
{
    SetLoginPromptVisible(true);
}

void SolutionsView::HideGameCenterLogin()
{
    SetLoginPromptVisible(false);
}

void SolutionsView::SetLoginPromptVisible(bool visible)
{
    for (View* const view :
         std::initializer_list<View*>{&m_buttonLogin, &m_labelLogin, &m_labelLoginDescription})
    {
        view->SetVisible(visible);
    }
}

// ---- The solutions

void SolutionsView::ShowSolutions()
{
    {
        const lang::ScopedLock held(m_lock);
        m_playerSolutions.clear();
        m_friendsSolutions.clear();
        m_listsChanged = true;
        m_firstRequest = -1;
        m_secondRequest = -1;
        // While this is set, SolutionDownloadCompleted accepts results of any operation, because
        // one may arrive before its request's id has been returned.
        m_requestsStarting = true;
    }
    const zq::GameState* const state = State();
    const lang::String locationSlug = state ? TextOf(state->location.folder) : lang::String();
    const lang::String levelSlug = state ? CurrentLevelName(*state) : lang::String();
    int first = -1;
    int second = -1;
    // Without a game state or a level within the location one of the names is empty. Nothing is
    // requested then, and both ids stay at -1.
    if (locationSlug.length() > 0 && levelSlug.length() > 0)
    {
        // The manager tells the delegates of the request before it returns, so neither lock is held here.
        SharingManager& manager = *SharingManager::Instance();
        first = manager.DownloadSolutionList(locationSlug, levelSlug, 0, TilesPerRow, false);
        {
            // The first id is stored before the second request starts, and the lock is released
            // again for that call.
            const lang::ScopedLock held(m_lock);
            m_firstRequest = first;
        }
        second = manager.DownloadSolutionList(locationSlug, levelSlug, 0, TilesPerRow, true);
    }
    const lang::ScopedLock held(m_lock);
    m_secondRequest = second;
    // From here on results are checked against the two ids. The flag falls under the same lock as
    // the clean-up below, so no result can slip in between.
    m_requestsStarting = false;
    // What arrived before the ids were known and belongs to neither request goes.
    for (int i = m_friendsSolutions.size() - 1; i >= 0; --i)
    {
        // The loop runs backwards so that a removal does not shift entries still to be checked.
        // With requests 7 and 8, an entry left by operation 5 is removed.
        const int id = m_friendsSolutions[i].operationId;
        if (id != first && id != second)
        {
            m_friendsSolutions.remove(i);
        }
    }
}

void SolutionsView::HideSolutions()
{
    const lang::ScopedLock held(m_lock);
    m_playerSolutions.clear();
    m_friendsSolutions.clear();
    m_listsChanged = true;
}

void SolutionsView::SolutionListDownloadCompleted(const DownloadOperation*) {}

void SolutionsView::SolutionListDownloadFailed(const DownloadOperation*) {}

void SolutionsView::SolutionDownloadFailed(const DownloadOperation*) {}

void SolutionsView::SolutionDownloadCompleted(const DownloadOperation* operation)
{
    const int id = operation->GetOperationID();
    const DowloadLevelInfo& info = operation->GetDowloadLevelInfo();
    const lang::ScopedLock held(m_lock);
    // Once both ids are known, only their results count. A negative id is refused separately,
    // since it would match a request that was never made and still holds -1.
    if (!m_requestsStarting && (id < 0 || (id != m_firstRequest && id != m_secondRequest)))
    {
        return;
    }
    // Both requests fill this one row, so together they may bring more than it has tiles for;
    // later arrivals are dropped.
    if (m_friendsSolutions.size() >= TilesPerRow)
    {
        return;
    }
    // Both requests list the same solutions: each is shown once.
    for (int i = 0; i < m_friendsSolutions.size(); ++i)
    {
        // The file name decides what is the same solution, and the entry that arrived first stays.
        if (m_friendsSolutions[i].info.fileName == info.fileName)
        {
            return;
        }
    }
    Entry entry;
    // ShowSolutions needs the id to sort out entries that arrived while its requests were
    // starting.
    entry.operationId = id;
    entry.info.name = info.name;
    entry.info.fileName = info.fileName;
    entry.info.thumbnailFileName = info.thumbnailFileName;
    entry.info.fileUrl = info.fileUrl;
    entry.info.thumbnailUrl = info.thumbnailUrl;
    m_friendsSolutions.add(entry);
    m_listsChanged = true;
}

// ---- Per frame

void SolutionsView::Update(float dt)
{
    View::Update(dt);
    UpdateSolutions();
}

void SolutionsView::UpdateSolutions()
{
    // The names are copied here under the lock and the tiles are built from the copies after it is
    // released, so loading pictures does not hold up arriving results.
    lang::String thumbnails[2][TilesPerRow];
    int counts[2] = {0, 0};
    {
        const lang::ScopedLock held(m_lock);
        if (!m_listsChanged)
        {
            return;
        }
        // Lowered under the same lock as the copying. An entry added later raises it again and is
        // shown by the next call.
        m_listsChanged = false;
        const Entries* const lists[2] = {&m_playerSolutions, &m_friendsSolutions};
        for (int row = 0; row < 2; ++row)
        {
            counts[row] = lists[row]->size() < TilesPerRow ? lists[row]->size() : TilesPerRow;
            for (int i = 0; i < counts[row]; ++i)
            {
                thumbnails[row][i] = (*lists[row])[i].info.thumbnailFileName;
            }
        }
    }
    LevelSelectorButton* const tiles[2] = {m_playerTiles, m_friendsTiles};
    ScrollView* const panels[2] = {&m_panelPlayer, &m_panelFriends};
    for (int row = 0; row < 2; ++row)
    {
        float contentWidth = RowStart;
        for (int i = 0; i < TilesPerRow; ++i)
        {
            LevelSelectorButton& tile = tiles[row][i];
            const bool shown = i < counts[row];
            // Tiles past the end of the list are reset as well, so a list that has become shorter
            // leaves no old picture behind.
            SetUpTile(tile,
                      shown ? LevelSelectorButton::ButtonDownloadedLevel : LevelSelectorButton::ButtonNone);
            if (shown)
            {
                tile.SetTrashCanVisible(false);
                tile.SetThumbImage(zq::SerializationUtils::AllocSolutionsFilePath(thumbnails[row][i]));
                // Tiles run from left to right, so the last one shown decides the width. Two tiles
                // 200 wide at 210 and 410 give 610.
                contentWidth = tile.GetPosition().x + tile.GetSize().width;
            }
            tile.SetInteraction(shown);
            tile.SetVisible(shown);
        }
        // The row scrolls as far as its last solution.
        panels[row]->SetContentSize({contentWidth, panels[row]->GetRealFrame().height});
    }
}

} // namespace UI

/*
 * Runs the in-game interface: a left sidebar that doubles as the pause menu, the Play control at
 * the right, the level-name banner, the level-complete disc and a news page in a web view. Sidebar
 * and control animations store their IDs and leave the rest to AnimationFinished, which sets the
 * new state and unlocks the buttons; while such an ID is set, a repeated call returns early.
 * m_pauseMenuState decides what the pause button and the back key do. The web view reports through
 * flags guarded by m_newsMutex, and Update acts on them.
 */
#include "screens/game/GameView.h"

#include "Containers/DataDictionary.h"
#include "framework/App.h"
#include "lang/Exception.h"
#include "lang/Format.h"
#include "lang/ScopedLock.h"
#include "pf/DeviceID.h"
#include "pf/WebView.h"
#include "play/GameScreenController.h"
#include "play/GameServices.h"
#include "screens/SceneViewUtils.h"
#include "screens/ViewAnimation.h"
#include "screens/game/GameScene.h"
#include "screens/menus/ChapterCompletion.h"
#include "screens/menus/SoundSwitch.h"
#include "shell/AnalyticsUtils.h"
#include "shell/DeviceParams.h"
#include "shell/GameParams.h"
#include "ui/resources/ResourceProxy.h"
#include "ui/scenes/AnimationParameters.h"
#include "ui/scenes/Animator.h"
#include "ui/scenes/Event.h"
#include "ui/scenes/SceneManager.h"
#include "world/GameState.h"
#include "world/GameStateUtils.h"
#include "world/SettingsUtils.h"
#include "world/base/Field.h"
#include "world/base/TextFieldUtils.h"
#include "world/progress/AppConfig.h"
#include "world/progress/Version.h"

namespace UI
{

namespace
{

const char* const SceneName = "GameScene";
const char* const StoreName = "androidmarket";
// The page's title that marks the news page, shared with the content server.
const int NewsMarkerLength = 18;
// NewsAddress fills the placeholders by position: platform, the word "full", version, screen
// width, screen height, the hash of the device ID and the store name. Its arguments have to keep
// this order.
const char* const NewsPattern = "/content/embed/pauseMenu/?d={0}&p=svx&a={1}&v={2}&sw={3}&sh={4}&i={5}&c={6}";
const int KeyBack = 86;
const int KeyEscape = 40;
// The level-complete picture is drawn at this scale, and the disc grows to its size.
const float ResultScale = 0.46f;
// The margin round the popup that the level keeps on the screen.
const float PopupMargin = 1.2f;
const float SlideDuration = 0.2f;
const float FadeDuration = 0.3f;
const float LevelNameStay = 2.2f;
// A long description of the player's own ends in "..." rather than running over the level.
const int DescriptionRows = 3;
const float DisabledControlsAlpha = 0.4f;
const float DisabledMenuAlpha = 0.6f;
const float BackgroundAlpha = 0.5f;
// The disc's scale grows from 0.3 past its full size to 1.2 and settles at 1.0, where it matches
// the picture that then replaces it. Each segment begins at the value where the one before ended,
// and the first begins at the scale that startLevelCompleted sets.
const zq::GameScreenTransitionsUtils::ValueAnim::Segment CompleteStartSegments[] = {{0.2f, 0.3f, 1.2f},
                                                                                    {0.05f, 1.2f, 1.0f}};

// A path of no length stands for the view's own entry; "ButtonPlay" becomes "GameView/ButtonPlay".
Containers::DataDictionary* Settings(const lang::String& path)
{
    return ResourceProxy::Instance()->GetSettings(SceneName, path.length() == 0 ? lang::String("GameView")
                                                                                : "GameView/" + path);
}

// A single view's own values with another alpha, over a duration.
AnimationParameters FadeTo(const View& view, float alpha, int curve, float delay, float duration)
{
    // These are target values, unlike the amounts that GroupChange gives, so the view's present
    // ones have to be taken over or it would move while it fades.
    AnimationParameters parameters = ViewAnimation::From(view, duration);
    parameters.alpha = alpha;
    parameters.curve = curve;
    parameters.delay = delay;
    return parameters;
}

// Amounts of change for a group: only the given ones move.
AnimationParameters GroupChange(float dx, float dAlpha, float duration)
{
    // Fields left at zero mean no change, so a slide passes an alpha amount of 0 and a fade an x
    // amount of 0.
    AnimationParameters parameters{};
    parameters.x = dx;
    parameters.alpha = dAlpha;
    parameters.curve = 1;
    parameters.duration = duration;
    parameters.repeat = 1;
    return parameters;
}

} // namespace

// An animation ID of 0 means that none is running. The 2 that ends m_levelCompleteAnim is the
// number of entries in CompleteStartSegments and has to change with them.
GameView::GameView()
    : m_showAnimation(0), m_hideAnimation(0), m_pauseMenuState(PAUSE_MENU_OPEN), m_openAnimation(0),
      m_closeAnimation(0), m_collapseAnimation(0), m_hideMenuAnimation(0), m_enableMenuAnimation(0),
      m_disableMenuAnimation(0), m_openX(0.0f), m_collapsedX(0.0f), m_hiddenX(0.0f), m_toolboxWasOpen(false),
      m_showControlsAnimation(0), m_hideControlsAnimation(0), m_enableControlsAnimation(0),
      m_disableControlsAnimation(0), m_levelNameFadeIn(0),
      m_levelNameFadeOut(0), m_rightHome{0.0f, 0.0f}, m_rightShown{0.0f, 0.0f},
      m_levelCompleteStartRunning(false), m_levelCompleteAnim{CompleteStartSegments, 0, 0.0f, 2},
      m_webView(nullptr), m_newsShown(false), m_newsPageValid(false), m_newsShowRequested(false),
      m_newsHideRequested(false)
{
    // Until Init has measured the picture the disc has a radius of 1, hence a frame 2 wide with
    // the pivot in its middle.
    m_circle.SetFrame({0.0f, 0.0f, 2.0f, 2.0f});
    m_circle.SetPivot({1.0f, 1.0f});
}

GameView::~GameView()
{
    // The web view has this view as its observer, so it goes first, while the mutex and the flags
    // that a report uses still exist.
    DestroyKeltoNews();
}

lang::String GameView::GetName() const
{
    return "GameView";
}

// ---- Set-up

void GameView::Init(const UIRect& frame)
{
    View::Init(frame);
    // The widgets are laid out afresh: no animation of an earlier set-up still moves them.
    ForgetAnimations(0);

    m_resultVemo.Init(Settings("ResultVemo"));
    m_resultVemo.SetViewName("GameViewResultVemo");
    // The pivot in the middle makes the scale shrink the picture about its centre, so it can later
    // be placed by that centre on the spot where the level was completed.
    const UIRect picture = m_resultVemo.GetFrame();
    m_resultVemo.SetPivot({picture.width / 2.0f, picture.height / 2.0f});
    m_resultVemo.SetScale(ResultScale);
    m_resultVemo.SetAlpha(0.0f);
    m_resultVemo.SetInteraction(false);

    // This is half the width of the scaled picture: 500 wide gives 500 * 0.5 * 0.46 = 115. Disc
    // and picture are then equally wide when one replaces the other.
    const float radius = picture.width * 0.5f * ResultScale;
    m_circle.SetViewName("CircleView");
    m_circle.SetRadius(radius);
    m_circle.SetFrame({0.0f, 0.0f, 2.0f * radius, 2.0f * radius});
    m_circle.SetPivot({radius, radius});
    m_circle.SetCenter({picture.x + picture.width / 2.0f, picture.y + picture.height / 2.0f});
    m_circle.SetInteraction(false);

    InitLetterBox(SceneName, "GameView");

    // The dim backdrop covers the view: it is laid out by the view's own entry.
    m_background.Init(Settings(""));
    m_background.SetViewName("Background");
    m_background.SetBackgroundColor(0xFF000000u);
    m_background.SetAlpha(BackgroundAlpha);
    m_background.SetInteraction(false);
    m_background.SetVisible(false);

    // The sidebar's pictures keep their own size; the background, anchored below the button area, reaches
    // down to the bottom of the screen.
    m_sidebarButtonArea.Init(Settings("SidebarLeft/SidebarButtonArea"));
    m_sidebarButtonArea.SetViewName("SidebarButtonArea");
    m_sidebarBackground.Init(Settings("SidebarLeft/SidebarBackground"));
    m_sidebarBackground.SetViewName("SidebarBackground");
    m_sidebarBackground.SetSize(
        {m_sidebarBackground.GetSize().width,
         static_cast<float>(zq::GameParams::NativeScreenHeight) - m_sidebarButtonArea.GetSize().height});

    const struct
    {
        Button& button;
        const char* name;
        View& parent;
    } buttons[] = {{m_buttonPause, "ButtonPause", m_sidebarButtonArea},
                   {m_buttonMenu, "ButtonMenu", m_sidebarBackground},
                   {m_buttonRestart, "ButtonRestart", m_sidebarBackground},
                   {m_buttonSolutions, "ButtonSolutions", m_sidebarBackground},
                   {m_buttonAudio, "ButtonAudio", m_sidebarBackground}};
    // With this view as delegate, presses arrive in ButtonPressed, which tells the buttons apart
    // by their IDs.
    for (const auto& entry : buttons)
    {
        entry.button.Init(Settings(lang::String("SidebarLeft/") + entry.name));
        entry.button.SetViewName(entry.name);
        entry.button.SetDelegate(this);
    }
    SceneViewUtils::SizeToggleToPicture(m_buttonAudio, SceneName, "GameView/SidebarLeft/ButtonAudio");
    m_labelLevelNumber.Init(Settings("SidebarLeft/LabelLevelNumber"));
    m_labelLevelNumber.SetViewName("LabelLevelNumber");
    m_sidebarButtonArea.AddSubview(m_buttonPause);
    m_sidebarButtonArea.AddSubview(m_labelLevelNumber);
    m_sidebarBackground.AddSubview(m_buttonMenu);
    m_sidebarBackground.AddSubview(m_buttonRestart);
    m_sidebarBackground.AddSubview(m_buttonSolutions);
    m_sidebarBackground.AddSubview(m_buttonAudio);
    m_buttonSolutions.SetVisible(false);
    m_buttonSolutions.SetInteraction(false);

    m_sidebarRight.Init(Settings("SidebarRight"));
    m_sidebarRight.SetViewName("SidebarRight");
    m_buttonPlay.Init(Settings("ButtonPlay"));
    SceneViewUtils::SizeToggleToPicture(m_buttonPlay, SceneName, "GameView/ButtonPlay");
    // GameSceneTutorialScreen looks the button up by this name, so the tutorial would lose it if
    // the name changed here alone.
    m_buttonPlay.SetViewName("ButtonPlay");
    m_buttonPlay.SetDelegate(this);
    m_labelLevelName.Init(Settings("LabelLevelName"));
    m_labelLevelName.SetViewName("LabelLevelName");
    m_labelLevelName.SetAlpha(0.0f);
    m_labelLevelName.SetInteraction(false);
    m_labelLevelName.SetVisible(false);
    m_labelLevelDescription.Init(Settings("LabelLevelName/LabelLevelDescription"));
    m_labelLevelDescription.SetViewName("LabelLevelDescription");
    m_labelLevelDescription.SetInteraction(false);
    m_labelLevelDescription.SetMaxRows(DescriptionRows);
    m_labelLevelDescription.SetVisible(false);
    // As a child of the name, the description needs no fade and no hiding of its own when the
    // banner goes.
    m_labelLevelName.AddSubview(m_labelLevelDescription);

    // The groups are emptied first because Init can run again, and a view entered twice could be
    // moved twice by one slide. The views of a group move by the same amount, so one of them
    // serves to measure where the group stands.
    m_leftGroup.clear();
    m_leftGroup.add(&m_sidebarButtonArea);
    m_leftGroup.add(&m_sidebarBackground);
    m_rightGroup.clear();
    m_rightGroup.add(&m_sidebarRight);
    m_rightGroup.add(&m_buttonPlay);

    AddSubview(m_resultVemo);
    AddSubview(m_circle);
    AddLetterBox();
    AddSubview(m_background);
    AddSubview(m_sidebarBackground);
    AddSubview(m_sidebarButtonArea);
    AddSubview(m_sidebarRight);
    AddSubview(m_buttonPlay);
    AddSubview(m_labelLevelName);
    // The anchors are resolved before the lines below read positions and sizes, from which the
    // slide targets are derived.
    UpdateViewAnchors(true, true);

    // The settings place the right sidebar at its hidden position; shown, it lies its own width
    // further left. A home x of 1024 and a width of 100 give a shown x of 924.
    m_rightHome = m_sidebarRight.GetPosition();
    m_rightShown = {m_rightHome.x - m_sidebarRight.GetSize().width, m_rightHome.y};
    m_openX = 0.0f;
    // With a background 80 wide and a button area 120 wide, the collapsed x is -80: the background
    // is off the screen and 40 of the button area, with the pause button's side, remain. The
    // hidden x of -120 takes the button area off too.
    m_collapsedX = -m_sidebarBackground.GetSize().width;
    m_hiddenX = -m_sidebarButtonArea.GetSize().width;
    PlaceLetterBox();

    // The news page takes the screen to the right of the button area, so the pause button stays
    // uncovered. A screen 1024 wide and an area 120 wide leave 904 for the page.
    const float areaWidth = m_sidebarButtonArea.GetSize().width;
    CreateKeltoNews(areaWidth, 0.0f, static_cast<float>(zq::GameParams::NativeScreenHeight),
                    static_cast<float>(zq::GameParams::NativeScreenWidth) - areaWidth);
}

// The disc's full-scale radius is widened by the margin, so 115 becomes 138 pixels before the
// conversion. Both halves are equal because the disc is as high as it is wide.
math::float2 GameView::GetVemoPopupHalfsize() const
{
    // The disc's pixels are the screen's: the renderer's units per pixel make them the field's.
    const float half =
        m_circle.GetRadius() * PopupMargin * zq::GameParams::WorldScaleWithFloor * zq::Field::MetresPerPixel;
    return math::float2(half, half);
}

// ---- Entrance and exit

void GameView::Show(bool)
{
    // The level is started first, since UpdateLevelInfo below reads the title and numbers of the
    // level then in the game state.
    if (GameScreenController* const controller = GetController())
    {
        controller->playNewLevel();
        controller->setRenderWorld(true);
    }
    // Hiding at once puts the sidebar at its hidden position, so that the slide that follows
    // starts off the screen whatever state an earlier visit left behind.
    HidePauseMenu(false);
    ShowPauseMenu(true);
    HideGameControls(false);
    ShowGameControls(true);
    UpdateLevelInfo();
    SetAlpha(0.0f);
    m_resultVemo.SetAlpha(0.0f);
    m_circle.SetAlpha(0.0f);
    m_levelCompleteStartRunning = false;
    // The end of this fade, reported to AnimationFinished, makes the scene active and brings in
    // the level name.
    m_showAnimation = Fade(1.0f);
    SceneManager::Instance()->RemoveScene("LevelLoadingScene");
}

void GameView::Hide(bool)
{
    HidePauseMenu(true);
    HideGameControls(true);
    m_resultVemo.SetAlpha(0.0f);
    m_circle.SetAlpha(0.0f);
    // Stopping the disc's growth here keeps Update from bringing up the picture while the view
    // fades out.
    m_levelCompleteStartRunning = false;
    // The world goes on being drawn during the fade; AnimationFinished switches it off at the end.
    m_hideAnimation = Fade(0.0f);
}

// ---- The frame

void GameView::Update(float dt)
{
    LevelView::Update(dt);
    {
        // The web view's report sets the request under this lock. ShowKeltoNews takes the lock
        // again further down, so the mutex has to be one that its holder can lock twice.
        const lang::ScopedLock lock(m_newsMutex);
        if (m_newsShowRequested)
        {
            // A page that arrives while the menu closes, slides away or is disabled stays hidden.
            if (m_pauseMenuState == PAUSE_MENU_OPEN && m_hideMenuAnimation == 0 &&
                m_disableMenuAnimation == 0 && m_closeAnimation == 0)
            {
                ShowKeltoNews();
            }
            // The request is dropped even if the page was not shown. The page stays marked as
            // valid, so the next opening of the menu goes through LoadKeltoNews without loading it
            // again.
            m_newsShowRequested = false;
        }
    }
    if (IsVisible() && m_levelCompleteStartRunning)
    {
        // The animator moves the index on as segments end. When it reaches the count, the disc,
        // then at scale 1.0, gives way to the picture in the next frame.
        if (m_levelCompleteAnim.index < m_levelCompleteAnim.count)
        {
            m_circle.SetScale(zq::GameScreenTransitionsUtils::ValueAnimator(dt, m_levelCompleteAnim));
        }
        else
        {
            m_levelCompleteStartRunning = false;
            m_resultVemo.SetAlpha(1.0f);
            m_circle.SetAlpha(0.0f);
        }
    }
}

// ---- Keys

bool GameView::KeyDown(const Event& event)
{
    // The subviews get the key first. The picture's alpha is part of the next test because it
    // stays up after the disc has finished, until the results replace it.
    if (View::KeyDown(event))
    {
        return true;
    }
    // While the completion runs, the back key must not stop the contraption or open the menu.
    if ((GetController() && GetController()->hasLevelCompletionStarted()) || m_levelCompleteStartRunning ||
        m_resultVemo.GetAlpha() > 0.0f)
    {
        return true;
    }
    if (event.keyCode != KeyBack && event.keyCode != KeyEscape)
    {
        return false;
    }
    // A hidden menu means that the contraption runs, so back acts as Play and stops it. Otherwise
    // back acts as the pause button, unless a slide has locked that. The key counts as handled in
    // both cases, so it does not leave the screen.
    if (m_pauseMenuState == PAUSE_MENU_HIDDEN)
    {
        ButtonPressed(m_buttonPlay.GetID());
    }
    else if (m_buttonPause.IsInteractable())
    {
        ButtonPressed(m_buttonPause.GetID());
    }
    return true;
}

// ---- Buttons

bool GameView::PauseMenuButton(int viewId) const
{
    return viewId == m_buttonPause.GetID() || viewId == m_buttonMenu.GetID() ||
           viewId == m_buttonRestart.GetID() || viewId == m_buttonSolutions.GetID() ||
           viewId == m_buttonAudio.GetID();
}

void GameView::SetPauseMenuButtonsInteraction(bool interactive)
{
    m_buttonPause.SetInteraction(interactive);
    m_buttonMenu.SetInteraction(interactive);
    m_buttonRestart.SetInteraction(interactive);
    m_buttonSolutions.SetInteraction(interactive);
    m_buttonAudio.SetInteraction(interactive);
}

void GameView::ButtonAboutToBePressed(int)
{
    // One press at a time: the others wait until this one has been handled.
    SetPauseMenuButtonsInteraction(false);
}

void GameView::ButtonPressed(int viewId)
{
    // Any press ends the tutorial hand and the banner. The buttons locked by
    // ButtonAboutToBePressed are unlocked before the press is handled, not after, because a
    // handler that starts a slide locks them again until the slide ends.
    StopTutorial();
    HideLevelName(false);
    SetPauseMenuButtonsInteraction(true);
    if (viewId == m_buttonPlay.GetID())
    {
        // KeyDown calls this method directly, without a touch on the button, so Play's own lock
        // during a slide is checked here.
        if (m_buttonPlay.IsInteractable())
        {
            StartOrStopSimulation();
        }
    }
    else if (PauseMenuButton(viewId))
    {
        PressPauseMenuButton(viewId);
    }
}

void GameView::PressPauseMenuButton(int viewId)
{
    if (viewId == m_buttonPause.GetID())
    {
        PressPause();
    }
    else if (viewId == m_buttonMenu.GetID())
    {
        PressMenu();
    }
    else if (viewId == m_buttonRestart.GetID())
    {
        PressRestart();
    }
    else if (viewId == m_buttonAudio.GetID())
    {
        PressAudio();
    }
}

void GameView::PressPause()
{
    HideLevelName(false);
    GameScreenController* const controller = GetController();
    // Closed and collapsed are the same place on the screen, reached by ClosePauseMenu and by
    // ShowPauseMenu, and from both the button opens the menu. In the hidden state the press does
    // nothing.
    if (m_pauseMenuState == PAUSE_MENU_CLOSED || m_pauseMenuState == PAUSE_MENU_COLLAPSED)
    {
        // The toolbox is looked at before the controller enters its menu state, so that leaving
        // the menu can bring back what the player had open.
        m_toolboxWasOpen = controller && controller->getCurrentToolbox().openState == 1;
        if (controller)
        {
            controller->setLevelMenuState();
        }
        OpenPauseMenu(true);
    }
    else if (m_pauseMenuState == PAUSE_MENU_OPEN)
    {
        if (controller)
        {
            controller->continuePlaying(false);
        }
        ClosePauseMenu(true);
        EnableGameControls(true);
        HideKeltoNews();
        if (m_toolboxWasOpen && controller)
        {
            controller->setToolboxOpen(true);
        }
        // The remembered state serves for one closing and is then cleared.
        m_toolboxWasOpen = false;
    }
}

void GameView::PressMenu()
{
    zq::GameState* const state = GameServices::Get().getGameState();
    // The kind of level is read before the analytics call and used again below to decide where the
    // player goes.
    const bool chapter = IsChapterLevel();
    if (state)
    {
        zq::AnalyticsUtils::LogEvent(chapter ? "Menu From Pause Menu" : "Menu From WoC Pause Menu", "LevelID",
                                     zq::GameStateUtils::CurrentLevelID(*state));
    }
    HidePauseMenu(true);
    HideKeltoNews();
    // Chapter completion is asked for after a chapter level alone. If showChapterComplete returns
    // true it has taken over, and the scene is not popped here.
    if (!chapter || !showChapterComplete())
    {
        SceneManager::Instance()->PopScene();
    }
}

void GameView::PressRestart()
{
    // The banner is shown afresh at the end of this method, and a fade left from before could hide
    // it again.
    ViewAnimation::Cancel(m_levelNameFadeIn);
    ViewAnimation::Cancel(m_levelNameFadeOut);
    if (zq::GameState* const state = GameServices::Get().getGameState())
    {
        const lang::String levelId = zq::GameStateUtils::CurrentLevelID(*state);
        if (IsChapterLevel())
        {
            zq::AnalyticsUtils::Parameters parameters;
            parameters.put("LevelID", levelId);
            parameters.put("Customer_ID", StoreName);
            zq::AnalyticsUtils::LogEvent("Restart Chapter Level", parameters);
        }
        else
        {
            zq::AnalyticsUtils::LogEvent("Restart WoC Level", "LevelID", levelId);
        }
    }
    ClosePauseMenu(true);
    HideKeltoNews();
    // The scene does the restart because it also resets the overlay and its completion flag; the
    // cast gives null if the parent is no GameScene, and then nothing is restarted.
    if (GameScene* const scene = dynamic_cast<GameScene*>(GetParentScene()))
    {
        scene->RestartLevel(true);
    }
    ShowLevelName(true);
}

void GameView::PressAudio()
{
    if (zq::GameState* const state = GameServices::Get().getGameState())
    {
        SoundSwitch::Flip(*state, GetParentScene() ? GetParentScene()->GetAudioSystem() : nullptr);
    }
}

bool GameView::IsChapterLevel() const
{
    // Chapters count from 0, so a negative index marks a level outside the chapters. Without a
    // game state the answer is false as well.
    const zq::GameState* const state = GameServices::Get().getGameState();
    return state && state->location.index >= 0;
}

void GameView::StopTutorial()
{
    GameScene::StopTutorial();
}

// ---- Animations

void GameView::AnimationStarted(int id)
{
    if (id == 0)
    {
        return;
    }
    // The button looks disabled from the start of the fade, while its normal look returns at the
    // end of the matching enable fade.
    if (id == m_disableMenuAnimation)
    {
        m_buttonPause.SetState(Button::STATE_DISABLED);
    }
    else if (id == m_disableControlsAnimation)
    {
        m_buttonPlay.SetState(Button::STATE_DISABLED);
    }
}

void GameView::EndPauseMenuSlide()
{
    // The four slides and fades that end without an open menu share these steps: the buttons are
    // unlocked and the backdrop is taken away. The end of the opening slide keeps the backdrop, so
    // it does not come here.
    SetPauseMenuButtonsInteraction(true);
    m_background.SetInteraction(false);
    m_background.SetVisible(false);
}

void GameView::AnimationFinished(int id)
{
    if (id == 0)
    {
        return;
    }
    GameScene* const scene = dynamic_cast<GameScene*>(GetParentScene());
    if (id == m_showAnimation)
    {
        // The scene is told first, so it is active before the banner appears.
        if (scene)
        {
            scene->AnimationFinished(id);
        }
        ShowLevelName(true);
    }
    else if (id == m_hideAnimation)
    {
        if (GetController())
        {
            GetController()->setRenderWorld(false);
        }
        if (scene)
        {
            scene->AnimationFinished(id);
        }
        HideKeltoNews();
    }
    else if (id == m_levelNameFadeIn)
    {
        // The banner runs as a chain: the end of the fade-in starts the delayed fade-out, whose
        // end hides the label for good.
        HideLevelName(true);
    }
    else if (id == m_levelNameFadeOut)
    {
        HideLevelName(false);
    }
    else if (id == m_openAnimation)
    {
        // The ID is cleared so that the next opening is not turned away as a repeat. The state has
        // to be open before the news is loaded, because Update shows an arriving page in that
        // state alone.
        m_openAnimation = 0;
        m_pauseMenuState = PAUSE_MENU_OPEN;
        SetPauseMenuButtonsInteraction(true);
        LoadKeltoNews();
    }
    else if (id == m_closeAnimation)
    {
        m_closeAnimation = 0;
        m_pauseMenuState = PAUSE_MENU_CLOSED;
        SetPauseMenuButtonsInteraction(true);
        m_background.SetInteraction(false);
        m_background.SetVisible(false);
        // Opening the menu slid the Play control away, so it comes back once the menu has closed.
        ShowGameControls(true);
    }
    else if (id == m_collapseAnimation)
    {
        m_collapseAnimation = 0;
        m_pauseMenuState = PAUSE_MENU_COLLAPSED;
        EndPauseMenuSlide();
    }
    else if (id == m_hideMenuAnimation)
    {
        m_hideMenuAnimation = 0;
        m_pauseMenuState = PAUSE_MENU_HIDDEN;
        EndPauseMenuSlide();
    }
    else if (id == m_enableMenuAnimation)
    {
        m_enableMenuAnimation = 0;
        m_pauseMenuState = PAUSE_MENU_COLLAPSED;
        m_buttonPause.SetState(Button::STATE_NORMAL);
        EndPauseMenuSlide();
    }
    else if (id == m_disableMenuAnimation)
    {
        m_disableMenuAnimation = 0;
        // A disabled menu is dimmed where it stands but counts as hidden, so PressPause ignores
        // it.
        m_pauseMenuState = PAUSE_MENU_HIDDEN;
        EndPauseMenuSlide();
    }
    else if (id == m_showControlsAnimation)
    {
        m_showControlsAnimation = 0;
        // Play takes touches again when its slide has arrived, not before.
        m_buttonPlay.SetInteraction(true);
        m_buttonPlay.SetAlpha(1.0f);
    }
    else if (id == m_hideControlsAnimation)
    {
        m_hideControlsAnimation = 0;
        m_buttonPlay.SetInteraction(false);
    }
    else if (id == m_enableControlsAnimation)
    {
        m_enableControlsAnimation = 0;
        m_buttonPlay.SetState(Button::STATE_NORMAL);
        m_buttonPlay.SetAlpha(1.0f);
    }
    else if (id == m_disableControlsAnimation)
    {
        m_disableControlsAnimation = 0;
    }
}

void GameView::AnimationCanceled(int id)
{
    if (id != 0)
    {
        // Without this the show and hide methods would take the cancelled animation for a running
        // one and return early from then on. An ID of 0 is kept out because it would clear the
        // whole list.
        ForgetAnimations(id);
    }
}

void GameView::ForgetAnimations(int id)
{
    for (int* const stored :
         {&m_showAnimation, &m_hideAnimation, &m_openAnimation, &m_closeAnimation, &m_collapseAnimation,
          &m_hideMenuAnimation, &m_enableMenuAnimation, &m_disableMenuAnimation, &m_showControlsAnimation,
          &m_hideControlsAnimation, &m_enableControlsAnimation, &m_disableControlsAnimation,
          &m_levelNameFadeIn, &m_levelNameFadeOut})
    {
        // An ID of 0 clears every field in the list, as Init needs; another ID clears the field
        // that holds it.
        if (id == 0 || *stored == id)
        {
            *stored = 0;
        }
    }
}

// ---- Game controls

int GameView::AnimateRightGroup(float dx, float dAlpha, bool animated)
{
    // An immediate change is an animation of no duration, so the closing steps for the controls
    // stay in AnimationFinished alone.
    return Animator::Instance()->Animate(m_rightGroup,
                                         GroupChange(dx, dAlpha, animated ? SlideDuration : 0.0f), this);
}

void GameView::ShowGameControls(bool animated)
{
    // Play is locked until the slide ends and unchecked, since the level is not running when the
    // controls are brought in.
    m_buttonPlay.SetInteraction(false);
    m_buttonPlay.SetChecked(false);
    m_resultVemo.SetAlpha(0.0f);
    // The animator takes amounts, not targets, so a second slide on top of this one would carry
    // the group past its place.
    if (m_showControlsAnimation != 0)
    {
        return;
    }
    // The opposite slide is cancelled before the distance is measured. If it stopped with the
    // sidebar at 980 and the shown x is 924, the group moves by -56.
    ViewAnimation::Cancel(m_hideControlsAnimation);
    m_showControlsAnimation =
        AnimateRightGroup(m_rightShown.x - m_sidebarRight.GetPosition().x, 0.0f, animated);
}

void GameView::HideGameControls(bool animated)
{
    m_buttonPlay.SetInteraction(false);
    m_buttonPlay.SetChecked(false);
    if (m_hideControlsAnimation != 0)
    {
        return;
    }
    // As in ShowGameControls, the way back is measured from where the cancelled slide left the
    // sidebar.
    ViewAnimation::Cancel(m_showControlsAnimation);
    m_hideControlsAnimation =
        AnimateRightGroup(m_rightHome.x - m_sidebarRight.GetPosition().x, 0.0f, animated);
}

void GameView::EnableGameControls(bool animated)
{
    m_buttonPlay.SetInteraction(false);
    m_buttonPlay.SetChecked(false);
    if (m_enableControlsAnimation != 0)
    {
        return;
    }
    ViewAnimation::Cancel(m_disableControlsAnimation);
    // Enabling changes alpha and not position: from a dimmed 0.4 the group gains 0.6, and
    // DisableGameControls takes the same 0.6 off a full 1.0.
    m_enableControlsAnimation = AnimateRightGroup(0.0f, 1.0f - m_sidebarRight.GetAlpha(), animated);
}

void GameView::DisableGameControls(bool animated)
{
    m_buttonPlay.SetInteraction(false);
    m_buttonPlay.SetChecked(false);
    if (m_disableControlsAnimation != 0)
    {
        return;
    }
    ViewAnimation::Cancel(m_enableControlsAnimation);
    m_disableControlsAnimation =
        AnimateRightGroup(0.0f, DisabledControlsAlpha - m_sidebarRight.GetAlpha(), animated);
}

void GameView::ShowSimulationControls()
{
    // The check mark is display alone; starting and stopping is done by StartOrStopSimulation.
    m_buttonPlay.SetChecked(true);
}

void GameView::HideSimulationControls()
{
    m_buttonPlay.SetChecked(false);
}

// ---- Level information and the level-name banner

void GameView::UpdateLevelInfo()
{
    const zq::GameState* const state = GameServices::Get().getGameState();
    if (state)
    {
        m_labelLevelName.SetText(state->levelInfo.title);
        // A chapter level names a text ID; own and downloaded levels carry their author's own words,
        // which the lookup hands back as they stand.
        const lang::String description =
            zq::TextFieldUtils::CutAtCharacter(state->levelInfo.description, zq::LevelInfo::DescriptionBytes);
        m_labelLevelDescription.SetText(description, lang::String());
        // A level without a description shows its title alone.
        m_labelLevelDescription.SetVisible(description.length() > 0);
        // Levels outside the chapters have no chapter number to show.
        if (state->location.index < 0)
        {
            m_labelLevelNumber.SetVisible(false);
        }
        else
        {
            // Both numbers are stored from 0 and shown from 1, so index 0 with level 4 reads "1 -
            // 5".
            m_labelLevelNumber.SetNonLocalizedText(
                lang::Format("{0} - {1}", state->location.index + 1, state->locationState.currentLevel + 1)
                    .format());
            m_labelLevelNumber.SetVisible(true);
            // The new text can have another width, so the label is anchored again to stay in
            // place.
            m_labelLevelNumber.UpdateViewAnchors(true, false);
        }
    }
    m_buttonSolutions.SetVisible(false);
    m_buttonSolutions.SetInteraction(false);
}

void GameView::ShowLevelName(bool animated)
{
    const GameMode::Enum mode = GetController() ? GetController()->getMode() : GameMode::Chapter;
    // Other modes, such as solution replays, get no banner. Without a controller the level is
    // treated as a chapter level.
    if (mode != GameMode::Chapter && mode != GameMode::SharedLevel)
    {
        return;
    }
    // The label is made visible before the fade, since HideLevelName leaves it invisible as well
    // as transparent.
    m_labelLevelName.SetVisible(true);
    if (!animated)
    {
        m_labelLevelName.SetAlpha(1.0f);
        return;
    }
    m_levelNameFadeIn = Animator::Instance()->Animate(
        &m_labelLevelName, FadeTo(m_labelLevelName, 1.0f, 2, 0.0f, FadeDuration), this);
}

void GameView::HideLevelName(bool animated)
{
    if (!animated)
    {
        m_labelLevelName.SetVisible(false);
        m_labelLevelName.SetAlpha(0.0f);
        return;
    }
    // The delay before this fade is the time the player has to read the banner.
    m_levelNameFadeOut = Animator::Instance()->Animate(
        &m_labelLevelName, FadeTo(m_labelLevelName, 0.0f, 1, LevelNameStay, FadeDuration), this);
}

// ---- The level-complete start

void GameView::startLevelCompleted()
{
    // Without a controller the world's origin stands in for the place of completion.
    const zq::Vec2 at = GetController() ? GetController()->getLevelCompletePos() : zq::Vec2{0.0f, 0.0f};
    // From the present screen, so that a resize places it right too.
    const UIPoint centre = ScreenPointOf(at);
    m_circle.SetCenter(centre);
    m_circle.SetAlpha(1.0f);
    m_circle.SetScale(0.3f);
    // The growth starts again from the first segment, as the last run left the index at the count.
    m_levelCompleteAnim.index = 0;
    m_levelCompleteAnim.elapsed = 0.0f;
    m_resultVemo.SetCenter(centre);
    // The picture waits, transparent, at the same centre until Update has finished the disc's
    // growth.
    m_resultVemo.SetAlpha(0.0f);
    m_resultVemo.SetScale(ResultScale);
    m_levelCompleteStartRunning = true;
}

void GameView::HideLevelCompleteStartAnim()
{
    // With the picture transparent again, KeyDown no longer swallows the keys on its account.
    m_resultVemo.SetAlpha(0.0f);
    m_circle.SetAlpha(0.0f);
}

// ---- Pause menu

int GameView::SlideLeftGroup(float targetX, bool animated)
{
    // An immediate move returns 0 and reports no end, so a caller that does not animate has to set
    // the menu's state itself.
    if (!animated)
    {
        PlaceLeftGroup(targetX);
        return 0;
    }
    // The animator takes the distance: from a collapsed x of -80 to the open x of 0 it is 80. The
    // background's x stands for both views.
    return Animator::Instance()->Animate(
        m_leftGroup, GroupChange(targetX - m_sidebarBackground.GetPosition().x, 0.0f, SlideDuration), this);
}

void GameView::PlaceLeftGroup(float x)
{
    // Both views get the same x and keep their own y. SlideLeftGroup relies on the shared x,
    // because it measures one view and moves both.
    m_sidebarButtonArea.SetPosition({x, m_sidebarButtonArea.GetPosition().y});
    m_sidebarBackground.SetPosition({x, m_sidebarBackground.GetPosition().y});
}

void GameView::OpenPauseMenu(bool animated)
{
    const zq::GameState* const state = GameServices::Get().getGameState();
    // The audio button is checked when the sound is off.
    m_buttonAudio.SetChecked(state && !zq::SettingsUtils::AudioEnabled(*state));
    HideGameControls(animated);
    m_background.SetVisible(true);
    m_background.SetAlpha(0.0f);
    // While the menu is open the backdrop takes the touches that would otherwise reach the level.
    m_background.SetInteraction(true);
    // A sidebar dimmed by DisablePauseMenu is brought back to full strength, or the menu would
    // open with its pause button disabled.
    if (m_sidebarButtonArea.GetAlpha() < 1.0f)
    {
        m_sidebarButtonArea.SetAlpha(1.0f);
        m_buttonPause.SetState(Button::STATE_NORMAL);
    }
    if (animated)
    {
        if (m_openAnimation != 0)
        {
            return;
        }
        // A closing slide may be under way; it is cancelled first, so that the new distance is
        // measured from where it stopped.
        ViewAnimation::Cancel(m_closeAnimation);
        SetPauseMenuButtonsInteraction(false);
        // The backdrop's fade has no delegate: it lasts as long as the slide, whose end does the
        // remaining work.
        Animator::Instance()->Animate(&m_background,
                                      FadeTo(m_background, BackgroundAlpha, 0, 0.0f, SlideDuration), nullptr);
        m_openAnimation = SlideLeftGroup(m_openX, true);
        return;
    }
    // No end is reported on this path, so the place, the state, the backdrop and the news are
    // settled here. GameScene uses it when the application is paused.
    ViewAnimation::Cancel(m_openAnimation);
    ViewAnimation::Cancel(m_closeAnimation);
    PlaceLeftGroup(m_openX);
    m_pauseMenuState = PAUSE_MENU_OPEN;
    m_background.SetAlpha(BackgroundAlpha);
    LoadKeltoNews();
}

void GameView::ClosePauseMenu(bool animated)
{
    HideKeltoNews();
    m_background.SetVisible(true);
    m_background.SetAlpha(BackgroundAlpha);
    // The backdrop lets touches through from the start of the closing, while it is still fading.
    m_background.SetInteraction(false);
    if (animated)
    {
        if (m_closeAnimation != 0)
        {
            return;
        }
        ViewAnimation::Cancel(m_openAnimation);
        SetPauseMenuButtonsInteraction(false);
        Animator::Instance()->Animate(&m_background, FadeTo(m_background, 0.0f, 0, 0.0f, SlideDuration),
                                      nullptr);
        // The slide ends in AnimationFinished, which sets the closed state and brings the Play
        // control back.
        m_closeAnimation = SlideLeftGroup(m_collapsedX, true);
        return;
    }
    ViewAnimation::Cancel(m_openAnimation);
    ViewAnimation::Cancel(m_closeAnimation);
    PlaceLeftGroup(m_collapsedX);
    m_pauseMenuState = PAUSE_MENU_CLOSED;
}

// Brings the sidebar to its collapsed place, with the pause button in reach; it does not open the
// menu, which OpenPauseMenu does.
void GameView::ShowPauseMenu(bool animated)
{
    m_background.SetVisible(true);
    // A collapsed menu has no room for the news, so a page that may be up is hidden first.
    if (m_pauseMenuState == PAUSE_MENU_OPEN)
    {
        HideKeltoNews();
    }
    if (animated)
    {
        if (m_collapseAnimation != 0)
        {
            return;
        }
        ViewAnimation::Cancel(m_hideMenuAnimation);
        // The buttons stay locked until AnimationFinished has set the new state, so a press cannot
        // act on the old one.
        SetPauseMenuButtonsInteraction(false);
        m_collapseAnimation = SlideLeftGroup(m_collapsedX, true);
        return;
    }
    ViewAnimation::Cancel(m_collapseAnimation);
    ViewAnimation::Cancel(m_hideMenuAnimation);
    PlaceLeftGroup(m_collapsedX);
    m_pauseMenuState = PAUSE_MENU_COLLAPSED;
}

void GameView::HidePauseMenu(bool animated)
{
    m_background.SetVisible(true);
    m_background.SetAlpha(0.0f);
    if (animated)
    {
        if (m_hideMenuAnimation != 0)
        {
            return;
        }
        // A slide towards the collapsed place is cancelled, since the two would add up to neither
        // target.
        ViewAnimation::Cancel(m_collapseAnimation);
        SetPauseMenuButtonsInteraction(false);
        m_hideMenuAnimation = SlideLeftGroup(m_hiddenX, true);
        return;
    }
    ViewAnimation::Cancel(m_collapseAnimation);
    ViewAnimation::Cancel(m_hideMenuAnimation);
    PlaceLeftGroup(m_hiddenX);
    m_pauseMenuState = PAUSE_MENU_HIDDEN;
}

void GameView::EnablePauseMenu(bool animated)
{
    m_background.SetVisible(true);
    m_background.SetAlpha(0.0f);
    if (animated)
    {
        if (m_enableMenuAnimation != 0)
        {
            return;
        }
        ViewAnimation::Cancel(m_disableMenuAnimation);
        SetPauseMenuButtonsInteraction(false);
        // The fade is given as the missing amount, so a sidebar already at full alpha gains 0.
        m_enableMenuAnimation = Animator::Instance()->Animate(
            m_leftGroup, GroupChange(0.0f, 1.0f - m_sidebarButtonArea.GetAlpha(), SlideDuration), this);
        return;
    }
    m_sidebarButtonArea.SetAlpha(1.0f);
    // On the immediate path the button's look and the state are set here; the animated one leaves
    // them to AnimationFinished.
    m_buttonPause.SetState(Button::STATE_NORMAL);
    m_pauseMenuState = PAUSE_MENU_COLLAPSED;
}

void GameView::DisablePauseMenu(bool animated)
{
    m_background.SetVisible(true);
    m_background.SetAlpha(0.0f);
    if (animated)
    {
        if (m_disableMenuAnimation != 0)
        {
            return;
        }
        ViewAnimation::Cancel(m_enableMenuAnimation);
        SetPauseMenuButtonsInteraction(false);
        m_disableMenuAnimation = Animator::Instance()->Animate(
            m_leftGroup,
            GroupChange(0.0f, DisabledControlsAlpha - m_sidebarButtonArea.GetAlpha(), SlideDuration), this);
        return;
    }
    m_sidebarButtonArea.SetAlpha(DisabledMenuAlpha);
    m_buttonPause.SetState(Button::STATE_DISABLED);
    m_pauseMenuState = PAUSE_MENU_HIDDEN;
}

void GameView::ReturnFromSolutions(bool showNews)
{
    StopTutorial();
    // The menu may have closed in the meantime, and the news belongs to an open menu.
    if (showNews && m_pauseMenuState == PAUSE_MENU_OPEN)
    {
        ShowKeltoNews();
    }
}

// ---- News panel

lang::String GameView::NewsAddress()
{
    const pf::DeviceID device;
    return zq::AppConfig::ContentServer + lang::Format(NewsPattern, zq::DeviceParams::Platform, "full",
                                                       zq::Version::Get(), zq::GameParams::NativeScreenWidth,
                                                       zq::GameParams::NativeScreenHeight,
                                                       device.getDeviceIDHash(), StoreName)
                                              .format();
}

void GameView::CreateKeltoNews(float x, float y, float width, float height)
{
    const lang::ScopedLock lock(m_newsMutex);
    // Init can run again; the first web view is kept, with the page it may have loaded.
    if (m_webView)
    {
        return;
    }
    // The web view is placed in units of ScreenScale pixels: at a scale of 2, a width of 904
    // pixels becomes 452.
    const float scale = zq::DeviceParams::ScreenScale;
    try
    {
        m_webView = new pf::WebView(static_cast<int>(x / scale), static_cast<int>(y / scale),
                                    static_cast<int>(width / scale), static_cast<int>(height / scale));
        m_webView->setObserver(this);
    }
    catch (const lang::Exception&)
    {
        // Without a web view the menu simply shows no news.
        delete m_webView;
        // If the constructor threw, the pointer was still null and the delete did nothing; if
        // setObserver threw, the finished web view was freed.
        m_webView = nullptr;
    }
}

// The host's web view holds a lock of its own while it reports a page, and the report takes the news
// lock: a destroy or a load, which wait for the host's lock, are made without holding the news lock.
void GameView::DestroyKeltoNews()
{
    // The member is cleared before the delete, so code that runs during the delete finds no web
    // view to use.
    pf::WebView* const view = m_webView;
    m_webView = nullptr;
    delete view;
}

void GameView::LoadKeltoNews()
{
    if (!m_webView)
    {
        return;
    }
    bool pageValid = false;
    {
        // The flag is copied out and the lock released before the load below.
        const lang::ScopedLock lock(m_newsMutex);
        pageValid = m_newsPageValid;
    }
    // A page that proved valid is shown without another load; until then, each opening of the menu
    // asks the server again.
    if (!pageValid)
    {
        LoadKeltoNewsContent(NewsAddress());
    }
    else
    {
        ShowKeltoNews();
    }
}

void GameView::LoadKeltoNewsContent(lang::String url)
{
    if (m_webView)
    {
        m_webView->loadUrl(url);
    }
}

void GameView::ShowKeltoNews()
{
    const lang::ScopedLock lock(m_newsMutex);
    if (!m_webView)
    {
        return;
    }
    if (m_newsHideRequested)
    {
        m_newsHideRequested = false;
    }
    else if (!m_newsShown)
    {
        // The flag keeps show from being called again for a page that is already up.
        m_newsShown = true;
        m_webView->show();
    }
    m_newsShowRequested = false;
}

void GameView::HideKeltoNews()
{
    const lang::ScopedLock lock(m_newsMutex);
    if (!m_webView)
    {
        return;
    }
    if (!m_newsPageValid)
    {
        m_newsHideRequested = true;
    }
    m_newsShown = false;
    m_webView->hide();
}

bool GameView::IsNewsShown() const
{
    const lang::ScopedLock lock(m_newsMutex);
    return m_newsShown;
}

bool GameView::IsNewsPageValid() const
{
    // Read under the lock, because the web view's report writes this flag.
    const lang::ScopedLock lock(m_newsMutex);
    return m_newsPageValid;
}

// The menu's state is the render thread's: whether the page may show is decided by the next update.
void GameView::onUrlLoadCompleted(bool, const lang::String& text, pf::WebView*)
{
    const lang::ScopedLock lock(m_newsMutex);
    // The page counts as news if the reported text is the marker itself. An error page with
    // another title leaves the flag false, so the menu shows no news and its next opening tries
    // again.
    m_newsPageValid = text.length() == NewsMarkerLength && text == zq::AppConfig::NewsMarker;
    m_newsShowRequested = m_newsPageValid;
}

int GameView::onLinkClicked(const lang::String&, pf::WebView*)
{
    return 2;
}

void GameView::callLuaFunction(const lang::String&) {}

} // namespace UI

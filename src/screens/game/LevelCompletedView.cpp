/*
 * Runs the result sequence as a chain: Show starts the character's flight, Update advances it and,
 * once its segments are used up, reveals the panel; the star animations' callbacks then swap empty
 * stars for earned ones, and the last earned star brings out the buttons. The star count and the
 * chapter's details are read from the shared game state at each step, not kept in the view. Init
 * has to come first, since it builds the child views and records the panel's home position. Upload
 * reports travel apart from this chain, through one locked field that Update empties.
 */
#include "screens/game/LevelCompletedView.h"

#include "framework/App.h"
#include "lang/Format.h"
#include "lang/ScopedLock.h"
#include "play/GameScreenController.h"
#include "play/GameServices.h"
#include "play/resources/SoundSystemUtils.h"
#include "screens/ScreenWidgets.h"
#include "screens/ViewAnimation.h"
#include "screens/game/GameScene.h"
#include "screens/game/LevelLoadingScene.h"
#include "screens/game/LevelView.h"
#include "screens/levels/LevelSelectionScene.h"
#include "screens/menus/ChapterCompletion.h"
#include "screens/menus/ChapterSelectionScene.h"
#include "sharing/SharingManager.h"
#include "shell/AnalyticsUtils.h"
#include "ui/resources/ResourceProxy.h"
#include "ui/scenes/AnimationParameters.h"
#include "ui/scenes/Animator.h"
#include "ui/scenes/Event.h"
#include "ui/scenes/SceneManager.h"
#include "world/GameState.h"
#include "world/GameStateUtils.h"
#include "world/progress/GameProgressUtils.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/LocationStateUtils.h"

#include <algorithm>

namespace UI
{

namespace
{

// The character rests small on the level-complete point, then grows into the panel.
const float FlightScale = 0.46f;
// The segments meet at FlightScale, so the scale does not jump between them. Their number is
// repeated as the count 2 wherever m_flight is set up and must change with this table.
const zq::GameScreenTransitionsUtils::ValueAnim::Segment FlightSegments[] = {{1.0f, FlightScale, FlightScale},
                                                                             {0.3f, FlightScale, 1.0f}};

// Stars and buttons start at 1.2 times their size and shrink to 1.
const float StampScale = 1.2f;
const float StampSeconds = 0.1f;
const float StarDelayStep = 0.4f;
const float StarVolume = 0.5f;
const char* const StarNames[] = {"One", "Two", "Three"};
const char* const EmptyStarNames[] = {"OneEmpty", "TwoEmpty", "ThreeEmpty"};

// May be null; callers test the result before using it.
zq::GameState* State()
{
    return GameServices::Get().getGameState();
}

// From the view's present values to the scale, linear, run once.
AnimationParameters ZoomTo(const View& view, float scale, float delay)
{
    AnimationParameters parameters = ViewAnimation::From(view, StampSeconds);
    parameters.scale = scale;
    parameters.delay = delay;
    return parameters;
}

Containers::DataDictionary* PanelSettings(const char* path)
{
    // An empty path selects the panel's own settings, any other path an entry beneath them. The
    // first character is read at once, so the path must not be null.
    const lang::String full = path[0] ? lang::Format("LevelCompletedView/PanelResult/{0}", path).format()
                                      : lang::String("LevelCompletedView/PanelResult");
    return ResourceProxy::Instance()->GetSettings("GameScene", full);
}

void Build(View& view, const char* name, const char* path)
{
    ScreenWidgets::Configure(view, name, PanelSettings(path));
}

} // namespace

// The animation ids start at 0, which both animation callbacks take to mean no animation.
LevelCompletedView::LevelCompletedView()
    : m_controller(nullptr), m_levelImproved(false), m_shareDisabled(true), m_starAnimations{0, 0, 0},
      m_flightRunning(false), m_flight{FlightSegments, 0, 0.0f, 2}, m_uploadOutcome(UploadNone)
{
}

LevelCompletedView::~LevelCompletedView()
{
    // The sharing manager is given this view as a delegate, so the view must leave its lists
    // before it is destroyed.
    LeaveSharing();
}

lang::String LevelCompletedView::GetName() const
{
    return "LevelCompletedView";
}

// ---- Set-up

void LevelCompletedView::Init(const UIRect& frame)
{
    View::Init(frame);
    Build(m_panelResult, "PanelResult", "");
    Build(m_panelBackground, "PanelBackground", "PanelBackground");
    Build(m_imageResultVemo2, "ImageResultVemo2", "ResultVemo");

    // The background follows the character's picture, the panel keeps its proportion to the background.
    const float backgroundWidth = 0.9f * m_imageResultVemo2.GetImageSize().width;
    // Both sizes are read before either view is resized, because the ratio needs the configured
    // widths. With a background of 200, a panel of 220 and a picture of 300, the ratio is 1.1, the
    // background becomes 270 wide and the panel 297.
    const UISize background = m_panelBackground.GetSize();
    const UISize panel = m_panelResult.GetSize();
    // A background without width would divide by zero; the ratio 1 then gives the panel the
    // background's new width.
    const float ratio = background.width > 0.0f ? panel.width / background.width : 1.0f;
    m_panelBackground.SetSize({backgroundWidth, background.height});
    m_panelResult.SetSize({backgroundWidth * ratio, panel.height});
    if (m_imageResultVemo2.GetPivot().x == 0.0f && m_imageResultVemo2.GetPivot().y == 0.0f)
    {
        m_panelResult.SetPivot(GetCenter());
    }
    Build(m_imageBackgroundBottom, "ImageBackgroundBottom", "ImageBackgroundBottom");
    m_imageBackgroundBottom.SetSize({backgroundWidth, m_imageBackgroundBottom.GetSize().height});
    m_panelBackground.AddSubview(m_imageBackgroundBottom);
    m_panelBackground.AddSubview(m_imageResultVemo2);

    m_flightRunning = false;
    // This second copy of the picture is the one that flies. It uses the same settings as the
    // panel's copy, so the two match at the hand-over, and it is a child of this view, not of the
    // panel, so it can be seen while the panel's alpha is 0.
    Build(m_imageResultVemo, "ImageResultVemo", "ResultVemo");
    // Scaling about the centre keeps the centre still, which lets Update treat growth and movement
    // separately.
    m_imageResultVemo.SetPivot(m_imageResultVemo.GetCenter());
    m_imageResultVemo.SetScale(FlightScale);
    m_imageResultVemo.SetAlpha(0.0f);
    m_imageResultVemo.SetViewAnchor(UIAnchor(), UIAnchor(), "", "");
    m_imageResultVemo.SetInteraction(false);
    AddSubview(m_imageResultVemo);
    m_flight = {FlightSegments, 0, 0.0f, 2};

    struct Named
    {
        Button& button;
        const char* name;
    };
    for (const Named& b : {Named{m_buttonMenu, "ButtonMenu"}, Named{m_buttonMenuWoC, "ButtonMenuWoC"},
                           Named{m_buttonRetry, "ButtonRetry"}, Named{m_buttonRetryWoC, "ButtonRetryWoC"},
                           Named{m_buttonForward, "ButtonForward"}, Named{m_buttonShare, "ButtonShare"}})
    {
        // The name serves both as the button's name and as its settings path, so the two must stay
        // the same.
        Build(b.button, b.name, b.name);
        b.button.SetDelegate(this);
    }
    m_buttonShare.SetVisible(false);
    Build(m_labelShare, "LabelShare", "LabelShare");
    Build(m_labelSharingSolution, "LabelSharingSolution", "LabelSharingSolution");
    Build(m_labelSharingSolutionCompleted, "LabelSharingSolutionCompleted", "LabelSharingSolutionCompleted");
    for (LabelView* label : {&m_labelShare, &m_labelSharingSolution, &m_labelSharingSolutionCompleted})
    {
        label->SetVisible(false);
    }
    for (int k = 0; k < 3; ++k)
    {
        Build(m_emptyStars[k], EmptyStarNames[k],
              lang::Format("Stars/{0}", EmptyStarNames[k]).format().c_str());
        Build(m_stars[k], StarNames[k], lang::Format("Stars/{0}", StarNames[k]).format().c_str());
    }
    Build(m_imageBestResult, "ImageBestResult", "ImageBestResult");

    for (View* child : std::initializer_list<View*>{
             &m_panelBackground, &m_buttonMenu, &m_buttonMenuWoC, &m_buttonRetry, &m_buttonRetryWoC,
             &m_buttonForward, &m_buttonShare, &m_labelShare, &m_labelSharingSolution,
             &m_labelSharingSolutionCompleted, &m_emptyStars[0], &m_emptyStars[1], &m_emptyStars[2],
             &m_stars[0], &m_stars[2], &m_stars[1], &m_imageBestResult})
    {
        m_panelResult.AddSubview(*child);
    }
    AddSubview(m_panelResult);
    UpdateViewAnchors(true, true);
    // Taken after the anchors are updated, so that it holds the laid-out position; HideButtons
    // puts the panel back here.
    m_panelHome = m_panelResult.GetPosition();
}

// ---- The sequence

void LevelCompletedView::Show(bool)
{
    SetVisible(true);
    SetInteraction(true);
    HideBestResult();
    // Besides clearing the buttons of an earlier run, this returns the panel to its home position,
    // which must happen before the flight's target is worked out from the panel's picture.
    HideButtons();
    for (View* view :
         std::initializer_list<View*>{&m_panelBackground, &m_imageBackgroundBottom, &m_panelResult})
    {
        view->SetAlpha(0.0f);
    }
    GameScreenController* const controller = GameServices::Get().getGameScreenController();
    // Without a controller the flight starts from the world's origin.
    const zq::Vec2 at = controller ? controller->getLevelCompletePos() : zq::Vec2{0.0f, 0.0f};
    // From the present screen, as the in-game view places the level-complete picture.
    m_flightStartCentre = LevelView::ScreenPointOf(at);
    m_imageResultVemo.SetScale(FlightScale);
    m_imageResultVemo.SetAlpha(1.0f);
    m_imageResultVemo.SetCenter(m_flightStartCentre);
    // The picture is placed by its centre but moved by its position, so the position is read back
    // once scale and centre are set.
    m_flightStartPosition = m_imageResultVemo.GetPosition();
    // The flight ends on the panel's own picture of the character, which then takes over.
    const UIPoint target = ConvertPointFromView(m_imageResultVemo2.GetCenter(), m_imageResultVemo2);
    // The offset is measured between centres yet applied to the position, which works because the
    // pivot is the centre. From (100, 300) to (240, 200) it is (140, -100).
    m_flightOffset = {target.x - m_flightStartCentre.x, target.y - m_flightStartCentre.y};
    m_flightRunning = true;
    // An earlier run leaves the animation at its end, so index and elapsed time are rewound;
    // without this the panel would appear at once.
    m_flight.index = 0;
    m_flight.elapsed = 0.0f;
}

void LevelCompletedView::Update(float dt)
{
    View::Update(dt);
    // A hidden view does not advance its flight.
    if (IsVisible() && m_flightRunning)
    {
        // The update that ends the last segment still moves the picture; the next one finds the
        // index at the count and hands over to the panel.
        if (m_flight.index < m_flight.count)
        {
            const float scale = zq::GameScreenTransitionsUtils::ValueAnimator(dt, m_flight);
            // Turns the scale into the travelled part of the way: 0.46 gives 0, 0.73 gives 0.5 and
            // 1 gives 1. While the scale rests at FlightScale the picture therefore stays at its
            // start.
            const float share = (scale - FlightScale) / (1.0f - FlightScale);
            m_imageResultVemo.SetScale(scale);
            m_imageResultVemo.SetPosition({m_flightStartPosition.x + share * m_flightOffset.x,
                                           m_flightStartPosition.y + share * m_flightOffset.y});
        }
        else
        {
            // Clearing the flag makes ShowPanels run once for each flight, and lets KeyDown go on
            // to test the menu button.
            m_flightRunning = false;
            m_imageResultVemo.SetAlpha(0.0f);
            ShowPanels();
        }
    }
    // Outside the visibility test, so a report is also taken up while the view is hidden.
    ApplyUploadOutcome();
}

void LevelCompletedView::ShowPanels()
{
    for (View* view :
         std::initializer_list<View*>{&m_panelBackground, &m_imageBackgroundBottom, &m_panelResult})
    {
        view->SetAlpha(1.0f);
    }
    m_labelSharingSolution.SetVisible(false);
    m_labelSharingSolutionCompleted.SetVisible(false);
    ShowStars(GoalStars());
    zq::GameState* const state = State();
    // Levels outside a chapter have no next level to offer and no chapter progress to unlock, so
    // the work ends here.
    if (!IsChapter())
    {
        m_buttonForward.SetVisible(false);
        return;
    }
    // SetLevelImproved must have been called before the flight ends. A replay that improved
    // nothing cannot have newly completed the chapter, so the unlocks are skipped.
    if (!m_levelImproved || !state)
    {
        return;
    }
    if (zq::LocationStateUtils::GetCompletedLevelsCount(state->location, state->locationState) ==
        state->location.levelCount)
    {
        zq::GameProgressUtils::CheckForNewLocationUnlocks(state->progress);
        // Completing the levels is enough to reach this point; whether the chapter's full star
        // count is held as well is passed on separately, for UnlockItems to tell the two cases
        // apart.
        const bool allStars = zq::LocationStateUtils::GetStarCount(state->location, state->locationState) ==
                              zq::LocationInfoUtils::GetMaxStarCount(state->location);
        zq::GameProgressUtils::UnlockItems(state->progress, state->settings.activeProfile,
                                           state->location.index, allStars);
    }
}

void LevelCompletedView::ShowStars(int stars)
{
    m_imageBestResult.SetVisible(false);
    for (int k = 0; k < 3; ++k)
    {
        m_emptyStars[k].SetVisible(true);
        m_stars[k].SetVisible(false);
    }
    // AnimationFinished releases the buttons only for exactly one, two or three stars. With none
    // there is no animation to wait for, so they come out now; a count above three also shows them
    // now, while the loop below stamps three stars.
    if (stars <= 0 || stars > 3)
    {
        ShowButtons();
    }
    for (int k = 0; k < std::min(stars, 3); ++k)
    {
        ImageView& star = m_stars[k];
        star.SetScale(StampScale);
        // The parameters take the star's resting position before it is shifted below, so the
        // animation brings it back there as it shrinks.
        const AnimationParameters parameters = ZoomTo(star, 1.0f, StarDelayStep * static_cast<float>(k + 1));
        const UIRect real = star.GetRealFrame();
        const UISize size = star.GetSize();
        const UIPoint at = star.GetPosition();
        // Shifts the star by half its growth so that the enlarged picture stays centred: 100 wide
        // at scale 1.2 is 120 wide, so it moves 10 to the left.
        star.SetPosition(
            {at.x - (real.width - size.width) / 2.0f, at.y - (real.height - size.height) / 2.0f});
        // The id is kept so that the callbacks can tell which star they concern. The star stays
        // hidden until AnimationStarted, after its delay.
        m_starAnimations[k] = Animator::Instance()->Animate(&star, parameters, this);
    }
}

void LevelCompletedView::AnimationStarted(int id)
{
    for (int k = 0; k < 3; ++k)
    {
        // Ids never assigned are still 0, so an id of 0 must not match them.
        if (id != 0 && id == m_starAnimations[k])
        {
            m_emptyStars[k].SetVisible(false);
            m_stars[k].SetVisible(true);
            // Without a scene or an audio system the star still appears, only silently.
            if (zq::AudioSystem* const audio =
                    GetParentScene() ? GetParentScene()->GetAudioSystem() : nullptr)
            {
                // The star's index is added to the first sound's id, so the three star sounds must
                // keep consecutive ids in this order.
                zq::SoundSystemUtils::Play(zq::AudioId::ResultScreenStar1 + k, StarVolume,
                                           zq::Vec2{0.0f, 0.0f}, *audio);
            }
        }
    }
}

void LevelCompletedView::AnimationFinished(int id)
{
    if (id == 0)
    {
        return;
    }
    const int stars = GoalStars();
    // The buttons wait for the last earned star: with two stars, the end of the first does nothing
    // and the end of the second brings them out.
    if ((id == m_starAnimations[0] && stars == 1) || (id == m_starAnimations[1] && stars == 2))
    {
        ShowButtons();
    }
    else if (id == m_starAnimations[2])
    {
        // ShowStars starts the third star's animation only for three stars or more, which is what
        // ties the badge to a full result.
        if (m_levelImproved)
        {
            ShowBestResult();
        }
        if (stars == 3)
        {
            ShowButtons();
        }
    }
}

void LevelCompletedView::ZoomIn(Button& button)
{
    button.SetVisible(true);
    button.SetScale(StampScale);
    // No delegate is passed, so the end of a button's zoom does not reach AnimationFinished.
    Animator::Instance()->Animate(&button, ZoomTo(button, 1.0f, 0.0f), nullptr);
}

void LevelCompletedView::ShowButtons()
{
    if (!IsChapter())
    {
        ZoomIn(m_buttonMenuWoC);
        ZoomIn(m_buttonRetryWoC);
        return;
    }
    ZoomIn(m_buttonMenu);
    ZoomIn(m_buttonRetry);
    bool forward = false;
    if (const zq::GameState* const state = State())
    {
        const zq::LocationInfo& location = state->location;
        const int next = location.index + 1;
        // The range test comes first, so the last chapter does not index past the end of the
        // locations.
        const bool nextChapterOpen =
            next < zq::LocationInfoUtils::ChapterCount && state->progress.locations[next].unlocked;
        // Forward is open if the next level can be played, if the chapter is complete, or if this
        // is the chapter's last level and the next chapter is already unlocked. In a chapter of 20
        // levels the last case needs currentLevel 19.
        forward = zq::LocationStateUtils::CanPlayNextLevel(location, state->locationState) ||
                  zq::LocationStateUtils::GetCompletedLevelsCount(location, state->locationState) ==
                      location.levelCount ||
                  (nextChapterOpen && state->locationState.currentLevel == location.levelCount - 1);
    }
    // When there is nowhere to go the button is still shown, but disabled.
    m_buttonForward.SetState(forward ? Button::STATE_NORMAL : Button::STATE_DISABLED);
    ZoomIn(m_buttonForward);
}

void LevelCompletedView::HideButtons()
{
    HideSolutions();
    for (View* button :
         std::initializer_list<View*>{&m_buttonMenu, &m_buttonMenuWoC, &m_buttonForward, &m_buttonRetry,
                                      &m_buttonRetryWoC, &m_buttonShare, &m_labelShare})
    {
        button->SetVisible(false);
    }
    m_panelResult.SetPosition(m_panelHome);
}

void LevelCompletedView::HideStars()
{
    // The empty stars are left as they are; ShowStars resets both sets before the next run.
    for (ImageView& star : m_stars)
    {
        star.SetVisible(false);
    }
}

void LevelCompletedView::ShowBestResult()
{
    m_imageBestResult.SetVisible(true);
}

void LevelCompletedView::HideBestResult()
{
    m_imageBestResult.SetVisible(false);
}

void LevelCompletedView::HideSolutions()
{
    m_buttonShare.SetVisible(false);
    m_labelShare.SetVisible(false);
}

void LevelCompletedView::Hide(bool)
{
    LeaveSharing();
    // This also halts a flight under way, since Update moves it only while the view is visible;
    // Show starts it afresh.
    SetVisible(false);
    m_labelSharingSolution.SetVisible(false);
    m_labelSharingSolutionCompleted.SetVisible(false);
    HideButtons();
    HideBestResult();
    HideStars();
}

void LevelCompletedView::ReturnFromSolutions(bool)
{
    SetInteraction(true);
}

// ---- Input

void LevelCompletedView::ButtonPressed(int viewId)
{
    zq::GameState* const state = State();
    if (!state)
    {
        return;
    }
    const lang::String levelId = zq::GameStateUtils::CurrentLevelID(*state);
    SceneManager& manager = *SceneManager::Instance();
    // Null if the parent is of another type; retry and next then skip the game call but still hide
    // the results.
    GameScene* const scene = dynamic_cast<GameScene*>(GetParentScene());
    if (viewId == m_buttonMenu.GetID())
    {
        zq::AnalyticsUtils::LogEvent("Menu from Result Screen", "LevelID", levelId);
        // A true result means the chapter's completion has taken over, so the scene is not popped
        // here.
        if (!showChapterComplete())
        {
            manager.PopScene();
        }
    }
    else if (viewId == m_buttonMenuWoC.GetID())
    {
        manager.PopScene();
    }
    else if (viewId == m_buttonRetry.GetID() || viewId == m_buttonRetryWoC.GetID())
    {
        // Both retry buttons share this path and differ only in the event's name.
        zq::AnalyticsUtils::Parameters parameters;
        parameters.put("LevelID", levelId);
        parameters.put("Stars", lang::Format("{0}", GoalStars()).format());
        zq::AnalyticsUtils::LogEvent(
            viewId == m_buttonRetry.GetID() ? "Continue Chapter Level" : "Continue WoC Level", parameters);
        if (scene)
        {
            scene->ReplayLevel();
        }
        Hide(true);
    }
    else if (viewId == m_buttonForward.GetID())
    {
        zq::AnalyticsUtils::Parameters parameters;
        parameters.put("LevelID", levelId);
        parameters.put("Customer_ID", "androidmarket");
        zq::AnalyticsUtils::LogEvent("Next Chapter Level", parameters);
        if (showChapterComplete())
        {
            return;
        }
        // After the chapter's last level the way leads to the chapter selection, through the
        // loading scene that swaps the art; otherwise the game scene goes straight on.
        if (state->locationState.currentLevel == state->location.levelCount - 1)
        {
            manager.RemoveScene("LevelSelectionScene");
            if (auto* const levels =
                    dynamic_cast<LevelSelectionScene*>(manager.GetScene("LevelSelectionScene")))
            {
                levels->SetReturningFromGame(false);
            }
            auto* const loading = dynamic_cast<LevelLoadingScene*>(manager.GetScene("LevelLoadingScene"));
            // Only an idle loading scene is used, so that a load already requested is not
            // overwritten.
            if (loading && loading->GetLoadingLocation() == LevelLoadingScene::LoadingNone)
            {
                manager.PushScene("LevelLoadingScene");
                // The loading scene reads this request in its ActivationComplete, so it must be
                // set before that call. This kind of load uses neither index nor path.
                loading->SetLoadingLocation(LevelLoadingScene::LoadingChapterSelection, -1, "");
            }
            if (auto* const chapters =
                    dynamic_cast<ChapterSelectionScene*>(manager.GetScene("ChapterSelectionScene")))
            {
                chapters->UpdateChapterPosition();
            }
        }
        else if (zq::LocationStateUtils::CanPlayNextLevel(state->location, state->locationState))
        {
            if (scene)
            {
                scene->PlayNextLevel();
            }
            Hide(true);
        }
    }
}

bool LevelCompletedView::KeyDown(const Event& event)
{
    // The menu button's visibility stands for the buttons being out, because ShowButtons is what
    // shows it.
    if (View::KeyDown(event) || m_flightRunning || !MenuButton().IsVisible())
    {
        return true;
    }
    if (event.keyCode == framework::App::KEY_BACK || event.keyCode == framework::App::ESCAPE)
    {
        // Takes the same path as a press on the button, including its analytics event and the
        // chapter's completion.
        ButtonPressed(MenuButton().GetID());
        return true;
    }
    return false;
}

// ---- Sharing

void LevelCompletedView::SolutionUploadBegins()
{
    const lang::ScopedLock held(m_uploadLock);
    // There is one field, not a queue: if completion follows before the next update, it replaces
    // this and the progress caption is never shown.
    m_uploadOutcome = UploadBegun;
}

void LevelCompletedView::SolutionUploadCompleted(const UploadOperation*)
{
    const lang::ScopedLock held(m_uploadLock);
    m_uploadOutcome = UploadCompleted;
}

void LevelCompletedView::SolutionUploadFailed(const UploadOperation*)
{
    const lang::ScopedLock held(m_uploadLock);
    m_uploadOutcome = UploadFailed;
}

void LevelCompletedView::ApplyUploadOutcome()
{
    UploadOutcome outcome = UploadNone;
    {
        // The outcome is taken and reset in one locked step, so no report is applied twice or lost
        // in between. The lock is released before the views and the sharing manager are touched,
        // so a reporting worker does not wait for them.
        const lang::ScopedLock held(m_uploadLock);
        outcome = m_uploadOutcome;
        m_uploadOutcome = UploadNone;
    }
    switch (outcome)
    {
    case UploadBegun:
        m_labelSharingSolution.SetVisible(true);
        break;
    case UploadCompleted:
        m_labelSharingSolution.SetVisible(false);
        // The report may arrive after the results were hidden, and the caption must not be
        // switched on then.
        m_labelSharingSolutionCompleted.SetVisible(IsVisible());
        SharingManager::Instance()->RemoveDelegate(this, SharingManager::DelegateUpload);
        m_shareDisabled = true;
        break;
    case UploadFailed:
        m_buttonShare.SetVisible(true);
        m_labelShare.SetVisible(true);
        m_labelSharingSolution.SetVisible(false);
        m_labelSharingSolutionCompleted.SetVisible(false);
        SharingManager::Instance()->RemoveDelegate(this, SharingManager::DelegateUpload);
        break;
    case UploadNone:
        break;
    }
}

void LevelCompletedView::LeaveSharing()
{
    // Runs on each Hide and again on destruction, so removal can be requested when the view is no
    // longer in a list.
    SharingManager::Instance()->RemoveDelegate(this, SharingManager::DelegateUpload);
    SharingManager::Instance()->RemoveDelegate(this, SharingManager::DelegateDownload);
}

// ---- Helpers

bool LevelCompletedView::IsChapter() const
{
    const zq::GameState* const state = GameServices::Get().getGameState();
    // Without a game state this is false, and the view falls back to the WoC buttons.
    return state && state->location.index >= 0;
}

int LevelCompletedView::GoalStars() const
{
    const zq::GameState* const state = GameServices::Get().getGameState();
    // No game state counts as no stars, which makes ShowStars bring out the buttons at once.
    return state ? state->goalState.starsCollected : 0;
}

Button& LevelCompletedView::MenuButton()
{
    // Picks from the same pair as ShowButtons, so KeyDown tests and presses the button that is
    // really on screen.
    return IsChapter() ? m_buttonMenu : m_buttonMenuWoC;
}

} // namespace UI

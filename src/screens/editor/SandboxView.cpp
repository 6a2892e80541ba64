/*
 * Runs the editor's display: it lays out the side panels, slides them in and out, and turns
 * presses into mode changes on the controller. Play switches between construction and a test run;
 * Ready leads from a tested construction to the puzzle step, and from there to sharing once the
 * toolbox holds a piece. Slides and fades are known by animator ids, where 0 means none, and
 * AnimationFinished closes each one. Leaving and the return from sharing can wait in pending
 * flags, which Update acts on in a later frame.
 */
#include "screens/editor/SandboxView.h"

#include "Containers/DataDictionary.h"
#include "framework/App.h"
#include "game/BitmapFont.h"
#include "play/GameMode.h"
#include "play/GameScreenController.h"
#include "play/GameServices.h"
#include "play/transitions/ToolboxPositions.h"
#include "screens/SceneViewUtils.h"
#include "screens/ViewAnimation.h"
#include "screens/editor/SandboxScene.h"
#include "shell/AnalyticsUtils.h"
#include "shell/GameParams.h"
#include "ui/resources/ResourceProxy.h"
#include "ui/scenes/AnimationParameters.h"
#include "ui/scenes/Animator.h"
#include "ui/scenes/Event.h"
#include "ui/scenes/SceneManager.h"
#include "world/GameState.h"
#include "world/LevelLayoutUtils.h"
#include "world/items/WorldStateUtils.h"
#include "world/progress/SerializationUtils.h"
#include "world/records/Toolbox.h"

#include <climits>
#include <cmath>

namespace UI
{

namespace
{

// Shared by both side panels and the background button, so that they move at one pace.
const float PanelSlideSeconds = 0.2f;
const int EaseIn = 1;
const int BackgroundCount = 4;
// The left panel frames Back with the design's margins at the button's own scale: 2 of its 96 pixels
// on either side, 12 above and 16 below.
const float LeftPanelWidthPerBack = 100.0f / 96.0f;
const float LeftPanelHeightPerBack = 124.0f / 96.0f;
const float BackTopMarginPerBack = 12.0f / 96.0f;
// Play and Ready keep the design's places in the right panel at the panel's own scale: Play 10 of its 260
// pixels below its top, Ready 26 above its bottom.
const float PlayTopInRightPanel = 10.0f / 260.0f;
const float ReadyBottomInRightPanel = 26.0f / 260.0f;
// The guidance line's middle lies this share of the floor band's height above the screen's bottom, a
// little above the band's middle.
const float InstructionsMiddleInFloor = 62.0f / 130.0f;
// The gap between the guidance line's end and the toolbox's button, in button widths.
const float InstructionsGapPerButton = 0.1f;
// Room a frame keeps beyond its text so that rounding never breaks the line.
const float InstructionsSlack = 2.0f;

// The pointer is not tested, so the services must already hold a game state when a press or a
// return from sharing is handled.
zq::GameState& State()
{
    return *GameServices::Get().getGameState();
}

// dx and dy are distances from where the views stand, not targets. The braces zero every parameter
// that is not set here.
AnimationParameters Offset(float dx, float dy, float duration)
{
    AnimationParameters offset{};
    offset.x = dx;
    offset.y = dy;
    offset.curve = EaseIn;
    offset.duration = duration;
    offset.repeat = 1;
    return offset;
}

void SetToggle(ToggleButton& button, Button::ButtonState state, bool checked)
{
    button.SetState(state);
    button.SetChecked(checked);
}

} // namespace

// The ids start at 0, which AnimationFinished ignores, and the left panel counts as hidden,
// matching the layout that Init makes.
SandboxView::SandboxView()
    : m_leftPanelWidth(0.0f), m_sidebarLeftPosition{0.0f, 0.0f}, m_backPosition{0.0f, 0.0f},
      m_rightPanelOnScreen{0.0f, 0.0f}, m_rightPanelOffScreen{0.0f, 0.0f}, m_leftPanelHidden(true),
      m_entranceAnimation(0), m_exitAnimation(0), m_leftShowAnimation(0), m_leftHideAnimation(0),
      m_backgroundShowAnimation(0), m_backgroundHideAnimation(0), m_rightShowAnimation(0),
      m_rightHideAnimation(0), m_toolboxCount(0), m_pendingReturn(false), m_pendingBack(false)
{
}

void SandboxView::Init(const UIRect& frame)
{
    View::Init(frame);
    // The paths follow the nesting in the settings, where Back lies inside the left panel, but the
    // widgets all become direct children of this view. A panel therefore does not carry its
    // buttons along, and each slide has to list them.
    const auto init = [](View& view, const char* name, const char* path)
    { SceneViewUtils::InitPart(view, name, "SandboxScene", path); };
    InitLetterBox("SandboxScene", "SandboxView");
    init(m_sidebarLeft, "SidebarLeft", "SandboxView/SidebarLeft");
    init(m_back, "ButtonBack", "SandboxView/SidebarLeft/ButtonBack");
    init(m_background, "ButtonBackground", "SandboxView/ButtonBackground");
    init(m_sidebarRight, "SidebarRight", "SandboxView/SidebarRight");
    init(m_play, "ButtonPlay", "SandboxView/SidebarRight/ButtonPlay");
    init(m_ready, "ButtonReady", "SandboxView/SidebarRight/ButtonReady");
    init(m_instructions, "LabelInstructions", "SandboxView/LabelInstructions");
    init(m_constructionBorderLeft, "ConstructionBorderLeft", "SandboxView/ConstructionBorderLeft");
    init(m_constructionBorderRight, "ConstructionBorderRight", "SandboxView/ConstructionBorderRight");
    // Play and Ready take their picture's size here, before PlaceRightPanelButtons centres them by
    // it.
    SceneViewUtils::SizeToggleToPicture(m_play, "SandboxScene", "SandboxView/SidebarRight/ButtonPlay");
    SceneViewUtils::SizeToggleToPicture(m_ready, "SandboxScene", "SandboxView/SidebarRight/ButtonReady");
    FrameBackButton();
    // All four report to ButtonPressed, which tells them apart by view id.
    for (Button* const button : std::initializer_list<Button*>{&m_back, &m_background, &m_play, &m_ready})
    {
        button->SetDelegate(this);
    }
    m_play.SetState(Button::STATE_NORMAL);
    m_ready.SetState(Button::STATE_DISABLED);
    m_instructions.SetVisible(false);
    // Without these settings the texts keep the values they had.
    if (const Containers::DataDictionary* const texts =
            ResourceProxy::Instance()->GetSettings("SandboxScene", "SandboxView/LabelInstructions"))
    {
        m_textWorkingContraption = texts->GetValueString("TextWorkingContraption");
        m_textCompleteDesign = texts->GetValueString("TextCompleteDesign");
        m_textThreeStars = texts->GetValueString("TextThreeStars");
        m_textPiecesToToolbox = texts->GetValueString("TextPiecesToToolbox");
        m_textAtleastOneItem = texts->GetValueString("TextAtleastOneItem");
    }

    // The construction borders only mark the world's edges: the panels lie over them and touches pass.
    m_constructionBorderLeft.SetInteraction(false);
    m_constructionBorderRight.SetInteraction(false);

    // A new initialisation of the scene configures the widgets again but adds none twice. The guidance
    // line comes before the level's overlays, so that the toolbox lies over it.
    if (GetSubviews().size() == 0)
    {
        AddLetterBox();
        for (View* const child : std::initializer_list<View*>{
                 &m_instructions, &m_levelOverlays, &m_constructionBorderLeft, &m_constructionBorderRight,
                 &m_sidebarLeft, &m_back, &m_background, &m_sidebarRight, &m_play, &m_ready})
        {
            AddSubview(*child);
        }
    }
    // The anchors come first, because the placing calls below read and correct the anchored
    // frames. The panel positions are recorded only after that, since later slides are measured
    // from them.
    UpdateViewAnchors(true, true);
    PlaceLetterBox();
    PlaceRightPanelButtons();
    PlaceConstructionBorders();
    PlaceInstructions();

    m_rightPanelOnScreen = m_sidebarRight.GetPosition();
    // With its left edge on the screen's right edge the panel is just out of sight; only x differs
    // from the place on screen.
    m_rightPanelOffScreen = {static_cast<float>(zq::GameParams::NativeScreenWidth), m_rightPanelOnScreen.y};
    // The left panel is laid out hidden; shown, it sits one panel width further right.
    m_leftPanelWidth = m_sidebarLeft.GetSize().width;
    m_sidebarLeftPosition = m_sidebarLeft.GetPosition();
    m_backPosition = m_back.GetPosition();
    m_leftPanelHidden = true;
}

// ---- Layout beyond the settings' anchors

void SandboxView::FrameBackButton()
{
    // Laid out hidden, left of the screen, in whole pixels.
    const UISize back = m_back.GetSize();
    // A Back of 192 by 192 gets a panel of 200 by 248. The panel then stands at x -200, and Back
    // at x 4 - 200 = -196 and y 24.
    m_sidebarLeft.SetSize({back.width * LeftPanelWidthPerBack, back.height * LeftPanelHeightPerBack});
    const UISize panel = m_sidebarLeft.GetSize();
    m_sidebarLeft.SetPosition({-panel.width, 0.0f});
    m_back.SetPosition({std::floor((panel.width - back.width) / 2.0f) - panel.width,
                        std::round(back.height * BackTopMarginPerBack)});
}

void SandboxView::PlaceRightPanelButtons()
{
    const UIRect panel = m_sidebarRight.GetFrame();
    const UISize play = m_play.GetSize();
    const UISize ready = m_ready.GetSize();
    // In a panel at y 100 and 520 high, Play's top lies at 100 + 20 = 120. A Ready 80 high gets y
    // 100 + 468 - 80 = 488, so its bottom is 52 above the panel's.
    m_play.SetPosition(
        {panel.x + (panel.width - play.width) / 2.0f, panel.y + panel.height * PlayTopInRightPanel});
    m_ready.SetPosition({panel.x + (panel.width - ready.width) / 2.0f,
                         panel.y + panel.height * (1.0f - ReadyBottomInRightPanel) - ready.height});
}

void SandboxView::PlaceConstructionBorders()
{
    // They mark the world's edges, which a letter-boxed screen moves in by its frame.
    const float frameWidth = zq::GameParams::PixelScale * zq::GameParams::LetterBoxFrameWidth;
    // The frame's width is added to the present positions, so this must run once after each
    // anchoring: with a frame of 10, a left border at 0 moves to 10, and a second run would take
    // it to 20.
    const UIPoint left = m_constructionBorderLeft.GetPosition();
    const UIPoint right = m_constructionBorderRight.GetPosition();
    m_constructionBorderLeft.SetPosition({left.x + frameWidth, left.y});
    m_constructionBorderRight.SetPosition({right.x - frameWidth, right.y});
}

void SandboxView::PlaceInstructions()
{
    // In the floor band below the level's working area, and on the screen where the band is thinner
    // than the line.
    const float screenWidth = static_cast<float>(zq::GameParams::NativeScreenWidth);
    const float screenHeight = static_cast<float>(zq::GameParams::NativeScreenHeight);
    const float band = screenHeight - ScreenPointOf({0.0f, 0.0f}).y;
    const float height = m_instructions.GetSize().height;
    const float top = screenHeight - band * InstructionsMiddleInFloor - height / 2.0f;

    // Centred on the screen, or as far left as it takes to end before the toolbox's button, but not past
    // the screen's left edge: only the open toolbox's tray reaches over it, and is drawn over it. A line
    // too long for that is drawn smaller, from the frame's top left corner.
    const LabelView& inner = m_instructions.GetInnerLabel();
    const game::BitmapFont* const font = ResourceProxy::Instance()->GetFont(inner.GetFontName());
    // The outline adds its offset on both sides of the text. With no font the width counts as 0,
    // which leaves the scale at 1.
    const float textWidth = font == nullptr
                                ? 0.0f
                                : static_cast<float>(font->getStringWidth(inner.GetText(), 0, INT_MAX) +
                                                     2 * m_instructions.GetOutlineOffsetX()) +
                                      InstructionsSlack;
    const float button = zq::ToolboxSpriteSizes::ButtonWidth;
    // The toolbox's x is the middle of its button, so half a width leads to the button's left edge
    // and the rest is the gap. With x 940 and a width of 100 the line may run to 880.
    const float end = zq::toolboxOnscreenX() - button * (0.5f + InstructionsGapPerButton);
    // A text 1000 wide with its end at 800 is drawn at 0.8. An end at or below 0 leaves the scale
    // alone, which avoids a zero or negative scale.
    const float scale = textWidth > end && end > 0.0f ? end / textWidth : 1.0f;
    const float centred = (screenWidth - textWidth) / 2.0f;
    // How far the centred text must move left to finish at the end, limited to the room on its
    // left and never negative. On a screen 1000 wide, a text of 600 would start at 200; to end at
    // 700 it must start at 100, so the shift is 100.
    const float shift = std::fmax(std::fmin(centred - (end - textWidth), centred), 0.0f);
    // The frame begins at 0 and the text is centred in it, so taking off twice the shift moves the
    // text by the shift: 1000 - 200 = 800, and 600 centred in 800 runs from 100 to 700. A scaled
    // line gets its full unscaled width instead.
    const float width = scale < 1.0f ? textWidth : screenWidth - 2.0f * shift;
    // A band too thin for the line would push it off the screen, so its top is held at the screen
    // height less its own. The middle is kept, so a smaller line shrinks around it.
    const float middle = std::fmin(top, screenHeight - height) + height / 2.0f;
    m_instructions.SetScale(scale);
    m_instructions.SetFrame({0.0f, middle - height * scale / 2.0f, width, height});
    // The line breaks depend on the frame's width, so they are worked out again after it changes.
    m_instructions.ReWrap();
}

// Without a controller the answer is no, and the callers then treat the level as under
// construction.
bool SandboxView::InPuzzleStep() const
{
    return GetController() != nullptr && GetController()->getMode() == GameMode::SandboxPuzzle;
}

// Asked of the controller's class and not of an instance, so it also works before a controller is
// set.
bool SandboxView::IsTested() const
{
    return GameScreenController::isShareAllowed();
}

// The text is set before placing, because PlaceInstructions measures it; the line is shown only
// once it has its place.
void SandboxView::ShowInstructions(const lang::String& textId)
{
    m_instructionsText = textId;
    m_instructions.SetText(textId, "");
    PlaceInstructions();
    m_instructions.SetVisible(true);
}

void SandboxView::HideInstructions()
{
    m_instructions.SetVisible(false);
}

// Passing this view as the delegate brings the returned id back to AnimationFinished, so callers
// must keep it to recognise the end.
int SandboxView::Slide(const lang::Array<View*>& views, float dx, float dy, float duration)
{
    return Animator::Instance()->Animate(views, Offset(dx, dy, duration), this);
}

// ---- Panels

void SandboxView::ShowLeftPanel(bool animated)
{
    if (!m_leftPanelHidden)
    {
        return;
    }
    if (animated)
    {
        lang::Array<View*> panel;
        panel.add(&m_sidebarLeft);
        panel.add(&m_back);
        // The panel still counts as hidden until AnimationFinished sees this id, so during the
        // slide KeyDown does not yet take the back key as a press of Back.
        m_leftShowAnimation = Slide(panel, m_leftPanelWidth, 0.0f, PanelSlideSeconds);
        return;
    }
    // The recorded positions are the hidden ones: with a panel 200 wide, the panel goes from -200
    // to 0 and Back from -196 to 4.
    m_sidebarLeft.SetPosition({m_sidebarLeftPosition.x + m_leftPanelWidth, m_sidebarLeftPosition.y});
    m_back.SetPosition({m_backPosition.x + m_leftPanelWidth, m_backPosition.y});
    m_leftPanelHidden = false;
}

void SandboxView::HideLeftPanel(bool animated)
{
    if (m_leftPanelHidden)
    {
        return;
    }
    if (animated)
    {
        lang::Array<View*> panel;
        panel.add(&m_sidebarLeft);
        panel.add(&m_back);
        // As with showing, the flag changes only when the slide has ended.
        m_leftHideAnimation = Slide(panel, -m_leftPanelWidth, 0.0f, PanelSlideSeconds);
        return;
    }
    m_sidebarLeft.SetPosition(m_sidebarLeftPosition);
    m_back.SetPosition(m_backPosition);
    m_leftPanelHidden = true;
}

// Sets the buttons for the current step before sliding them in: Play is off in the puzzle step,
// while Ready needs a piece in the toolbox there and a tested level otherwise.
void SandboxView::ShowGameControls(bool animated)
{
    // Without animation the right panel still goes through the animator, with a duration of 0, so
    // its id is handled in the same way.
    const float duration = animated ? PanelSlideSeconds : 0.0f;
    const bool puzzle = InPuzzleStep();
    m_play.SetState(puzzle ? Button::STATE_DISABLED : Button::STATE_NORMAL);
    if (puzzle)
    {
        if (m_toolboxCount < 1)
        {
            ShowInstructions(m_textPiecesToToolbox);
            m_ready.SetState(Button::STATE_DISABLED);
            m_ready.SetInteraction(true);
        }
        else
        {
            m_ready.SetState(Button::STATE_NORMAL);
        }
    }
    else
    {
        m_ready.SetState(IsTested() ? Button::STATE_NORMAL : Button::STATE_DISABLED);
    }
    // An id other than 0 means the panel is already on its way in, and a second slide would add
    // its distance to the first.
    if (m_rightShowAnimation == 0)
    {
        ViewAnimation::Cancel(m_rightHideAnimation);
        lang::Array<View*> panel;
        panel.add(&m_sidebarRight);
        panel.add(&m_play);
        panel.add(&m_ready);
        // Measured from where the panel is now, which may be partway out: with its place at 800
        // and a cancelled slide at 900, it moves by -100.
        m_rightShowAnimation =
            Slide(panel, m_rightPanelOnScreen.x - m_sidebarRight.GetPosition().x, 0.0f, duration);
    }
    if (m_backgroundShowAnimation == 0)
    {
        ViewAnimation::Cancel(m_backgroundHideAnimation);
    }
    // In the puzzle step the background button stays as PressReady left it, hidden.
    if (!puzzle)
    {
        m_background.SetVisible(true);
        m_background.SetInteraction(true);
    }
    m_play.SetInteraction(true);
    m_ready.SetInteraction(true);
    m_play.SetChecked(false);
    // A line already showing is kept, such as the puzzle step's prompt set above for an empty
    // toolbox.
    if (!m_instructions.IsVisible())
    {
        ShowInstructions(IsTested() ? m_textThreeStars : m_textCompleteDesign);
    }
}

void SandboxView::HideGameControls(bool animated)
{
    const float duration = animated ? PanelSlideSeconds : 0.0f;
    // The mirror of ShowGameControls: a running slide out is left alone, and a slide in is
    // cancelled and turned back from where it has got to.
    if (m_rightHideAnimation == 0)
    {
        ViewAnimation::Cancel(m_rightShowAnimation);
        lang::Array<View*> panel;
        panel.add(&m_sidebarRight);
        panel.add(&m_play);
        panel.add(&m_ready);
        m_rightHideAnimation =
            Slide(panel, m_rightPanelOffScreen.x - m_sidebarRight.GetPosition().x, 0.0f, duration);
    }
    if (!animated)
    {
        m_background.SetVisible(false);
    }
    else if (m_backgroundHideAnimation == 0)
    {
        ViewAnimation::Cancel(m_backgroundShowAnimation);
        const UIRect frame = m_background.GetFrame();
        lang::Array<View*> button;
        button.add(&m_background);
        // It ends with its top half its height above the top of the view.
        m_backgroundHideAnimation = Slide(button, 0.0f, -(frame.y + frame.height / 2.0f), PanelSlideSeconds);
    }
    // Touches are cut off at once, not at the slide's end, so that a moving button cannot be
    // pressed.
    m_background.SetInteraction(false);
    m_play.SetInteraction(false);
    m_ready.SetInteraction(false);
    m_play.SetChecked(false);
}

// Play stays in place and is checked, so that the next press on it means stop.
void SandboxView::ShowSimulationControls()
{
    HideLeftPanel(false);
    m_play.SetChecked(true);
    m_background.SetVisible(false);
    m_background.SetInteraction(false);
}

// The background button comes back only outside the puzzle step, where the background may still be
// changed.
void SandboxView::HideSimulationControls()
{
    ShowLeftPanel(false);
    m_play.SetChecked(false);
    if (!InPuzzleStep())
    {
        m_background.SetVisible(true);
        m_background.SetInteraction(true);
    }
}

// ---- Entrance and exit

void SandboxView::Show(bool)
{
    // The level is opened first, since the mode and the tested state read further down decide
    // which controls and text appear.
    if (GameScreenController* const game = GetController())
    {
        game->openOwnLevel();
        game->setRenderWorld(true);
    }
    // Hiding at once and then showing with a slide makes the entrance start from the panels'
    // hidden places.
    HideLeftPanel(false);
    ShowLeftPanel(true);
    HideGameControls(false);
    ShowGameControls(true);

    // The view starts fully transparent so that the fade covers the whole entrance.
    SetAlpha(0.0f);
    m_entranceAnimation = Fade(1.0f);

    // These two lines come after ShowGameControls because they replace its choices: Play is
    // enabled whatever the mode, and an untested level gets the entrance's own text instead of the
    // construction one.
    m_play.SetState(Button::STATE_NORMAL);
    ShowInstructions(IsTested() ? m_textThreeStars : m_textWorkingContraption);
    SceneManager::Instance()->RemoveScene("LevelLoadingScene");
}

void SandboxView::Hide(bool animated)
{
    HideLeftPanel(animated);
    HideGameControls(animated);
    // The fade runs even when the panels are hidden without animation, because the scene waits for
    // its end to become inactive.
    m_exitAnimation = Fade(0.0f);
    HideInstructions();
}

void SandboxView::AnimationFinished(int id)
{
    // Idle animations hold the id 0, so a report of 0 would otherwise match the first of them.
    if (id == 0)
    {
        return;
    }
    SandboxScene* const scene = dynamic_cast<SandboxScene*>(GetParentScene());
    // The entrance and exit ids are not reset to 0 as the others are: the scene compares the id it
    // is given with this view's getters, so they must still hold it.
    if (id == m_entranceAnimation)
    {
        if (scene != nullptr)
        {
            scene->AnimationFinished(id);
        }
    }
    else if (id == m_exitAnimation)
    {
        if (GetController() != nullptr)
        {
            // The world is drawn until the exit fade has ended and is switched off before the
            // scene completes its inactivation.
            GetController()->setRenderWorld(false);
        }
        if (scene != nullptr)
        {
            scene->AnimationFinished(id);
        }
    }
    else if (id == m_leftShowAnimation)
    {
        m_leftPanelHidden = false;
        m_leftShowAnimation = 0;
    }
    else if (id == m_leftHideAnimation)
    {
        m_leftPanelHidden = true;
        m_leftHideAnimation = 0;
    }
    else if (id == m_rightShowAnimation)
    {
        m_rightShowAnimation = 0;
    }
    else if (id == m_rightHideAnimation)
    {
        m_rightHideAnimation = 0;
    }
    else if (id == m_backgroundShowAnimation)
    {
        m_backgroundShowAnimation = 0;
    }
    else if (id == m_backgroundHideAnimation)
    {
        m_backgroundHideAnimation = 0;
    }
}

// ---- Presses

void SandboxView::ButtonPressed(int viewId)
{
    // Any press drops the selected object, -1 meaning none, and clears the guidance line; the
    // handlers below may then show a new one. Their use of the controller relies on the null test
    // that follows.
    State().touchState.selectedObject = -1;
    HideInstructions();
    if (GetController() == nullptr)
    {
        return;
    }
    if (viewId == m_back.GetID())
    {
        PressBack();
    }
    else if (viewId == m_background.GetID())
    {
        PressBackground();
    }
    else if (viewId == m_play.GetID())
    {
        PressPlay();
    }
    else if (viewId == m_ready.GetID())
    {
        PressReady();
    }
}

void SandboxView::PressBack()
{
    GameScreenController& game = *GetController();
    zq::GameState& state = State();
    if (InPuzzleStep())
    {
        // Back to construction as saved: the puzzle step's moves are undone and nothing is saved.
        const lang::String path =
            zq::SerializationUtils::AllocSandboxFilePath(state.location.levels[state.levelInfo.levelIndex]);
        zq::LevelLayoutUtils::LoadLevel(&state, path, state.levelInfo.levelIndex, false);
        // The mode changes after the level has been loaded; from here on InPuzzleStep is false and
        // Back means leaving.
        game.setMode(GameMode::SandboxEdit);
        SetToggle(m_play, Button::STATE_NORMAL, false);
        if (IsTested())
        {
            m_ready.SetState(Button::STATE_NORMAL);
        }
        ShowInstructions(m_textCompleteDesign);
        m_background.SetVisible(true);
        m_background.SetInteraction(true);
        return;
    }
    // The level is not saved while items are on their way in or out. The flag makes Update press
    // Back again in a later frame, and this repeats until the controller has finished.
    if (game.isAddingOrRemovingItems())
    {
        m_pendingBack = true;
        return;
    }
    // Fixing comes before saving, so the level is written with its objects marked fixed.
    zq::WorldStateUtils::MarkAllObjectsFixed(state.world);
    game.saveSandboxLevelAndThumb();
    // The solution is saved here only for a level that is not yet tested.
    if (!IsTested())
    {
        game.saveSandboxLevelSolution();
    }
    SceneManager::Instance()->PopScene();
}

void SandboxView::PressBackground()
{
    zq::LevelInfo& info = State().levelInfo;
    // The index runs through 0 to 3 and starts over: 3 + 1 = 4 gives 0.
    info.backgroundIndex = (info.backgroundIndex + 1) % BackgroundCount;
    GetController()->backgroundChanged(1);
    // Ready goes off with each change of background; ShowGameControls later sets it again from
    // IsTested.
    m_ready.SetState(Button::STATE_DISABLED);
}

void SandboxView::PressPlay()
{
    GameScreenController& game = *GetController();
    SceneManager& manager = *SceneManager::Instance();
    // Input stays off while mode and simulation change together. Both branches must reach the call
    // at the end that turns it on again, so do not return early between them.
    manager.SetUserInteractionEnabled(false);
    SetToggle(m_ready, Button::STATE_DISABLED, false);
    // The check mark has already flipped when the press arrives, so unchecked means stop. Stopping
    // goes in the opposite order to starting: first the simulation, then the mode.
    if (!m_play.IsChecked())
    {
        StartOrStopSimulation();
        game.setMode(GameMode::SandboxEdit);
        ShowInstructions(m_textCompleteDesign);
    }
    else
    {
        // The mode first, so that the controller keeps the construction to come back to.
        game.setMode(GameMode::SandboxTest);
        StartOrStopSimulation();
    }
    manager.SetUserInteractionEnabled(true);
}

void SandboxView::PressReady()
{
    GameScreenController& game = *GetController();
    zq::GameState& state = State();
    const GameMode::Enum mode = game.getMode();
    if (mode == GameMode::SandboxEdit)
    {
        // The level may have lost its tested state since Ready was enabled; the button is then
        // corrected and nothing else happens.
        if (!IsTested())
        {
            m_ready.SetState(Button::STATE_DISABLED);
            return;
        }
        zq::AnalyticsUtils::LogEvent("Move Forward in Own Level");
        m_play.SetState(Button::STATE_DISABLED);
        game.startPuzzleStep();
        m_background.SetVisible(false);
        m_background.SetInteraction(false);
        ShowInstructions(m_textPiecesToToolbox);
        // Counting from 0 lets Update notice the first piece as a change, from 0 to 1, and enable
        // Ready. Until then Ready is disabled but still takes touches.
        m_toolboxCount = 0;
        m_ready.SetState(Button::STATE_DISABLED);
        m_ready.SetInteraction(true);
    }
    else if (mode == GameMode::SandboxPuzzle)
    {
        // Items still held are let go first, so that they are not saved in the middle of a drag.
        if (game.isManipulationActive())
        {
            game.releaseHeldItems();
        }
        ShowSimulationControls();
        HideGameControls(false);
        HideLeftPanel(false);
        m_toolboxCount = 0;
        zq::WorldStateUtils::MarkAllObjectsFixed(state.world);
        zq::AnalyticsUtils::LogEvent("Start Sharing Own Level");
        if (Scene* const scene = GetParentScene())
        {
            scene->ShowView("LevelSharingView", true);
        }
        // Update holds this flag while the sharing form is visible and restores the puzzle step
        // once it has closed.
        m_pendingReturn = true;
        game.saveSandboxLevelAndThumb();
    }
    else
    {
        // In the remaining modes, such as a test run, Ready only saves.
        game.saveSandboxLevelAndThumb();
    }
}

// ---- Frames

void SandboxView::Draw(gr::Context* context, UIRect screenRect)
{
    GameScreenController* const game = GetController();
    m_levelOverlays.SetGame(game);
    if (game != nullptr)
    {
        // The controller holds back its overlays during this draw, so that the overlay child can
        // draw them at its own place among the subviews, above the guidance line. The flag is
        // cleared straight after, so it covers this draw alone.
        game->setOverlaysDeferred(true);
    }
    LevelView::Draw(context, screenRect);
    if (game != nullptr)
    {
        game->setOverlaysDeferred(false);
    }
}

void SandboxView::Update(float dt)
{
    LevelView::Update(dt);
    if (GetController() != nullptr && InPuzzleStep())
    {
        const int count = GetController()->getNumItemsInToolbox();
        // Ready is touched only when the count changes: from 0 to 1 enables it, from 1 to 0
        // disables it, and in between a state set elsewhere stands.
        if (count != m_toolboxCount)
        {
            m_toolboxCount = count;
            m_ready.SetState(count < 1 ? Button::STATE_DISABLED : Button::STATE_NORMAL);
            m_ready.SetInteraction(true);
        }
    }
    const SandboxScene* const scene = dynamic_cast<const SandboxScene*>(GetParentScene());
    // Without a sandbox scene there is no form to wait for, so the return goes ahead at once.
    if (m_pendingReturn && (scene == nullptr || !scene->IsSharing()))
    {
        // Cleared first, so that the controls are rebuilt once and not in every frame.
        m_pendingReturn = false;
        ShowInstructions(m_textPiecesToToolbox);
        HideLeftPanel(false);
        ShowLeftPanel(true);
        zq::WorldState& world = State().world;
        // The order matters: the first call frees all objects, stars included, and the second
        // fixes the stars again.
        zq::WorldStateUtils::MarkAllObjectsNotFixed(world);
        zq::WorldStateUtils::MarkAllStarsFixed(world);
        // This also hides the left panel, but the slide begun above has not ended and the panel
        // still counts as hidden, so that call returns and the slide goes on. ShowGameControls
        // then takes the check mark off Play again.
        ShowSimulationControls();
        HideGameControls(false);
        ShowGameControls(true);
    }
    if (m_pendingBack)
    {
        // Cleared before the press, because PressBack sets it again while items are still moving;
        // clearing it afterwards would lose that request.
        m_pendingBack = false;
        if (GetController() != nullptr)
        {
            // Going through ButtonPressed clears the selection and the guidance line as a tap on
            // Back would.
            ButtonPressed(m_back.GetID());
        }
    }
}

// ---- Touches and keys

void SandboxView::TouchesStarted(const Event& event)
{
    // A touch anywhere on the view dismisses the guidance line, before the level handles the
    // touch.
    HideInstructions();
    LevelView::TouchesStarted(event);
}

bool SandboxView::KeyDown(const Event& event)
{
    // The base class gets the key first, and what it has handled goes no further.
    if (View::KeyDown(event))
    {
        return true;
    }
    if (!event.IsBackKey())
    {
        return false;
    }
    if (!m_leftPanelHidden)
    {
        // Left to the next Update, so that the scene is not popped while the key is still being
        // handled.
        m_pendingBack = true;
    }
    else if (m_play.GetState() == Button::STATE_NORMAL && m_play.IsChecked())
    {
        // The back key during a test run stops it instead of leaving.
        m_play.SetChecked(false);
        // PressPlay expects the check mark to have flipped already, as a tap would do, so it is
        // taken off before the press is made.
        ButtonPressed(m_play.GetID());
    }
    // The back key counts as handled even when neither case applied, for instance while the left
    // panel is still sliding in.
    return true;
}

} // namespace UI

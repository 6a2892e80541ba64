/*
 * Connects the view system to the controller of a running level. Update stores the frame's time
 * and Draw spends it on the level's frame before the widgets are drawn, while touches that reach
 * this view are queued for the controller. The controller comes from SetGame and is null until
 * then. The borders need their three steps in order: made, added, placed.
 */
#include "screens/game/LevelView.h"

#include "lang/Format.h"
#include "play/GameScreenController.h"
#include "play/input/TouchUtils.h"
#include "screens/SceneViewUtils.h"
#include "screens/ViewAnimation.h"
#include "shell/GameParams.h"
#include "ui/scenes/AnimationParameters.h"
#include "ui/scenes/Animator.h"
#include "world/base/Field.h"

namespace UI
{

namespace
{

// The controller's code of its play button.
const int StartStopButton = 5;
const float FadeSeconds = 0.3f;
const int Smoothstep = 4;

} // namespace

LevelView::LevelView() : m_controller(nullptr), m_frameTime(0.0f), m_letterBoxed(false) {}

// ---- The frame

void LevelView::Update(float dt)
{
    View::Update(dt);
    // Draw is given no time of its own, so it relies on this value; a second draw without an
    // update between them would use the same time again.
    m_frameTime = dt;
}

void LevelView::Draw(gr::Context* context, UIRect screenRect)
{
    // This comes before the widgets, which would otherwise be covered by the world.
    SceneViewUtils::DrawLevelFrame(m_controller, m_frameTime);
    View::Draw(context, screenRect);
}

UIPoint LevelView::ScreenPointOf(const zq::Vec2& metres)
{
    // The renderer's units: the field's pixels at 1024 x 768, beside the frame and above the floor band,
    // over a viewport that starts LetterBoxViewportYOffset units above the screen's bottom.
    const float unitsPerPixel = zq::GameParams::WorldScaleWithFloor;
    // Metres become field pixels first, then the frame's width moves them right; the division by
    // the scale comes last because both offsets are in the renderer's units.
    const float x = metres.x / zq::Field::MetresPerPixel + zq::GameParams::LetterBoxFrameWidth;
    const float y = metres.y / zq::Field::MetresPerPixel + zq::GameParams::FloorHeightInPixels -
                    zq::GameParams::LetterBoxViewportYOffset;
    // The renderer counts y up from the bottom and the screen counts it down from the top, hence
    // the subtraction. A field height of 0 ends up (FloorHeightInPixels -
    // LetterBoxViewportYOffset) / WorldScaleWithFloor above the bottom edge.
    return {x / unitsPerPixel, static_cast<float>(zq::GameParams::NativeScreenHeight) - y / unitsPerPixel};
}

void LevelView::StartOrStopSimulation()
{
    if (m_controller != nullptr)
    {
        m_controller->handleButtonRelease(StartStopButton);
    }
}

int LevelView::Fade(float alpha)
{
    // Everything but the alpha stays as it is.
    AnimationParameters fade = ViewAnimation::From(*this, FadeSeconds);
    fade.alpha = alpha;
    fade.curve = Smoothstep;
    // The id returned lets a derived view recognise the end of its own fade in AnimationFinished.
    return Animator::Instance()->Animate(this, fade, this);
}

// ---- Touches: what no widget takes goes to the level

void LevelView::TouchesStarted(const Event& event)
{
    SceneViewUtils::QueueLevelTouches(m_controller, event, zq::TouchUtils::QueueTouchesBegan);
}

void LevelView::TouchesMovedInside(const Event& event)
{
    SceneViewUtils::QueueLevelTouches(m_controller, event, zq::TouchUtils::QueueTouchesMoved);
}

void LevelView::TouchesMovedOutside(const Event& event)
{
    // A drag that leaves the view goes on moving in the level.
    TouchesMovedInside(event);
}

void LevelView::TouchesFinishedInside(const Event& event)
{
    SceneViewUtils::QueueLevelTouches(m_controller, event, zq::TouchUtils::QueueTouchesEnded);
}

void LevelView::TouchesFinishedOutside(const Event& event)
{
    // A finger lifted outside must still end its touch in the level, which was told of its start.
    TouchesFinishedInside(event);
}

void LevelView::TouchesCancel(const Event& event)
{
    SceneViewUtils::QueueLevelTouches(m_controller, event, zq::TouchUtils::QueueTouchesCancel);
}

// ---- The letter-box borders

void LevelView::InitLetterBox(const char* settingsFile, const char* viewEntry)
{
    // Kept in a member so that adding and placing follow the same answer as making the borders.
    m_letterBoxed = zq::GameParams::LetterBox;
    if (!m_letterBoxed)
    {
        return;
    }
    SceneViewUtils::InitPart(m_borderLeft, "BorderLeft", settingsFile,
                             lang::Format("{0}/BorderLeft", viewEntry).format().c_str());
    SceneViewUtils::InitPart(m_borderRight, "BorderRight", settingsFile,
                             lang::Format("{0}/BorderRight", viewEntry).format().c_str());
}

void LevelView::AddLetterBox()
{
    if (m_letterBoxed)
    {
        AddSubview(m_borderLeft);
        AddSubview(m_borderRight);
    }
}

void LevelView::PlaceLetterBox()
{
    if (m_letterBoxed)
    {
        LetterBoxView::PlaceBesideFrame(m_borderLeft, m_borderRight);
    }
}

} // namespace UI

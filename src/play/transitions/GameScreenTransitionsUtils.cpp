/*
 * Starts, advances and resets the eased values of the level screen. The starting methods only set
 * up an interpolator, and Update, called with the frame's time, moves them all on. Apart from the
 * toolbox's height and open state, results stay in GameScreenTransitions for others to read.
 * ValueAnimator is independent of these and keeps its progress in the ValueAnim passed to it.
 */
#include "play/transitions/GameScreenTransitionsUtils.h"

#include "play/transitions/ToolboxPositions.h"
#include "world/base/math/GameMath.h"

#include <cmath>

namespace zq
{

namespace
{

const float ToolboxSlideTime = 0.6f;
const float RetractTime = 0.3f;
const float StopwatchHidden = 180.0f;
const float StopwatchTime = 0.2f;
const float ToolbarButtonHidden = 130.0f;
const float ToolbarButtonTime = 0.6f;
const float ZoomOutTime = 0.6f;
const float BackgroundWidth = 1024.0f;
const float BackgroundTime = 0.5f;
const float MarkerFadeTime = 1.0f;

} // namespace

// Writes current values only, so an easing already under way is not stopped. The toolbar button
// begins hidden and the stopwatch shown.
void GameScreenTransitionsUtils::Reset(GameScreenTransitions& t)
{
    t.cameraZoom.current = 1.0f;
    t.markerAngle = 0.0f;
    t.toolbarButton.current = ToolbarButtonHidden;
    t.stopwatch.current = 0.0f;
    t.spare.current = 0.0f;
    t.fixedItemMarker.current = 0.0f;
}

void GameScreenTransitionsUtils::DisplayToolbox(GameScreenTransitions& t, Toolbox& toolbox)
{
    toolbox.positionY = toolboxY();
    // Starts from the toolbox's actual position, so a toolbox caught midway does not jump.
    t.toolboxX.Start(toolbox.positionX, toolboxOnscreenX(), ToolboxSlideTime);
}

void GameScreenTransitionsUtils::RetractToolbox(GameScreenTransitions& t, Toolbox& toolbox)
{
    toolbox.openState = 0;
    t.toolboxEject.Start(toolbox.getEjectLength(), 0.0f, RetractTime);
    // Both easings start here, but Update holds this one until the tray has closed, so the whole
    // retraction takes about 0.3 + 0.3 seconds.
    t.toolboxX.Start(toolbox.positionX, toolboxOffscreenX(), RetractTime);
}

void GameScreenTransitionsUtils::FullyExtendToolbox(GameScreenTransitions& t)
{
    t.toolboxX.Start(t.toolboxX.current, 0.0f, ToolboxSlideTime);
}

void GameScreenTransitionsUtils::DisplayStopwatch(GameScreenTransitions& t)
{
    // Runs from a fixed end, unlike the toolbar button, which continues from its current offset.
    t.stopwatch.Start(StopwatchHidden, 0.0f, StopwatchTime);
}

void GameScreenTransitionsUtils::RetractStopwatch(GameScreenTransitions& t)
{
    t.stopwatch.Start(0.0f, StopwatchHidden, StopwatchTime);
}

void GameScreenTransitionsUtils::DisplayToolbarButton(GameScreenTransitions& t)
{
    t.toolbarButton.Start(t.toolbarButton.current, 0.0f, ToolbarButtonTime);
}

void GameScreenTransitionsUtils::RetractToolbarButton(GameScreenTransitions& t)
{
    t.toolbarButton.Start(t.toolbarButton.current, ToolbarButtonHidden, ToolbarButtonTime);
}

void GameScreenTransitionsUtils::ZoomCameraOut(GameScreenTransitions& t, float zoom)
{
    t.cameraZoom.Start(zoom, 1.0f, ZoomOutTime);
}

void GameScreenTransitionsUtils::SlideBackground(GameScreenTransitions& t, int steps)
{
    // With steps = 2 the offset runs from -2048 to 0; a negative number starts on the other side.
    t.background.Start(-BackgroundWidth * static_cast<float>(steps), 0.0f, BackgroundTime);
}

void GameScreenTransitionsUtils::Update(float dt, GameScreenTransitions& t, TouchMode::Enum mode)
{
    t.toolboxEject.Update(dt);
    // The eject easing is updated first, so the slide can begin in the very frame in which the
    // tray finishes closing.
    if (t.toolboxEject.running == 0)
    {
        t.toolboxX.Update(dt);
    }
    t.spare.Update(dt);
    t.toolbarButton.Update(dt);
    t.fixedItemMarker.Update(dt);
    t.stopwatch.Update(dt);
    t.background.Update(dt);
    t.cameraZoom.Update(dt);

    CubicInterpolator& marker = t.fixedItemMarker;
    if (marker.running == 0 && marker.current >= 1.0f && mode != TouchMode::HoldingFixedItem)
    {
        marker.Start(marker.current, 0.0f, MarkerFadeTime);
    }
    // Idle now means faded out, or shown in full while the player still holds the item, which keeps it.
    const bool fadedOut = marker.running == 0 && marker.current < 1.0f;
    if (fadedOut || (marker.running != 0 && marker.elapsed <= 0.0f && marker.current <= 0.8f))
    {
        t.markerItem = 0;
    }
}

float GameScreenTransitionsUtils::ValueAnimator(float dt, ValueAnim& anim)
{
    if (anim.count <= 0)
    {
        return 0.0f;
    }
    if (anim.index < anim.count)
    {
        anim.elapsed += dt;
        // Time beyond the segment's end is discarded: 0.3 seconds into a 0.2 second segment starts
        // the next one at 0, not at 0.1.
        if (anim.elapsed > anim.segments[anim.index].duration)
        {
            anim.elapsed = 0.0f;
            ++anim.index;
        }
    }
    if (anim.index >= anim.count)
    {
        // A finished animation keeps returning its last target, however often it is called.
        anim.index = anim.count;
        return anim.segments[anim.count - 1].to;
    }
    const ValueAnim::Segment& segment = anim.segments[anim.index];
    const float u = anim.elapsed / segment.duration;
    // Squaring the sine gives a slow start and a slow end. A third of the way, sin(30 degrees)
    // squared is 0.25, so a segment from 0 to 10 yields 2.5.
    const float s = std::sin(u * Pi / 2.0f);
    return segment.from + (segment.to - segment.from) * s * s;
}

} // namespace zq

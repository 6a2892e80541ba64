#pragma once

#include "play/transitions/GameScreenTransitions.h"
#include "world/records/Toolbox.h"
#include "world/records/TouchMode.h"

#include <cstdint>

namespace zq
{

// Starts and advances the level screen's transitions, and plays multi-segment value animations.
class GameScreenTransitionsUtils
{
public:
    // A value eased through segments one after another, each with sin^2.
    struct ValueAnim
    {
        struct Segment
        {
            float duration;
            float from;
            float to;
        };

        const Segment* segments;
        int32_t index;
        // Seconds into the current segment.
        float elapsed;
        // At least one.
        int32_t count;
    };

    static void Reset(GameScreenTransitions& t);
    static void DisplayToolbox(GameScreenTransitions& t, Toolbox& toolbox);
    // The tray closes first, then the button slides away.
    static void RetractToolbox(GameScreenTransitions& t, Toolbox& toolbox);
    static void FullyExtendToolbox(GameScreenTransitions& t);
    static void DisplayStopwatch(GameScreenTransitions& t);
    static void RetractStopwatch(GameScreenTransitions& t);
    static void DisplayToolbarButton(GameScreenTransitions& t);
    static void RetractToolbarButton(GameScreenTransitions& t);
    static void ZoomCameraOut(GameScreenTransitions& t, float zoom);
    // From the given number of screen widths to the left.
    static void SlideBackground(GameScreenTransitions& t, int steps);
    // Once per frame; the marker fades out once the player no longer holds its fixed item.
    static void Update(float dt, GameScreenTransitions& t, TouchMode::Enum mode);
    // The animation's value after dt more seconds. A dt past the segment's end starts the next
    // segment at its beginning, so one call skips at most one segment.
    static float ValueAnimator(float dt, ValueAnim& anim);
};

} // namespace zq

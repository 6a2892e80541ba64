#pragma once

#include "play/input/Button.h"
#include "world/base/math/Rect.h"
#include "world/base/math/Vec2.h"

#include <cstdint>

namespace zq
{

// What the frame driver hands the world renderer each frame: where to draw, the scales, and the
// marks of the item the player handles.
struct GameRenderState
{
    // Virtual screen units: top is the first y edge.
    Rect viewport;
    float pixelToMeters;
    // Pixels while a new background slides in.
    float backgroundSlide;
    // A copy of the toolbox's y position.
    float toolboxField;
    float toolboxAnimationValue;
    bool drawToolbox;
    // Metres below the world origin to the screen's bottom.
    float floorOffset;
    // 0 no marks, 1 set-up ring, 2 simulation ring, 3 spotlight mark.
    int32_t selectionKind;
    // -1 none.
    int32_t selectedObject;
    Vec2 selectionPosition;
    // Radians.
    float selectionPhase;
    float manipulationScale;
    bool ghostPlacement;
    // 0 no tint of fixed items, up to 1.
    float spotlightValue;
    float spotlightAngle;
    bool editor;
    int32_t buttonCount;
    const Button* buttons;

    // Nothing selected, no buttons.
    GameRenderState();
};

} // namespace zq

#pragma once

#include "world/base/Handle.h"
#include "world/records/CubicInterpolator.h"

namespace zq
{

// The eased furniture of the level screen: the toolbox sliding in and out, the stopwatch and the
// toolbar button sliding away during the simulation, the camera zooming back out, the background
// sliding to a new backdrop and the marker over a fixed item the player tries to move.
struct GameScreenTransitions
{
    // The toolbox's horizontal position.
    CubicInterpolator toolboxX;
    // The tray's eject length while the toolbox is retracted.
    CubicInterpolator toolboxEject;
    // Nothing starts it.
    CubicInterpolator spare;
    // 0 hidden to 1 shown.
    CubicInterpolator fixedItemMarker;
    // Offset in pixels: 0 shown, 180 hidden.
    CubicInterpolator stopwatch;
    // Offset in pixels: 0 shown, 130 hidden.
    CubicInterpolator toolbarButton;
    // The zoom while it returns to 1.
    CubicInterpolator cameraZoom;
    // The fixed item the marker belongs to; 0 none.
    Handle markerItem;
    // Radians, chosen when the marker is shown.
    float markerAngle;
    // Horizontal offset in pixels.
    CubicInterpolator background;

    // Idle, no marker item, at the reset values.
    GameScreenTransitions();
};

} // namespace zq

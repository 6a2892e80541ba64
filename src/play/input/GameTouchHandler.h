#pragma once

#include "play/input/Button.h"
#include "play/input/Touches.h"
#include "world/GameState.h"
#include "world/base/ActionQueue.h"
#include "world/base/math/Vec2.h"
#include "world/items/IntersectionQueries.h"
#include "world/records/Toolbox.h"

namespace zq
{

// The player's hands on a level being set up or edited: once a frame it drains the touch queue and
// decides whether a finger picks, drags, turns or flips an item, takes one out of the toolbox,
// scrolls the toolbox, or pans and zooms the camera. It never changes the world: it writes targets
// into the touch state and queues actions for the controller.
class GameTouchHandler
{
public:
    // Finds the item under a world point.
    using PickFunction = bool (*)(IntersectionQueries::Result& result, const Vec2& worldPoint,
                                  const GameState& state);

    // buttons are the controller's eleven game buttons. Nothing is processed while the touches are
    // reserved, as they are while a user interface button owns one; the queue is emptied all the same.
    static void Process(Touches& touches, GameState& state, Toolbox& toolbox, Button* buttons,
                        ActionQueue& queue, PickFunction pick, bool touchesReserved);
};

} // namespace zq

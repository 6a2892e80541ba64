#pragma once

#include "play/input/Button.h"
#include "play/input/Touches.h"
#include "world/GameState.h"
#include "world/base/ActionQueue.h"
#include "world/items/ItemType.h"
#include "world/records/Toolbox.h"

#include <memory>
#include <vector>

namespace zq
{

// A level being set up, as the level screen edits it: a game state whose world is built in set-up
// physics on a 1024 x 768 phone screen, where a pixel of the level is a pixel of the screen and world
// y = 0 lies 130 pixels above the screen's bottom. Its toolbox has the sizes of a real one.
class SetUpWorld
{
public:
    SetUpWorld();
    ~SetUpWorld();

    // An item with its set-up bodies; fixed items may be tapped but not moved.
    PhysicsObject& Add(ItemType::Enum type, const Vec2& position, bool fixed = false);
    GameItem& ItemOf(const PhysicsObject& object);
    PhysicsObject& Object(int index);
    // A zero-length step, as the controller's frame takes one, so that contacts are current.
    void Settle();

    // A phone screen of the size, with the toolbox sprite sizes of a real one.
    static void SetScreenAndToolboxSizes(int width, int height);
    // Native screen pixels with y upwards, and back.
    static Vec2 PixelOf(const Vec2& world);
    // A touch as the screens hand it on at a world point (y downwards, as the toolkit gives it).
    static TouchInput EventAt(int id, const Vec2& world, double time = 0.0, int tapCount = 1);
    static TouchInput EventAtPixel(int id, const Vec2& pixel, double time = 0.0, int tapCount = 1);

    // The set-up handler over the queued touches, with the pick of a chapter level; the touches are
    // reserved while touchesReserved is set.
    void Process();
    // The queued action types in order, and how many of one type there are.
    std::vector<int> Types() const;
    int Count(int type) const;
    const Action* Last(int type) const;
    void ClearActions() { queue.count = 0; }

    std::unique_ptr<GameState> state;
    ActionQueue queue;
    Touches touches;
    Button buttons[Button::ControllerButtonCount];
    Toolbox& toolbox;
    bool touchesReserved;
};

} // namespace zq

#pragma once

#include "lang/Array.h"
#include "lang/Hashtable.h"
#include "lang/Stack.h"
#include "world/GameState.h"
#include "world/base/math/Vec2.h"
#include "world/items/WorldState.h"
#include "world/records/TutorialHandState.h"
#include "world/records/TutorialState.h"

namespace zq
{

// The drop positions of each item type, the last pushed used first. The stacks belong to the caller.
typedef lang::Hashtable<int, lang::Stack<Vec2>*> TutorialTargets;

// Whether the current level has a tutorial now: the first location's level 0, or one of its levels with
// items in the toolbox.
bool tutorial_should_run(const GameState& game);
// Native screen pixels, y upwards from the bottom, to world metres, with the camera at rest.
Vec2 screenToWorld(const Vec2& p);
// The world position of a toolbox slot's centre.
Vec2 toolboxIdxToWorld(int slot, const WorldState& world);

// The scripts; the caller owns the steps.
// Point at a target and tap it.
lang::Array<TutorialHandState*> click_position_tutorial(Vec2 start, Vec2 target, GameState& game);
// Carry every toolbox item to its type's next target; consumes the stacks. A type without targets left
// goes to the origin.
lang::Array<TutorialHandState*> fetch_all_items_tutorial(Vec2 start, TutorialTargets targets,
                                                         GameState& game);
// Carry the first toolbox item to a position and turn it by the sweep in radians.
lang::Array<TutorialHandState*> fetch_item_rotate_tutorial(Vec2 start, const Vec2& position, float sweep,
                                                           GameState& game);

// The first location's seven tutorial levels.
TutorialState tutorial_chap0_level0(GameState& game);
TutorialState tutorial_chap0_level1(GameState& game);
TutorialState tutorial_chap0_level2(GameState& game);
TutorialState tutorial_chap0_level3(GameState& game);
TutorialState tutorial_chap0_level4(GameState& game);
TutorialState tutorial_chap0_level5(GameState& game);
TutorialState tutorial_chap0_level6(GameState& game);

} // namespace zq

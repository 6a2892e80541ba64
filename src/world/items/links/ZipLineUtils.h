#pragma once

#include "world/base/HandleManager.h"
#include "world/base/math/Vec2.h"
#include "world/items/links/ZipLine.h"
#include "world/physics/PhysicsMode.h"
#include "world/physics/PhysicsObject.h"
#include "world/physics/PhysicsObjectCollection.h"

class b2World;

namespace zq
{

// The zip line: a taut line between two anchors with a trolley that slides along it; ropes tie to the
// trolley's hook, so what hangs from them rides down the line.
class ZipLineUtils
{
public:
    // Bodies: anchor A, anchor B, the trolley, and in set-up mode the line.
    static void CreatePhysics(ZipLine& zipLine, PhysicsObject& object, b2World& world,
                              PhysicsMode::Enum mode);
    // One drag step: body 0 moves the whole line (snapping the trolley's hook), any other body moves
    // anchor B.
    static void UpdatePos(ZipLine& zipLine, PhysicsObject& object, int bodyIndex, const Vec2& pos,
                          PhysicsObjectCollection& collection);
    static void ManipulationEnded(ZipLine& zipLine, PhysicsObject& object, const HandleManager& handles,
                                  PhysicsObjectCollection& collection);
};

} // namespace zq

#pragma once

#include <box2d/b2_math.h>

class b2Body;
class b2Joint;
class b2World;

namespace zq
{

// The hinges of the seesaw, the trapdoor and its lever: a revolute joint turning only within its
// limits, whose motor at speed 0 gives it a little friction; the two bodies never collide.
class HingeUtils
{
public:
    static b2Joint* CreateHinge(b2World& world, b2Body& bodyA, b2Body& bodyB, const b2Vec2& anchor,
                                float lowerAngle, float upperAngle, float friction);
};

} // namespace zq

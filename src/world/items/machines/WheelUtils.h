#pragma once

#include "world/items/bodies/ItemBodyUtils.h"
#include "world/physics/PhysicsObject.h"

class b2Body;
class b2Joint;
class b2World;

namespace zq
{

// The sprung wheels that the truck and the skateboard stand on.
class WheelUtils
{
public:
    struct Wheel
    {
        float radius;
        ItemBodyUtils::Material material;
        float angularDamping;
        // Hz and ratio of the suspension along the chassis' down axis.
        float frequency;
        float dampingRatio;
        // 0 for a wheel that rolls freely.
        float maxMotorTorque;
        bool collideConnected;
    };

    // A wheel body at a place in the chassis' frame, turned with the object, on a sprung wheel joint;
    // null, with nothing created, when the object has all its bodies.
    static b2Joint* AddWheel(PhysicsObject& object, b2World& world, b2Body& chassis,
                             const b2Vec2& localPosition, const Wheel& wheel, const b2Filter& filter,
                             int tag);
};

} // namespace zq

/*
 * Gives attachment points and physics objects their neutral starting values: no partner, no joint,
 * no bodies and no mirroring.
 */
#include "world/physics/PhysicsObject.h"

namespace zq
{

AttachmentPoint::AttachmentPoint()
    : localPos{0.0f, 0.0f}, direction{1.0f, 0.0f}, kind(KindHook), acceptMask(0xFF), bodyIndex(-1),
      freeOrientation(0), state(StateFree), partnerObject(-1), partnerPoint(-1), joint(nullptr)
{
}

// FlagValid stays clear, so a default object does not read as valid. The mirror factors start at 1
// because local positions are multiplied by them.
PhysicsObject::PhysicsObject()
    : type(0), index(-1), handle(0), flags(FlagMoving | FlagReturnsToToolbox),
      stateFlags(0), position{0.0f, 0.0f}, angle(0.0f), mirrorX(1.0f), mirrorY(1.0f), size(1.0f),
      attachmentCount(0), partCount(1), permissions{PermissionSelectable | PermissionRotatable,
                                                    PermissionSelectable | PermissionRotatable,
                                                    PermissionSelectable | PermissionRotatable},
      bodyCount(0), bodies{}
{
}

} // namespace zq

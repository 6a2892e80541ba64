/*
 * Disables contacts between the parts of one scissors item while the player edits, and changes no
 * other contact.
 */
#include "world/WorldContactListenerSetUp.h"

#include "world/GameState.h"
#include "world/items/ItemType.h"
#include "world/items/bodies/PhysicsObjectUtils.h"

#include <box2d/b2_contact.h>

namespace zq
{

WorldContactListenerSetUp::WorldContactListenerSetUp(const WorldState& worldState, const GoalState&,
                                                     const Goal&, ActionQueue& actionQueue)
    : world(&worldState), queue(&actionQueue)
{
}

WorldContactListenerSetUp::WorldContactListenerSetUp(const GameState& state, ActionQueue& actionQueue)
    : WorldContactListenerSetUp(state.world, state.goalState, state.levelInfo.goal, actionQueue)
{
}

void WorldContactListenerSetUp::PreSolve(b2Contact* contact, const b2Manifold*)
{
    const PhysicsObject* a = PhysicsObjectUtils::GetPhysicsObject(contact->GetFixtureA()->GetBody());
    const PhysicsObject* b = PhysicsObjectUtils::GetPhysicsObject(contact->GetFixtureB()->GetBody());
    // Comparing the pointers limits this to one item's own bodies, so two separate scissors still
    // collide. Box2D enables the contact again at each update, so it has to be disabled in every
    // step.
    if (a != nullptr && a == b && a->type == ItemType::Scissors)
    {
        contact->SetEnabled(false);
    }
}

} // namespace zq

#pragma once

#include "world/base/ActionQueue.h"
#include "world/base/Handle.h"
#include "world/base/HandleManager.h"
#include "world/items/WorldState.h"
#include "world/items/machines/RadioController.h"
#include "world/items/machines/SignalWave.h"
#include "world/physics/PhysicsMode.h"
#include "world/physics/PhysicsObject.h"
#include "world/physics/PhysicsObjectCollection.h"

class b2World;

namespace zq
{

// The remote of a truck or a helicopter: while something holds its button down, the linked item runs.
// It also animates the signal waves it sends.
class RadioControllerUtils
{
public:
    static constexpr int MaxWaves = 3;
    // Metres a second that the signal waves travel.
    static constexpr float WaveSpeed = 0.12f;

    static void CreatePhysics(RadioController& controller, PhysicsObject& object, b2World& world,
                              PhysicsMode::Enum mode);
    // Per simulation step, before the physics step: presses and releases of the button.
    static void Update(float dt, RadioController* first, int count, PhysicsObjectCollection& collection,
                       const HandleManager& handles, ActionQueue& queue);
    // Per frame: the sent signal waves.
    static void UpdateAnimation(float dt, RadioController* first, int count);

    // Turns the remote that an item carries as one of its bodies into a controller item of its own,
    // linked to the carrier, and removes that body. Returns the new controller's handle, 0 when the world
    // has no room for it (the carried remote then stays).
    static Handle DetachCarriedRemote(PhysicsObject& carrier, int remoteBody, WorldState& world);
    // Waves older than a second are gone.
    static void DropOldWaves(SignalWave* waves, int32_t& count);
    // A new wave every third of a second while there is room for one.
    static bool MaySendWave(const SignalWave* waves, int32_t count);
};

} // namespace zq

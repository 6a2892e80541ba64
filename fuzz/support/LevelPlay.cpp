/*
 * Loads the staged level into a fresh game state, runs it once for a frame's time and ends the
 * process if a valid physics object has a pose that is not finite. The item templates are loaded
 * separately by prepare(), which throws when that fails.
 */
#include "support/LevelPlay.h"

#include "support/DataDirectory.h"
#include "support/require.h"
#include "world/GamePhysicsUtils.h"
#include "world/GameState.h"
#include "world/LevelLayoutUtils.h"
#include "world/LevelRunUtils.h"
#include "world/base/ActionQueue.h"

#include <cmath>
#include <memory>
#include <stdexcept>

namespace fuzz
{

namespace
{

// The path name the loader is given; it appends ".plist" and "_solution.plist".
const char* const LevelPathName = "level";

bool IsFinitePose(const zq::PhysicsObject& object)
{
    return std::isfinite(object.position.x) && std::isfinite(object.position.y) &&
           std::isfinite(object.angle);
}

} // namespace

const char* const LevelPlay::LevelFile = "level.plist";
const char* const LevelPlay::SolutionFile = "level_solution.plist";

void LevelPlay::prepare()
{
    // The static runs the load on the first call only. A failed result is kept too, so later calls
    // throw again without another try.
    static const bool prepared = zq::LevelRunUtils::LoadItemTemplates(
        DataDirectory::sourceFile("assets/Common/Game/GameItems.plist").c_str());
    if (!prepared)
    {
        throw std::runtime_error("assets/Common/Game/GameItems.plist does not size every item");
    }
}

void LevelPlay::loadAndPlayOneFrame()
{
    const std::unique_ptr<zq::GameState> state = std::make_unique<zq::GameState>();
    zq::ActionQueue queue;
    if (zq::LevelLayoutUtils::LoadLevel(state.get(), LevelPathName, -1, false))
    {
        zq::LevelRunUtils::Run(*state, queue, zq::LevelRunUtils::FrameTime);
        const zq::PhysicsObjectCollection& objects = state->world.physicsObjects;
        for (int i = 0; i < objects.count; ++i)
        {
            const zq::PhysicsObject& object = objects.objects[i];
            // Objects without the valid flag are skipped, whatever their pose holds.
            require(!(object.flags & zq::PhysicsObject::FlagValid) || IsFinitePose(object),
                    "an accepted level plays one frame to finite poses");
        }
    }
    // Reached for a refused level as well, and while the state that owns the world still exists.
    zq::GamePhysicsUtils::DestroyWorld(state->world);
}

} // namespace fuzz

/*
 * Builds a game state in set-up physics, fills it with items that have bodies, and turns world
 * points into the touches that the touch handler reads. The screen sizes are set first, then come
 * the state, the body templates and the physics world, and Add relies on all of them. A test
 * queues touches, calls Process and reads the resulting actions from the shared queue with Types,
 * Count or Last.
 */
#include "SetUpWorld.h"

#include "src/world/items/PhysicsTestWorld.h"

#include "play/input/GameTouchHandler.h"
#include "shell/GameParams.h"
#include "world/GamePhysicsUtils.h"
#include "world/items/IntersectionQueries.h"
#include "world/items/WorldStateUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"

#include <box2d/b2_world.h>
#include <gtest/gtest.h>

namespace zq
{

namespace
{

// 3.41 m span 1024 pixels, about 300.3 pixels to the metre.
const float PixelToMeters = 3.41f / 1024.0f;

// The world state must see the screen's width when it is built.
std::unique_ptr<GameState> NewState()
{
    SetUpWorld::SetScreenAndToolboxSizes(1024, 768);
    return std::make_unique<GameState>();
}

} // namespace

void SetUpWorld::SetScreenAndToolboxSizes(int width, int height)
{
    deriveScreenParameters(width, height, 0);
    // One size for all types, so that the tray's layout in a test does not depend on loaded
    // sprites.
    for (int type = 0; type < ItemType::Count; ++type)
    {
        ToolboxSpriteSizes::ItemIconWidth[type] = 80;
        ToolboxSpriteSizes::ItemIconHeight[type] = 70;
    }
    ToolboxSpriteSizes::ButtonWidth = 100.0f;
    ToolboxSpriteSizes::ButtonHeight = 60.0f;
    ToolboxSpriteSizes::Padding = 5.0f;
}

// The state has to exist before toolbox is bound, since toolbox is a reference into its world; the
// header declares them in that order.
SetUpWorld::SetUpWorld() : state(NewState()), toolbox(state->world.toolbox), touchesReserved(false)
{
    PhysicsTestWorld::InitializeTemplates();
    GamePhysicsUtils::CreateWorld(*state, queue, PhysicsMode::SetUp);
    // The tray stands at the bottom right, pulled out 400 pixels from its button.
    toolbox.positionX = 900.0f;
    toolbox.positionY = 40.0f;
    toolbox.setEjectLength(400.0f);
}

SetUpWorld::~SetUpWorld()
{
    // Runs while the state is still alive, as the members are destroyed only after this body.
    GamePhysicsUtils::DestroyWorld(state->world);
}

PhysicsObject& SetUpWorld::Add(ItemType::Enum type, const Vec2& position, bool fixed)
{
    WorldState& world = state->world;
    GameItem* item = WorldStateUtils::AddNewItem(world, type, position, 0.0f, false);
    EXPECT_NE(item, nullptr);
    PhysicsObject& object = world.physicsObjects.objects[item->physicsObjectIndex];
    PhysicsObjectUtils::CreatePhysics(object, *world.physicsWorld, world.handleManager, PhysicsMode::SetUp);
    // The flag is set or cleared explicitly, so the outcome does not hang on how the item was
    // created; the other bits stay.
    object.flags = static_cast<uint8_t>(fixed ? object.flags | PhysicsObject::FlagFixed
                                              : object.flags & ~PhysicsObject::FlagFixed);
    return object;
}

GameItem& SetUpWorld::ItemOf(const PhysicsObject& object)
{
    // The handle lookup is untyped, so the cast holds only for objects whose handle names a
    // GameItem, as those from Add do.
    return *static_cast<GameItem*>(state->world.handleManager.Get(object.handle));
}

PhysicsObject& SetUpWorld::Object(int index)
{
    return state->world.physicsObjects.objects[index];
}

void SetUpWorld::Settle()
{
    // Box2D refreshes contacts in every step but moves bodies only when the time is above zero.
    state->world.physicsWorld->Step(0.0f, 1, 1);
}

Vec2 SetUpWorld::PixelOf(const Vec2& world)
{
    // World (1.705, 1.0) gives x = 512 and y = 300.3 plus the floor's height.
    return {world.x / PixelToMeters, world.y / PixelToMeters + GameParams::FloorHeightInPixels};
}

TouchInput SetUpWorld::EventAt(int id, const Vec2& world, double time, int tapCount)
{
    return EventAtPixel(id, PixelOf(world), time, tapCount);
}

TouchInput SetUpWorld::EventAtPixel(int id, const Vec2& pixel, double time, int tapCount)
{
    // Turns y over: on a screen 768 high, a point 130 pixels above the bottom is handed on as y =
    // 638.
    return {id, tapCount, time, {pixel.x, static_cast<float>(GameParams::NativeScreenHeight) - pixel.y}};
}

void SetUpWorld::Process()
{
    GameTouchHandler::Process(touches, *state, toolbox, buttons, queue,
                              IntersectionQueries::GetNearestIntersectingObjectMinusBillboards,
                              touchesReserved);
}

std::vector<int> SetUpWorld::Types() const
{
    std::vector<int> types;
    for (int i = 0; i < queue.count; ++i)
    {
        types.push_back(queue.actions[i].type);
    }
    return types;
}

int SetUpWorld::Count(int type) const
{
    int count = 0;
    for (int i = 0; i < queue.count; ++i)
    {
        count += queue.actions[i].type == type ? 1 : 0;
    }
    return count;
}

const Action* SetUpWorld::Last(int type) const
{
    // Searches from the newest action back. The result points into the queue, so later actions may
    // overwrite it once the queue has been cleared.
    for (int i = queue.count - 1; i >= 0; --i)
    {
        if (queue.actions[i].type == type)
        {
            return &queue.actions[i];
        }
    }
    return nullptr;
}

} // namespace zq

#pragma once

#include "world/base/math/Vec2.h"
#include "world/items/GameItem.h"
#include "world/items/ItemType.h"
#include "world/items/WorldState.h"

namespace zq
{

struct LevelLayout;

// Adding, invalidating and removing the items of a world, its fixed marks and its coordinates.
class WorldStateUtils
{
public:
    // Metres per pixel: 3.41 metres across 1024 pixels, whatever the camera.
    static float GetPixelToMetersFactor(const WorldState& world);
    static Vec2 ScreenPtToWorldPt(const Vec2& screenPoint, const WorldState& world);
    static Vec2 WorldPtToScreenPt(const Vec2& worldPoint, const WorldState& world);

    static void MarkAllObjectsFixed(WorldState& world);
    static void MarkAllStarsFixed(WorldState& world);
    static void MarkAllObjectsNotFixed(WorldState& world);
    // Frees the items the player added from the toolbox: those whose handle no item of the layout has.
    static void MarkAllSolutionItemsFromToolboxNotFixed(WorldState& world, const LevelLayout& layout);

    // Detaches the item, destroys its bodies and marks it for RemoveInvalidItems.
    static void InvalidateItem(GameItem& item, WorldState& world);
    static void RemoveInvalidItems(WorldState& world);
    // An item under a handle recorded earlier, at the given angle; no bodies are created. Null, with
    // the world unchanged, when the handle names no item type or the world is full.
    static GameItem* AddItemWithHandle(WorldState& world, Handle handle, const Vec2& position, float angle);
    // A new item whose angle is its template's plus the given one; no bodies are created. Null, with
    // the world unchanged, when the world is full.
    static GameItem* AddNewItem(WorldState& world, ItemType::Enum type, const Vec2& position, float angle,
                                bool initialState);
    // Empties items, physics objects and handles; keeps the toolbox, the camera and the physics
    // pointers, and destroys no bodies.
    static void PartialReset(WorldState& world);

    // A whole copy that reads and writes only the parts in use: every reader of the copy finds what a
    // plain assignment would have left, at the cost of the items and handles the world holds.
    static void CopyInUse(WorldState& to, const WorldState& from);
    // Only the physics objects, as the interpolation reads them from the state before the last step.
    static void CopyPhysicsObjects(WorldState& to, const WorldState& from);
};

} // namespace zq

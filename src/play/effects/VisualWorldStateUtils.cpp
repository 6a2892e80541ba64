#include "play/effects/VisualWorldStateUtils.h"
#include "world/Field.h"

#include "play/effects/LevelCompletedEffectUtils.h"
#include "play/effects/SparkleEffectUtils.h"
#include "world/base/GameMath.h"

#include <algorithm>
#include <cstdlib>

namespace zq
{

namespace
{

// Goal types that mark a target beside their items.
const int32_t GoalItemPairs = 7;
const int32_t GoalBrokenItems = 5;
const int32_t GoalContained = 3;

const float StrokeDelay = 0.7f;
const float StrokeFrameTime = 1.0f / 15.0f;
const float MarkerGap = 0.4f;
const int LastStrokeFrame = 3;
const float StarFrameTime = 1.0f / 12.0f;

struct TargetMarker
{
    int32_t goalType;
    int32_t kind;
    float angle;
};

// The pairs' target angle is the goal's own, turned to radians and less pi/8.
const TargetMarker targetMarkers[] = {
    {Goal::TypeTouchItem, 7, 0.0f},
    {GoalItemPairs, 7, 0.0f},
    {GoalContained, 8, 0.0f},
    {6, 5, Pi},
    {8, 4, 0.0f},
    {9, 3, Pi / 2.0f},
    {10, 2, 1.5f * Pi},
};

int ItemMarkerCount(const Goal& goal)
{
    return std::min(std::max(goal.itemCount, 0), Goal::MaxItems);
}

Handle GoalItem(const Goal& goal, int i)
{
    return goal.type == GoalItemPairs ? goal.secondItems[i] : goal.items[i];
}

const PhysicsObject* LiveObject(const WorldState& world, Handle handle)
{
    const auto* item = static_cast<const GameItem*>(world.handleManager.Get(handle));
    if (handle == 0 || item == nullptr || item->physicsObjectIndex < 0 ||
        item->physicsObjectIndex >= world.physicsObjects.count)
    {
        return nullptr;
    }
    return &world.physicsObjects.objects[item->physicsObjectIndex];
}

void ShowMarker(GoalMarker& marker, const Vec2& position, float angle, int32_t kind)
{
    marker = {1, position, 0.0f, angle, -1, kind};
}

const TargetMarker* FindTargetMarker(int32_t goalType)
{
    for (const TargetMarker& target : targetMarkers)
    {
        if (target.goalType == goalType)
        {
            return &target;
        }
    }
    return nullptr;
}

} // namespace

// Goal markers

void VisualWorldStateUtils::SetGoalMarkers(VisualWorldState& visual, const Goal& goal,
                                           const WorldState& world)
{
    visual.itemMarkerCount = ItemMarkerCount(goal);
    visual.markerElapsed = 0.0f;
    const int32_t itemKind = goal.type == GoalBrokenItems ? 6 : 1;
    for (int i = 0; i < visual.itemMarkerCount; ++i)
    {
        GoalMarker& marker = visual.markers[i];
        if (const PhysicsObject* object = LiveObject(world, GoalItem(goal, i)))
        {
            ShowMarker(marker, object->position, 0.0f, itemKind);
        }
        else
        {
            marker = {0, {0.0f, 0.0f}, 0.0f, 0.0f, -1, 0};
        }
    }
    visual.markerCount = visual.itemMarkerCount;
    const TargetMarker* target = FindTargetMarker(goal.type);
    if (target == nullptr || visual.markerCount >= VisualWorldState::MaxMarkers)
    {
        return;
    }
    Vec2 position = {goal.width, goal.height};
    if (goal.type != GoalContained)
    {
        position = {std::min(std::max(position.x, 0.0f), Field::Width),
                    std::min(std::max(position.y, 0.0f), Field::Height)};
    }
    const float angle = target->kind == 7 ? goal.angle * DegToRad - Pi / 8.0f : target->angle;
    ShowMarker(visual.markers[visual.markerCount], position, angle, target->kind);
    ++visual.markerCount;
}

void VisualWorldStateUtils::UpdateGoals(float dt, VisualWorldState& visual, const Goal& goal,
                                        const WorldState& world)
{
    visual.markerElapsed += dt;
    const int visited =
        std::min(std::max(visual.itemMarkerCount, visual.shownCount), VisualWorldState::MaxMarkers);
    for (int i = 0; i < visited; ++i)
    {
        GoalMarker& marker = visual.markers[i];
        if (marker.visible == 0 || marker.kind == 0)
        {
            continue;
        }
        if ((marker.kind == 1 || marker.kind == 6) && i < ItemMarkerCount(goal))
        {
            if (const PhysicsObject* object = LiveObject(world, GoalItem(goal, i)))
            {
                marker.position = object->position;
            }
        }
        if (visual.markerElapsed < StrokeDelay || visual.markerElapsed - visual.lastStrokeTime < MarkerGap)
        {
            continue;
        }
        if (marker.frame <= LastStrokeFrame)
        {
            marker.strokeTimer += dt;
            visual.lastStrokeTime = marker.strokeTimer;
            if (marker.strokeTimer >= StrokeFrameTime)
            {
                ++marker.frame;
                marker.strokeTimer = 0.0f;
            }
            return;
        }
        if (marker.strokeTimer < 0.1f)
        {
            // Holds the next marker back.
            marker.strokeTimer = 0.2f;
            visual.lastStrokeTime = visual.markerElapsed;
        }
    }
}

// Goal stars

void VisualWorldStateUtils::UpdateStars(float dt, VisualWorldState& visual, const GoalStar* stars, int count)
{
    VisualGoalStarState next[VisualWorldState::MaxStars] = {};
    const int kept = std::min(std::max(count, 0), VisualWorldState::MaxStars);
    for (int i = 0; i < kept; ++i)
    {
        VisualGoalStarState& entry = next[i];
        entry.handle = stars[i].head.handle;
        const int old = GetStarIndexForHandle(visual.stars, entry.handle);
        if (old < 0)
        {
            entry.frame = static_cast<int32_t>(lrand48() % VisualGoalStarState::FrameCount);
            entry.frameTimer = static_cast<float>(lrand48()) * (1.0f / 2147483648.0f) * StarFrameTime;
            continue;
        }
        entry.frame = visual.stars[old].frame;
        entry.frameTimer = visual.stars[old].frameTimer - dt;
        if (entry.frameTimer <= 0.0f)
        {
            entry.frame = (entry.frame + 1) % VisualGoalStarState::FrameCount;
            entry.frameTimer = StarFrameTime;
        }
    }
    std::copy(next, next + VisualWorldState::MaxStars, visual.stars);
}

int VisualWorldStateUtils::GetStarIndexForHandle(const VisualGoalStarState* stars, Handle handle)
{
    if (handle == 0)
    {
        return -1;
    }
    for (int i = 0; i < VisualWorldState::MaxStars; ++i)
    {
        if (stars[i].handle == handle)
        {
            return i;
        }
    }
    return -1;
}

// Sparkles

void VisualWorldStateUtils::UpdateSparkles(float dt, VisualWorldState& visual, const GameResources& resources)
{
    visual.sparkleQuadCount = 0;
    const int effects = std::min(std::max(visual.sparkleEffectCount, 0), VisualWorldState::MaxSparkleEffects);
    for (int i = 0; i < effects; ++i)
    {
        SparkleEffect& effect = visual.sparkleEffects[i];
        if (effect.active == 0)
        {
            continue;
        }
        SparkleEffectUtils::Update(dt, effect);
        const int first = visual.sparkleQuadCount;
        if (first + SparkleEffect::ParticleCount > VisualWorldState::MaxSparkleQuads)
        {
            continue;
        }
        SparkleEffectUtils::GetGeometry(visual.sparkleVertices + 4 * first, visual.sparkleIndices + 6 * first,
                                        4 * first, effect, resources);
        visual.sparkleQuadCount += SparkleEffect::ParticleCount;
    }
}

void VisualWorldStateUtils::PartialReset(VisualWorldState& visual, const GameResources&)
{
    visual.sparkleQuadCount = 0;
    visual.sparkleEffectCount = 0;
    LevelCompletedEffectUtils::Stop(visual.levelCompletedEffect, visual);
}

} // namespace zq

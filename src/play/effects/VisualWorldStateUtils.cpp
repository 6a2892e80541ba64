/*
 * Maintains the goal markers and sparkle quads in the visual state, reading the goal and world
 * without changing them. SetGoalMarkers fills the item markers first and may add one for the
 * target; UpdateGoals then moves markers with their items and advances the strokes of one marker
 * at a time. Markers match goal items by index, so a changed goal needs SetGoalMarkers before the
 * next UpdateGoals. Sparkle quads are rebuilt on each sparkle update from the active bursts.
 */
#include "play/effects/VisualWorldStateUtils.h"

#include "play/effects/LevelCompletedEffectUtils.h"
#include "play/effects/ParticleQuadUtils.h"
#include "world/base/Field.h"
#include "world/base/math/GameMath.h"
#include "world/effects/SparkleEffectUtils.h"

#include <algorithm>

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
// A marker begins at frame -1 and still advances from 3, so it takes five steps and rests at 4.
const int LastStrokeFrame = 3;

// How the target of one goal type is marked. A goal type without an entry gets no target marker.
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
    // The count comes from level data and bounds reads of the goal's item arrays, so it is held to
    // their size.
    return std::min(std::max(goal.itemCount, 0), Goal::MaxItems);
}

// Goals of type 7 are marked on their second items, the others on their first list.
Handle GoalItem(const Goal& goal, int i)
{
    return goal.type == GoalItemPairs ? goal.secondItems[i] : goal.items[i];
}

// Null for a zero or unknown handle and for an item whose index lies outside the physics table.
// The result points into that table, so it is fetched afresh for each use.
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
    // Frame -1 with an empty stroke timer is the state before the first stroke.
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

// One quad per particle, the first vertex numbered firstIndex.
void GetSparkleGeometry(SparkleVertex* vertices, uint16_t* indices, int firstIndex,
                        const SparkleEffect& effect, const GameResources& resources)
{
    const ParticleQuadUtils::TexCoords coords = ParticleQuadUtils::GetTexCoords(resources);
    for (int i = 0; i < SparkleEffect::ParticleCount; ++i)
    {
        const SparkleParticle& particle = effect.particles[i];
        const uint8_t alpha = static_cast<uint8_t>(255.0f * particle.alpha);
        ParticleQuadUtils::Write(vertices + 4 * i, indices + 6 * i, firstIndex + 4 * i, particle.position,
                                 particle.size, particle.angle,
                                 ParticleQuadUtils::PackColour(254, 254, 128, alpha), coords);
    }
}

} // namespace

// Goal markers

void VisualWorldStateUtils::SetGoalMarkers(VisualWorldState& visual, const Goal& goal,
                                           const WorldState& world)
{
    visual.itemMarkerCount = ItemMarkerCount(goal);
    // Restarts the delay before the first stroke.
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
            // An item that is not live keeps its slot, hidden, so that marker i still belongs to
            // goal item i.
            marker = {0, {0.0f, 0.0f}, 0.0f, 0.0f, -1, 0};
        }
    }
    visual.markerCount = visual.itemMarkerCount;
    const TargetMarker* target = FindTargetMarker(goal.type);
    // Item markers have priority: when they fill the table, the target goes unmarked.
    if (target == nullptr || visual.markerCount >= VisualWorldState::MaxMarkers)
    {
        return;
    }
    // The goal's width and height serve as the target's coordinates here.
    Vec2 position = {goal.width, goal.height};
    // Targets are pulled to the edge of the field, except for type 3, whose position is used as
    // given.
    if (goal.type != GoalContained)
    {
        position = {std::min(std::max(position.x, 0.0f), Field::Width),
                    std::min(std::max(position.y, 0.0f), Field::Height)};
    }
    // Kind 7 ignores the table's angle: a goal angle of 45 degrees becomes pi/4 - pi/8, which is
    // pi/8.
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
        // Only item markers follow an object, and the index test guards against a goal with fewer
        // items than markers. When the item is no longer live, the marker stays at its last
        // position.
        if ((marker.kind == 1 || marker.kind == 6) && i < ItemMarkerCount(goal))
        {
            if (const PhysicsObject* object = LiveObject(world, GoalItem(goal, i)))
            {
                marker.position = object->position;
            }
        }
        // Neither test depends on the marker, so during the delay or a gap the loop still moves
        // the item markers but strokes none.
        if (visual.markerElapsed < StrokeDelay || visual.markerElapsed - visual.lastStrokeTime < MarkerGap)
        {
            continue;
        }
        if (marker.frame <= LastStrokeFrame)
        {
            marker.strokeTimer += dt;
            // Storing the small timer value rather than the elapsed time keeps the gap test open
            // while this marker is stroked: at 0.9 s elapsed and a timer of 0.05 the difference is
            // 0.85, above 0.4.
            visual.lastStrokeTime = marker.strokeTimer;
            if (marker.strokeTimer >= StrokeFrameTime)
            {
                ++marker.frame;
                marker.strokeTimer = 0.0f;
            }
            // Ends the pass, so later markers wait until this one has finished.
            return;
        }
        // A finished marker arrives here with its timer at zero. Raising it to 0.2 makes this
        // branch run once per marker, and the new stroke time closes the gap test: a marker
        // finished at 1.1 s lets the next begin at about 1.5 s.
        if (marker.strokeTimer < 0.1f)
        {
            // Holds the next marker back.
            marker.strokeTimer = 0.2f;
            visual.lastStrokeTime = visual.markerElapsed;
        }
    }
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
        // Comes before the room check, so a burst that cannot be drawn still ages.
        SparkleEffectUtils::Update(dt, effect);
        const int first = visual.sparkleQuadCount;
        // A burst is drawn whole or not at all, which keeps the writes inside the quad buffers.
        if (first + SparkleEffect::ParticleCount > VisualWorldState::MaxSparkleQuads)
        {
            continue;
        }
        // Bursts are packed without holes for inactive ones. If 10 quads are already written, this
        // burst starts at vertex 40 and index 60.
        GetSparkleGeometry(visual.sparkleVertices + 4 * first, visual.sparkleIndices + 6 * first, 4 * first,
                           effect, resources);
        visual.sparkleQuadCount += SparkleEffect::ParticleCount;
    }
}

// The sparkle slots keep their contents; the zero counts alone take them out of updating and
// drawing.
void VisualWorldStateUtils::PartialReset(VisualWorldState& visual, const GameResources&)
{
    visual.sparkleQuadCount = 0;
    visual.sparkleEffectCount = 0;
    LevelCompletedEffectUtils::Stop(visual.levelCompletedEffect, visual);
}

} // namespace zq

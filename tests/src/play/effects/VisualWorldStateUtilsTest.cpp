/*
 * Checks the geometry and timing of goal markers and sparkles. Marker tests place real items in a
 * SetUpWorld, name them by handle in a Goal, call SetGoalMarkers and then let UpdateGoals draw the
 * strokes and follow the items. Sparkle tests need no world: they start bursts directly in the
 * visual state and read the vertices and indices that UpdateSparkles writes.
 */
#include "play/effects/VisualWorldStateUtils.h"

#include "src/play/SetUpWorld.h"

#include "world/base/math/GameMath.h"
#include "world/effects/SparkleEffectUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace zq
{
namespace
{

const float Pi8 = Pi / 8.0f;

struct MarkerCase
{
    const char* name;
    int32_t goalType;
    int32_t itemKind;
    // -1 for no target marker.
    int32_t targetKind;
    float targetAngle;
    // Has no effect in the cases without a target marker, since the test returns before reading
    // it.
    bool clamped;
};

// A goal on one item, the second list naming another; the target lies beyond the level's top right.
class GoalMarkers : public testing::TestWithParam<MarkerCase>
{
protected:
    // The references point into w, which is declared first and so is built before them and
    // destroyed after them.
    GoalMarkers()
        : first(w.Add(ItemType::MediumBox, {0.5f, 0.5f})), second(w.Add(ItemType::MediumBox, {1.5f, 0.7f})),
          visual(std::make_unique<VisualWorldState>())
    {
        goal.type = GetParam().goalType;
        goal.itemCount = 1;
        goal.items[0] = first.handle;
        // Filled for every goal type, so that a type which wrongly reads the second list shows up
        // by its marker's position.
        goal.secondItems[0] = second.handle;
        // Width and height serve as the target's position here: (4, 3) lies outside the level,
        // whose corner the clamped cases expect at (3.41, 2.12459).
        goal.width = 4.0f;
        goal.height = 3.0f;
        // In degrees, whereas the expected marker angles are in radians: 45 is Pi / 4.
        goal.angle = 45.0f;
    }

    SetUpWorld w;
    PhysicsObject& first;
    PhysicsObject& second;
    Goal goal = {};
    std::unique_ptr<VisualWorldState> visual;
};

TEST_P(GoalMarkers, KindsAndAnglesFollowTheGoalType)
{
    const MarkerCase& c = GetParam();
    VisualWorldStateUtils::SetGoalMarkers(*visual, goal, w.state->world);
    EXPECT_EQ(visual->itemMarkerCount, 1);
    // Asserted, because markers[1] is read below and means something only when there are two.
    ASSERT_EQ(visual->markerCount, c.targetKind < 0 ? 1 : 2);
    const GoalMarker& item = visual->markers[0];
    EXPECT_EQ(item.visible, 1);
    EXPECT_EQ(item.kind, c.itemKind);
    // -1 means that no stroke has been drawn yet; the strokes are frames 0 to 4.
    EXPECT_EQ(item.frame, -1);
    // Pairs mark the second item of each pair.
    EXPECT_FLOAT_EQ(item.position.x, c.goalType == 7 ? 1.5f : 0.5f);
    if (c.targetKind < 0)
    {
        return;
    }
    const GoalMarker& target = visual->markers[1];
    EXPECT_EQ(target.kind, c.targetKind);
    EXPECT_NEAR(target.angle, c.targetAngle, 1e-5f);
    EXPECT_FLOAT_EQ(target.position.x, c.clamped ? 3.41f : 4.0f);
    EXPECT_FLOAT_EQ(target.position.y, c.clamped ? 2.12459f : 3.0f);
}

// Types 2 and 7 turn the target by the goal's angle less Pi / 8: Pi / 4 - Pi / 8 is about 0.393.
// Types 6, 8, 9 and 10 expect fixed quarter turns, whatever the goal's angle. Type 3 is the one
// whose target stays at (4, 3) unclamped.
INSTANTIATE_TEST_SUITE_P(Cases, GoalMarkers,
                         testing::Values(MarkerCase{"TouchAnything", 1, 1, -1, 0.0f, true},
                                         MarkerCase{"TouchItem", 2, 1, 7, Pi / 4.0f - Pi8, true},
                                         MarkerCase{"Contained", 3, 1, 8, 0.0f, false},
                                         MarkerCase{"Broken", 5, 6, -1, 0.0f, true},
                                         MarkerCase{"Type6", 6, 1, 5, Pi, true},
                                         MarkerCase{"Pairs", 7, 1, 7, Pi / 4.0f - Pi8, true},
                                         MarkerCase{"Type8", 8, 1, 4, 0.0f, true},
                                         MarkerCase{"Type9", 9, 1, 3, Pi / 2.0f, true},
                                         MarkerCase{"Type10", 10, 1, 2, 1.5f * Pi, true}),
                         [](const testing::TestParamInfo<MarkerCase>& info) { return info.param.name; });

// When each marker reaches a stroke frame, in seconds of marker time.
struct StrokeTimes
{
    // -1 stands for not reached yet, which lets the loop below record just the first time a frame
    // is seen.
    float first[2] = {-1.0f, -1.0f};
    float last[2] = {-1.0f, -1.0f};
};

TEST(GoalMarkerStrokes, StartAfterADelayAndDrawOneMarkerAfterTheOther)
{
    SetUpWorld w;
    const PhysicsObject& a = w.Add(ItemType::MediumBox, {0.5f, 0.5f});
    const PhysicsObject& b = w.Add(ItemType::MediumBox, {1.5f, 0.5f});
    Goal goal = {};
    goal.type = 1;
    goal.itemCount = 2;
    goal.items[0] = a.handle;
    goal.items[1] = b.handle;
    auto visual = std::make_unique<VisualWorldState>();
    VisualWorldStateUtils::SetGoalMarkers(*visual, goal, w.state->world);
    // Lets both markers be drawn.
    visual->shownCount = visual->markerCount;

    StrokeTimes times;
    const float dt = 0.005f;
    // Counts from 1 so that now is the time after the update; 600 steps of 0.005 s make 3 s, well
    // past the last stroke.
    for (int frame = 1; frame <= 600; ++frame)
    {
        VisualWorldStateUtils::UpdateGoals(dt, *visual, goal, w.state->world);
        const float now = dt * static_cast<float>(frame);
        for (int m = 0; m < 2; ++m)
        {
            if (times.first[m] < 0.0f && visual->markers[m].frame == 0)
            {
                times.first[m] = now;
            }
            if (times.last[m] < 0.0f && visual->markers[m].frame == 4)
            {
                times.last[m] = now;
            }
        }
    }
    const float stroke = 1.0f / 15.0f;
    // With a stroke of 1/15 s the first marker shows frame 0 at about 0.767 s and frame 4 at 1.033
    // s. After a pause of 0.4 s and one more stroke the second follows at 1.5 s and ends at 1.767
    // s. A change is seen only at the end of a step, so the tolerances are multiples of dt.
    EXPECT_NEAR(times.first[0], 0.7f + stroke, 2.0f * dt);
    EXPECT_NEAR(times.last[0], times.first[0] + 4.0f * stroke, 5.0f * dt);
    EXPECT_NEAR(times.first[1], times.last[0] + 0.4f + stroke, 3.0f * dt);
    EXPECT_NEAR(times.last[1], times.first[1] + 4.0f * stroke, 5.0f * dt);
}

TEST(GoalMarkerStrokes, ItemMarkersFollowTheirItems)
{
    SetUpWorld w;
    PhysicsObject& box = w.Add(ItemType::MediumBox, {0.5f, 0.5f});
    Goal goal = {};
    goal.type = 1;
    goal.itemCount = 1;
    goal.items[0] = box.handle;
    auto visual = std::make_unique<VisualWorldState>();
    VisualWorldStateUtils::SetGoalMarkers(*visual, goal, w.state->world);
    // Moves the object's record directly, without a physics step: the marker reads its position
    // from there.
    box.position = {2.0f, 1.0f};
    VisualWorldStateUtils::UpdateGoals(0.01f, *visual, goal, w.state->world);
    EXPECT_FLOAT_EQ(visual->markers[0].position.x, 2.0f);
    EXPECT_FLOAT_EQ(visual->markers[0].position.y, 1.0f);
}

// The items page with the particle frame at 64..96 x 32..48 of a 256 x 128 texture.
void LoadParticleFrame(GameResources& resources)
{
    SpritePage& page = resources.itemsPage;
    // One more than the index of the particle frame, 122, so that this index is in range.
    page.frames.count = 123;
    page.frames.elements[122].rect = {48.0f, 32.0f, 64.0f, 96.0f};
    page.texture.width = 256;
    page.texture.height = 128;
}

TEST(Sparkles, GeometryHoldsThreeBurstsAndKeepsAFourth)
{
    auto visual = std::make_unique<VisualWorldState>();
    GameResources resources;
    LoadParticleFrame(resources);
    for (int i = 0; i < VisualWorldState::MaxSparkleEffects; ++i)
    {
        // Spaced half a metre apart, so that a quad taken from the wrong burst shows in its
        // position.
        SparkleEffectUtils::Start(visual->sparkleEffects[i], {0.5f * static_cast<float>(i + 1), 1.0f});
    }
    visual->sparkleEffectCount = VisualWorldState::MaxSparkleEffects;
    VisualWorldStateUtils::UpdateSparkles(0.1f, *visual, resources);
    // Three bursts of 32 quads. The fourth finds no room in the geometry, but its particles must
    // age all the same, as the next check shows.
    EXPECT_EQ(visual->sparkleQuadCount, 96);
    EXPECT_GT(visual->sparkleEffects[3].particles[0].age, 0.0f);

    // The second burst's quads follow the first's.
    const int quad = 32;
    // At six indices and four vertices a quad, quad 32 starts at index 192 and refers to vertex
    // 128.
    EXPECT_EQ(visual->sparkleIndices[6 * quad], 4 * quad);
    // Two triangles, 0-1-3 and 3-1-2, that share the edge between corners 1 and 3.
    const uint16_t expected[6] = {0, 1, 3, 3, 1, 2};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(visual->sparkleIndices[6 * quad + i], 4 * quad + expected[i]);
    }
    const SparkleParticle& particle = visual->sparkleEffects[1].particles[0];
    const SparkleVertex* corners = visual->sparkleVertices + 4 * quad;
    // The quad's two half axes after rotation, so size is half a side. At angle 0 they are (0,
    // size) and (size, 0), which puts corner 0 at the lower left and corner 2 at the upper right.
    const Vec2 a = Rotate(particle.angle, {0.0f, particle.size});
    const Vec2 b = Rotate(particle.angle, {particle.size, 0.0f});
    EXPECT_NEAR(corners[0].x, particle.position.x - (a.x + b.x), 1e-6f);
    EXPECT_NEAR(corners[1].y, particle.position.y - (a.y - b.y), 1e-6f);
    EXPECT_NEAR(corners[2].x, particle.position.x + (a.x + b.x), 1e-6f);
    // The frame's pixels divided by the texture's size: 64 / 256 and 32 / 128 are 0.25, 96 / 256
    // and 48 / 128 are 0.375.
    EXPECT_FLOAT_EQ(corners[0].u, 0.25f);
    EXPECT_FLOAT_EQ(corners[0].v, 0.25f);
    EXPECT_FLOAT_EQ(corners[2].u, 0.375f);
    EXPECT_FLOAT_EQ(corners[2].v, 0.375f);
    uint8_t rgba[4];
    // The bytes in memory order: a fixed colour, then the particle's alpha scaled to 255 and cut
    // to a whole number.
    std::memcpy(rgba, &corners[0].colour, 4);
    EXPECT_EQ(rgba[0], 254);
    EXPECT_EQ(rgba[1], 254);
    EXPECT_EQ(rgba[2], 128);
    EXPECT_EQ(rgba[3], static_cast<uint8_t>(255.0f * particle.alpha));

    // Clears the bursts and the quads built from them, so that nothing of the old geometry is left
    // to draw.
    VisualWorldStateUtils::PartialReset(*visual, resources);
    EXPECT_EQ(visual->sparkleQuadCount, 0);
    EXPECT_EQ(visual->sparkleEffectCount, 0);
}

} // namespace
} // namespace zq

/*
 * Checks the steps that turn a rope's bodies into a textured strip: ordering the bodies along the
 * rope, finding a normal at each point, building four vertices per segment and writing six indices
 * per segment. The vertex and index steps must agree on the numbering, in which segment n owns
 * vertices 4n to 4n + 3.
 */
#include "../PhysicsTestWorld.h"

#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/items/links/Rope.h"
#include "world/items/links/RopeRenderUtils.h"
#include "world/items/links/RopeUtils.h"

#include <gtest/gtest.h>

#include <vector>

namespace zq
{
namespace
{

// Body 0 is left out and end B, body 2, moves to the back, so a rope of n bodies yields n - 1
// entries.
TEST(RopeRenderUtils, BodyOrderRunsFromEndAThroughTheLinksToEndB)
{
    int order[5] = {};
    RopeRenderUtils::CalculateBodyIndices(order, 3);
    EXPECT_EQ(std::vector<int>(order, order + 2), (std::vector<int>{1, 2}));
    RopeRenderUtils::CalculateBodyIndices(order, 6);
    EXPECT_EQ(std::vector<int>(order, order + 5), (std::vector<int>{1, 3, 4, 5, 2}));
}

TEST(RopeRenderUtils, CutSegmentLeavesAGapInTheIndices)
{
    PhysicsTestWorld test(PhysicsMode::Simulation);
    GameItem& item = test.AddWithoutBodies(ItemType::Rope, {1.0f, 1.0f});
    Rope& rope = *static_cast<Rope*>(test.world->handleManager.Get(item.handle));
    // Four chain bodies: three segments.
    rope.endOffset = {0.0f, -0.21f};
    PhysicsObject& object = test.ObjectOf(item);
    PhysicsObjectUtils::CreatePhysics(object, test.Physics(), test.world->handleManager, test.mode);
    ASSERT_EQ(object.bodyCount, 5);
    int order[4] = {};
    RopeRenderUtils::CalculateBodyIndices(order, object.bodyCount);
    // The order is 1, 3, 4, 2, so this cuts the middle segment, between bodies 3 and 4. Its
    // vertices 4 to 7 keep their numbers but get no indices, which leaves 12 of the 18.
    RopeUtils::Cut(rope, object, order[1], order[2]);

    unsigned short indices[18] = {};
    const int written = RopeRenderUtils::AddIndices(indices, object.bodies, order, object.bodyCount);
    ASSERT_EQ(written, 12);
    EXPECT_EQ(std::vector<unsigned short>(indices, indices + 12),
              (std::vector<unsigned short>{0, 1, 2, 2, 3, 0, 8, 9, 10, 10, 11, 8}));
}

// A normal is the segment's direction turned a quarter to the left: (1, 0) gives (0, 1) and (0,
// -1) gives (1, 0). The last point has no segment of its own and repeats the normal before it.
TEST(RopeRenderUtils, NormalsAreUnitAndDegenerateSegmentsPointUp)
{
    const Vec2 points[] = {{0.0f, 0.0f}, {2.0f, 0.0f}, {2.0f, 0.0f}};
    Vec2 normals[3] = {};
    RopeRenderUtils::CalculateNormals(3, points, normals);
    EXPECT_FLOAT_EQ(normals[0].x, 0.0f);
    EXPECT_FLOAT_EQ(normals[0].y, 1.0f);
    EXPECT_FLOAT_EQ(normals[1].y, 1.0f);
    EXPECT_FLOAT_EQ(normals[2].y, normals[1].y);

    const Vec2 down[] = {{0.0f, 1.0f}, {0.0f, 0.0f}};
    RopeRenderUtils::CalculateNormals(2, down, normals);
    EXPECT_FLOAT_EQ(normals[0].x, 1.0f);
    EXPECT_FLOAT_EQ(normals[0].y, 0.0f);
}

TEST(RopeRenderUtils, QuadsSpanTheStripWithTheTextureEdges)
{
    const Vec2 points[] = {{0.0f, 0.0f}, {1.0f, 0.0f}};
    const Vec2 normals[] = {{0.0f, 1.0f}, {0.0f, 1.0f}};
    // The first pair of values runs along the strip as v, the second across it as u.
    const Rect uv = {0.25f, 0.75f, 0.1f, 0.9f};
    RopeRenderUtils::Vertex quad[4] = {};
    // The 0.5 is half the width, added along the normal and subtracted from it.
    RopeRenderUtils::AddVertices(points, normals, 2, 0.5f, uv, quad);
    const RopeRenderUtils::Vertex expected[] = {{0.0f, 0.5f, 0.9f, 0.25f},
                                                {0.0f, -0.5f, 0.1f, 0.25f},
                                                {1.0f, -0.5f, 0.1f, 0.75f},
                                                {1.0f, 0.5f, 0.9f, 0.75f}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(quad[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(quad[i].y, expected[i].y) << i;
        EXPECT_FLOAT_EQ(quad[i].u, expected[i].u) << i;
        EXPECT_FLOAT_EQ(quad[i].v, expected[i].v) << i;
    }
}

} // namespace
} // namespace zq

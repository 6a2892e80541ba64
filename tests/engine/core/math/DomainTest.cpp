/*
 * Checks math::Domain, which stores a shape as a type and up to nine float parameters and draws
 * random scalars or vectors from it. The draws come from the process-wide generator behind
 * srand48, so a test can reseed it to replay a sequence and compare two ways of drawing. Other
 * tests draw many points and check them against the bounds of the shape, with small tolerances
 * where rounding enters. Parameters and draws are checked together because the setters decide what
 * the later draws see.
 */
#include "math/Domain.h"
#include "math/RandomUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace
{

using math::Domain;
using math::float2;
using math::float3;

const int DRAWS = 4000;

// Every test starts the process-wide generator from the same state, so the draws are repeatable.
class DomainDraws : public testing::Test
{
protected:
    void SetUp() override { srand48(1234); }
};

struct TypeCase
{
    const char* name;
    // A plain number and not an enumerator, so a change in the order of the enum makes the test
    // fail.
    int type;
    int parameterCount;
};

class DomainTypes : public testing::TestWithParam<TypeCase>
{
};

TEST_P(DomainTypes, NameValueAndParameterCountAgree)
{
    const TypeCase& c = GetParam();
    EXPECT_EQ(Domain::toDomainType(c.name), c.type);
    EXPECT_EQ(Domain::getParameterCount(static_cast<Domain::DomainType>(c.type)), c.parameterCount);
    Domain d;
    d.setType(static_cast<Domain::DomainType>(c.type));
    EXPECT_STREQ(d.toString(), c.name);
}

// The counts add up from the stored parts: three floats for a 3D point or vector, two for a 2D one
// and one for each radius. A sphere has 3 + 2 = 5, a cylinder 3 + 3 + 2 = 8, a triangle 3 * 3 = 9
// and a 2D circle 2 + 2 = 4.
INSTANTIATE_TEST_SUITE_P(
    Domain, DomainTypes,
    testing::Values(TypeCase{"NONE", 0, 0}, TypeCase{"CONSTANT", 1, 1}, TypeCase{"RANGE", 2, 2},
                    TypeCase{"POINT", 3, 3}, TypeCase{"SPHERE", 4, 5}, TypeCase{"LINE", 5, 6},
                    TypeCase{"BOX", 6, 6}, TypeCase{"CYLINDER", 7, 8}, TypeCase{"DISK", 8, 8},
                    TypeCase{"RECTANGLE", 9, 9}, TypeCase{"TRIANGLE", 10, 9}, TypeCase{"POINT_2D", 11, 2},
                    TypeCase{"CIRCLE_2D", 12, 4}, TypeCase{"LINE_2D", 13, 4}, TypeCase{"BOX_2D", 14, 4},
                    TypeCase{"RECTANGLE_2D", 15, 6}, TypeCase{"TRIANGLE_2D", 16, 6}));

TEST(Domain, UnknownNamesAreTypeCountAndHaveNoParameters)
{
    // Names match exactly, including case and trailing spaces. Anything else gives 17, one past
    // the last real type.
    for (const char* name : {"sphere", "Sphere", "SPHERE ", "", "CUBE"})
    {
        EXPECT_EQ(Domain::toDomainType(name), 17) << name;
    }
    EXPECT_EQ(Domain::toDomainType(nullptr), 17);
    EXPECT_EQ(Domain::getParameterCount(Domain::DOMAINTYPE_COUNT), 0);
    EXPECT_EQ(Domain::getParameterCount(static_cast<Domain::DomainType>(-1)), 0);
}

TEST(Domain, OutOfRangeTypeAndParameterIndexAreRejected)
{
    Domain d;
    d.setConstant(5);
    // An invalid type becomes NONE but leaves the parameters alone, so the 5 can still be read
    // from index 0 at the end.
    d.setType(Domain::DOMAINTYPE_COUNT);
    EXPECT_EQ(d.type(), Domain::NONE);
    EXPECT_STREQ(d.toString(), "NONE");
    // Indexes run from 0 to 8. Writes outside that range are dropped and reads give 0.
    d.setParameter(9, 1.f);
    d.setParameter(-1, 1.f);
    EXPECT_EQ(d.getParameter(9), 0.f);
    EXPECT_EQ(d.getParameter(-1), 0.f);
    d.setParameter(8, 3.f);
    EXPECT_EQ(d.getParameter(8), 3.f);
    EXPECT_EQ(d.getParameter(0), 5.f);
}

TEST_F(DomainDraws, NoneDrawsZeroWithoutAdvancingGenerator)
{
    const Domain d;
    EXPECT_EQ(d.getRandomFloat3(), float3(0, 0, 0));
    EXPECT_EQ(d.getRandomFloat2(), float2(0, 0));
    EXPECT_EQ(d.getRandomFloat(), 0.f);
    // If the next number equals the first one after a fresh seed, the three calls above took
    // nothing from the generator.
    const long next = lrand48();
    srand48(1234);
    EXPECT_EQ(next, lrand48());
}

TEST_F(DomainDraws, ConstantAndDegenerateRangeDrawTheirValue)
{
    Domain constant;
    constant.setConstant(5);
    EXPECT_EQ(constant.getRandomFloat(), 5.f);
    // A scalar domain fills x and leaves the other axes at 0.
    EXPECT_EQ(constant.getRandomFloat3(), float3(5, 0, 0));
    Domain range;
    range.setRange(2, 2);
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ(range.getRandomFloat(), 2.f);
    }
}

TEST_F(DomainDraws, BoxTakesOneDrawPerAxisInOrder)
{
    Domain d;
    d.setBox(float3(0, 10, 20), float3(1, 12, 24));
    const float3 p = d.getRandomFloat3();
    srand48(1234);
    // Separate statements fix the order of the draws, as C++ leaves the order in which function
    // arguments are evaluated open. Each draw u then maps to (max - min) * u + min, so y becomes 2
    // * u2 + 10.
    const float u1 = math::RandomUtil::random();
    const float u2 = math::RandomUtil::random();
    const float u3 = math::RandomUtil::random();
    EXPECT_EQ(p, float3(u1, 2 * u2 + 10, 4 * u3 + 20));
}

TEST_F(DomainDraws, ThreeDimensionalShapeDrawnIn2DConsumesSameDraws)
{
    Domain d;
    d.setCylinder(float3(0, 0, 0), float3(1, 2, 3), 0.5f, 1.f);
    // The 2D draw has to use up as many random numbers as the 3D one. Otherwise the choice of call
    // would shift all later draws from the same seed.
    const float2 flat = d.getRandomFloat2();
    const long after2D = lrand48();
    srand48(1234);
    const float3 full = d.getRandomFloat3();
    EXPECT_EQ(lrand48(), after2D);
    EXPECT_EQ(flat, full.xy());
}

TEST_F(DomainDraws, TriangleStoresEdgesAndStaysInside)
{
    Domain d;
    d.setTriangle(float3(0, 0, 0), float3(1, 0, 0), float3(0, 1, 0));
    // Parameters 3 to 5 and 6 to 8 hold the two edges that leave the first corner. That corner is
    // the origin here, so the edges equal the other two corners and only 3 and 7 are 1.
    for (int i = 3; i < 9; ++i)
    {
        EXPECT_EQ(d.getParameter(i), (i == 3 || i == 7) ? 1.f : 0.f) << "parameter " << i;
    }
    for (int i = 0; i < DRAWS; ++i)
    {
        const float3 p = d.getRandomFloat3();
        ASSERT_GE(p.x, 0.f);
        ASSERT_GE(p.y, 0.f);
        // The line x + y = 1 is the long side; without this check, points from the other half of
        // the unit square would pass.
        ASSERT_LE(p.x + p.y, 1.f);
        ASSERT_EQ(p.z, 0.f);
    }
}

TEST_F(DomainDraws, Triangle2DStaysInsideOffsetTriangle)
{
    Domain d;
    d.setTriangle2D(float2(1, 1), float2(3, 1), float2(1, 5));
    for (int i = 0; i < DRAWS; ++i)
    {
        const float2 p = d.getRandomFloat2();
        ASSERT_GE(p.x, 1.f);
        ASSERT_GE(p.y, 1.f);
        // The sides are 2 long in x and 4 long in y. Dividing the offsets by these gives fractions
        // whose sum is at most 1 inside the triangle.
        ASSERT_LE((p.x - 1) / 2 + (p.y - 1) / 4, 1.f + 1e-6f);
    }
}

TEST_F(DomainDraws, RectangleUsesArgumentsAsEdgeVectors)
{
    Domain d;
    d.setRectangle(float3(0, 0, 0), float3(2, 0, 0), float3(0, 3, 0));
    // The second and third arguments are edge vectors and not corners. Parameter 3 is the x of the
    // first edge and 7 the y of the second.
    EXPECT_EQ(d.getParameter(3), 2.f);
    EXPECT_EQ(d.getParameter(7), 3.f);
    for (int i = 0; i < DRAWS; ++i)
    {
        const float3 p = d.getRandomFloat3();
        ASSERT_GE(p.x, 0.f);
        ASSERT_LE(p.x, 2.f);
        ASSERT_GE(p.y, 0.f);
        ASSERT_LE(p.y, 3.f);
    }
}

TEST_F(DomainDraws, DiskWithEqualRadiiDrawsCircleInItsPlane)
{
    Domain d;
    d.setDisk(float3(0, 0, 0), float3(0, 0, 1), 1, 1);
    for (int i = 0; i < 200; ++i)
    {
        const float3 p = d.getRandomFloat3();
        // Equal inner and outer radii leave no spread, so each point lies on the circle itself.
        ASSERT_NEAR(math::length(p), 1.f, 1e-5f);
        ASSERT_EQ(p.z, 0.f);
    }
}

TEST_F(DomainDraws, TiltedDiskLiesInPlanePerpendicularToNormal)
{
    Domain d;
    const float3 center(1, 2, 3);
    const float3 normal(0, 2, 2);
    d.setDisk(center, normal, 0.5f, 2);
    for (int i = 0; i < 200; ++i)
    {
        const float3 offset = d.getRandomFloat3() - center;
        // The normal passed in is not of unit length. It is normalized here so that the dot
        // product is the distance from the plane of the disk.
        ASSERT_NEAR(math::dot(offset, math::normalize0(normal)), 0.f, 1e-5f);
        ASSERT_GE(math::length(offset), 0.5f - 1e-5f);
        ASSERT_LE(math::length(offset), 2.f + 1e-5f);
    }
}

// The distance laws favour the outer radius: half of the draws land in the outer quarter of a disk's
// ring and within an eighth of the outer radius of a sphere's shell.
TEST_F(DomainDraws, HalfOfDiskAndSphereDrawsLieNearOuterRadius)
{
    Domain disk;
    disk.setDisk(float3(0, 0, 0), float3(0, 0, 1), 0, 1);
    Domain sphere;
    sphere.setSphere(float3(0, 0, 0), 0, 1);
    int outerDisk = 0;
    int outerSphere = 0;
    for (int i = 0; i < DRAWS; ++i)
    {
        // Each comparison adds 1 for a hit and 0 for a miss.
        outerDisk += math::length(disk.getRandomFloat3()) >= 0.75f;
        outerSphere += math::length(sphere.getRandomFloat3()) >= 0.875f;
    }
    // An even spread would put 1 - 0.75 * 0.75 = 0.44 of the disk draws and about 0.33 of the
    // sphere draws in these zones, so it fails both checks. With 4000 draws the share varies by
    // about 0.008, well within the tolerance.
    EXPECT_NEAR(outerDisk / float(DRAWS), 0.5f, 0.05f);
    EXPECT_NEAR(outerSphere / float(DRAWS), 0.5f, 0.05f);
}

TEST_F(DomainDraws, SphereWithEqualRadiiDrawsItsSurfaceAroundCenter)
{
    Domain d;
    d.setSphere(float3(5, 0, -1), 2, 2);
    for (int i = 0; i < 200; ++i)
    {
        // Subtracting the center first makes the length a distance from it, which has to equal the
        // single radius.
        ASSERT_NEAR(math::length(d.getRandomFloat3() - float3(5, 0, -1)), 2.f, 1e-5f);
    }
}

TEST_F(DomainDraws, CylinderStaysBetweenItsEnds)
{
    Domain d;
    const float3 a(1, 1, 1);
    const float3 axis(0, 0, 4);
    d.setCylinder(a, a + axis, 1, 2);
    for (int i = 0; i < 500; ++i)
    {
        const float3 offset = d.getRandomFloat3() - a;
        ASSERT_GE(offset.z, 0.f);
        ASSERT_LE(offset.z, 4.f);
        // The axis runs along z, so the distance from it depends on x and y alone.
        const float radius = math::length(math::float2(offset.x, offset.y));
        ASSERT_GE(radius, 1.f - 1e-5f);
        ASSERT_LE(radius, 2.f + 1e-5f);
    }
}

TEST_F(DomainDraws, Circle2DInThreeDimensionsHasZeroDepth)
{
    Domain d;
    d.setCircle2D(float2(3, 4), 1, 1);
    const float3 p = d.getRandomFloat3();
    EXPECT_EQ(p.z, 0.f);
    EXPECT_NEAR(math::length(p.xy() - float2(3, 4)), 1.f, 1e-5f);

    // Both calls start from the same seed, which shows that the scalar draw is the x of the 2D
    // draw.
    srand48(99);
    const float x = d.getRandomFloat();
    srand48(99);
    EXPECT_EQ(x, d.getRandomFloat2().x);
}

TEST_F(DomainDraws, PointTypesDrawTheirPoint)
{
    Domain d;
    d.setPoint(float3(1, 2, 3));
    EXPECT_EQ(d.getRandomFloat3(), float3(1, 2, 3));
    // Drawing a 3D point in 2D drops z, and drawing a 2D point in 3D sets z to 0.
    EXPECT_EQ(d.getRandomFloat2(), float2(1, 2));
    d.setPoint2D(float2(7, 8));
    EXPECT_EQ(d.getRandomFloat3(), float3(7, 8, 0));
}

TEST_F(DomainDraws, LinesDrawBetweenTheirEnds)
{
    Domain line;
    line.setLine(float3(0, 0, 0), float3(2, 4, 6));
    const float3 p = line.getRandomFloat3();
    // One random number places the point along the whole line, so y stays twice x and z three
    // times x. Separate draws per axis, as in a box, would break these ratios.
    EXPECT_FLOAT_EQ(p.y, 2 * p.x);
    EXPECT_FLOAT_EQ(p.z, 3 * p.x);
    Domain line2D;
    line2D.setLine2D(float2(1, 1), float2(1, 5));
    const float2 q = line2D.getRandomFloat2();
    // Both ends have x = 1, so interpolation must return it exactly.
    EXPECT_EQ(q.x, 1.f);
    EXPECT_GE(q.y, 1.f);
    EXPECT_LE(q.y, 5.f);
}

} // namespace

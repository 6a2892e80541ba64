/*
 * Checks the shared collision filters, first by their bits and then by their effect. The first
 * test compares each filter with a table and creates them twice. The fixture class puts filters on
 * real Box2D fixtures and asks Box2D's contact filter about pairs of them, without stepping the
 * world. The last test shows that an area query ignores the filters.
 */
#include "world/physics/CollisionFiltersUtils.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <vector>

namespace zq
{
namespace
{

struct FilterCase
{
    // The address of the shared pointer, so the pointer itself can be checked for null.
    const b2Filter* const* filter;
    uint16_t category;
    uint16_t mask;
    int16_t group;
};

TEST(CollisionFiltersUtils, StoresTheNineFilters)
{
    CollisionFiltersUtils::Create();
    const FilterCase cases[] = {
        {&CollisionFilters::Static, 0x0001, 0xFFFF, 0},
        {&CollisionFilters::Dynamic, 0x0002, 0x0103, 0},
        {&CollisionFilters::Rope, 0x0004, 0x0101, -1},
        {&CollisionFilters::Debris, 0x0008, 0x0001, -6},
        {&CollisionFilters::Selection, 0x0010, 0x0000, 0},
        {&CollisionFilters::PipeFilling, 0x0040, 0x0141, 0},
        {&CollisionFilters::Topping, 0x0080, 0x0080, 0},
        {&CollisionFilters::ReturnAreaBound, 0x0100, 0x0100, 0},
        {&CollisionFilters::NonCollidable, 0x0000, 0x0000, 0},
    };
    for (const FilterCase& c : cases)
    {
        ASSERT_NE(*c.filter, nullptr);
        EXPECT_EQ((*c.filter)->categoryBits, c.category);
        EXPECT_EQ((*c.filter)->maskBits, c.mask);
        EXPECT_EQ((*c.filter)->groupIndex, c.group);
    }
    // A second Create must keep the same objects, since fixtures and tests may call it repeatedly.
    const b2Filter* first = CollisionFilters::Rope;
    CollisionFiltersUtils::Create();
    EXPECT_EQ(CollisionFilters::Rope, first);
    EXPECT_EQ(CollisionFilters::Rope->groupIndex, -1);
}

// Fixtures with the shared filters in one world, tested with Box2D's own collision rule.
class FilteredFixtures : public ::testing::Test
{
protected:
    FilteredFixtures() : world(b2Vec2(0.0f, -10.0f)) { CollisionFiltersUtils::Create(); }

    b2Fixture* Make(const b2Filter& filter, float x)
    {
        b2BodyDef bodyDef;
        bodyDef.type = b2_dynamicBody;
        bodyDef.position.Set(x, 0.0f);
        b2Body* body = world.CreateBody(&bodyDef);
        b2PolygonShape box;
        box.SetAsBox(0.1f, 0.1f);
        b2FixtureDef fixtureDef;
        fixtureDef.shape = &box;
        fixtureDef.filter = filter;
        return body->CreateFixture(&fixtureDef);
    }

    bool Collide(const b2Filter& a, const b2Filter& b)
    {
        // Box2D first looks at the groups: two equal negative ones never collide. Otherwise each
        // mask must contain the other's category. The positions do not matter here.
        return rule.ShouldCollide(Make(a, 0.0f), Make(b, 0.0f));
    }

    b2World world;
    b2ContactFilter rule;
};

TEST_F(FilteredFixtures, DynamicItemsMeetScenerySceneryMeetsEverything)
{
    // For Dynamic and Static, 0x0103 & 0x0001 and 0xFFFF & 0x0002 are both non-zero, so they
    // collide.
    EXPECT_TRUE(Collide(*CollisionFilters::Dynamic, *CollisionFilters::Dynamic));
    EXPECT_TRUE(Collide(*CollisionFilters::Dynamic, *CollisionFilters::Static));
    EXPECT_TRUE(Collide(*CollisionFilters::Rope, *CollisionFilters::Static));
    EXPECT_TRUE(Collide(*CollisionFilters::Debris, *CollisionFilters::Static));
}

TEST_F(FilteredFixtures, RopesMissItemsAndEachOther)
{
    // The Dynamic mask 0x0103 lacks the Rope bit 0x0004. Two ropes are kept apart by their common
    // group -1.
    EXPECT_FALSE(Collide(*CollisionFilters::Dynamic, *CollisionFilters::Rope));
    EXPECT_FALSE(Collide(*CollisionFilters::Rope, *CollisionFilters::Rope));
    EXPECT_FALSE(Collide(*CollisionFilters::Debris, *CollisionFilters::Dynamic));
}

TEST_F(FilteredFixtures, SelectionAndNonCollidableTouchNothing)
{
    const b2Filter* all[] = {
        CollisionFilters::Static,  CollisionFilters::Dynamic,         CollisionFilters::Rope,
        CollisionFilters::Debris,  CollisionFilters::Selection,       CollisionFilters::PipeFilling,
        CollisionFilters::Topping, CollisionFilters::ReturnAreaBound, CollisionFilters::NonCollidable};
    for (const b2Filter* other : all)
    {
        // Static accepts every category, yet an empty mask on one side is enough to refuse the
        // pair.
        EXPECT_FALSE(Collide(*CollisionFilters::Selection, *other));
        EXPECT_FALSE(Collide(*CollisionFilters::NonCollidable, *other));
    }
}

struct Collector : b2QueryCallback
{
    bool ReportFixture(b2Fixture* fixture) override
    {
        found.push_back(fixture);
        // True asks Box2D to go on with the query, so a second hit would be collected too.
        return true;
    }
    std::vector<b2Fixture*> found;
};

TEST_F(FilteredFixtures, SelectionShapesAreStillFoundByAreaQueries)
{
    b2Fixture* picking = Make(*CollisionFilters::Selection, 2.0f);
    Collector collector;
    b2AABB box;
    // The query box lies wholly inside the fixture, which spans 1.9 to 2.1 in x. The fixture can
    // be found without a step, because creating it enters it in the broad phase.
    box.lowerBound.Set(1.96f, -0.04f);
    box.upperBound.Set(2.04f, 0.04f);
    world.QueryAABB(&collector, box);
    ASSERT_EQ(collector.found.size(), 1u);
    EXPECT_EQ(collector.found[0], picking);
}

} // namespace
} // namespace zq

/*
 * Checks the tuning values that the balloon and the spring put into a TweakRegistry. Each test
 * lists the expected entries in order of registration, fills a new registry and passes both to
 * ExpectRegistered, which compares them position by position. Reordering the registrations
 * therefore fails the tests, just as a changed name or limit does.
 */
#include "world/base/tweaks/TweakRegistry.h"
#include "world/items/machines/SpringUtils.h"
#include "world/items/objects/BalloonUtils.h"

#include <gtest/gtest.h>

namespace zq
{
namespace
{

struct ExpectedTweak
{
    const char* name;
    const char* description;
    // Address of the tuned variable, not its value, so changing a default does not affect these
    // tests.
    const float* value;
    float minimum;
    float maximum;
};

void ExpectRegistered(const TweakRegistry& registry, const ExpectedTweak* expected, int count)
{
    // Has to hold before the loop, which reads the registry at each index below count.
    ASSERT_EQ(registry.GetCount(), count);
    for (int i = 0; i < count; ++i)
    {
        const Tweak& tweak = *registry.Get(i);
        // Adds the tweak's name to failure messages, which would otherwise not tell which entry
        // differs.
        SCOPED_TRACE(expected[i].name);
        EXPECT_STREQ(tweak.name, expected[i].name);
        EXPECT_STREQ(tweak.description, expected[i].description);
        EXPECT_EQ(tweak.type, TweakType::Float);
        // Pointer comparison: the tweak must refer to the variable itself, as a copy would leave
        // edits without effect.
        EXPECT_EQ(tweak.value, expected[i].value);
        EXPECT_EQ(tweak.minimum, expected[i].minimum);
        EXPECT_EQ(tweak.maximum, expected[i].maximum);
        EXPECT_EQ(tweak.writeType, Tweak::ReadWrite);
    }
}

TEST(ItemTweaks, BalloonRegistersItsFiveTuningValues)
{
    const ExpectedTweak expected[] = {
        {"balloon/buuyancy", "Buoyancy", &BalloonUtils::Buoyancy, 100.0f, 2000.0f},
        {"balloon/heightfactor", "Height factor", &BalloonUtils::HeightFactor, 0.0f, 1.0f},
        {"balloon/drag", "Drag", &BalloonUtils::Drag, 100.0f, 2000.0f},
        {"balloon/drag2", "Drag 2", &BalloonUtils::Drag2, 0.0f, 200.0f},
        {"balloon/maxdrag", "Max drag", &BalloonUtils::MaxDrag, 1000.0f, 10000.0f},
    };
    // A new registry per test keeps the count exact and free of other items' tweaks.
    TweakRegistry registry;
    BalloonUtils::RegisterTweaks(registry);
    ExpectRegistered(registry, expected, 5);
}

TEST(ItemTweaks, SpringRegistersItsFourTuningValues)
{
    const ExpectedTweak expected[] = {
        {"spring/minfreq", "Min freq", &SpringUtils::MinFrequency, 1.0f, 1000.0f},
        {"spring/maxfreq", "Max freq", &SpringUtils::MaxFrequency, 1.0f, 1000.0f},
        {"spring/normaldamping", "Normal damping", &SpringUtils::NormalDamping, 0.0f, 1.0f},
        {"spring/compresseddamping", "Compressed damping", &SpringUtils::CompressedDamping, 0.0f, 1.0f},
    };
    TweakRegistry registry;
    SpringUtils::RegisterTweaks(registry);
    ExpectRegistered(registry, expected, 4);
}

} // namespace
} // namespace zq

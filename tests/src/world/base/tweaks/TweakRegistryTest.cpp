/*
 * Tests tweaks, named descriptions of program variables with a type, bounds and write access, and
 * the registry that lists them. A tweak points at its variable instead of holding a value, so the
 * variable must outlive it. The registry keeps its own copies in the order they were added and
 * finds them by index or exact name. The string helpers turn the enums into text.
 */
#include "world/base/tweaks/TweakRegistry.h"
#include "world/base/tweaks/TweakRegistryUtils.h"
#include "world/base/tweaks/TweakUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace zq
{
namespace
{

TEST(Tweak, DefaultIsAnEmptyReadWriteSlotWithBoundsZeroToHundred)
{
    // An empty slot has bounds 0 and 100, unlike the typed constructors without bounds, which
    // store -1 for both.
    const Tweak tweak;
    EXPECT_EQ(tweak.type, TweakType::None);
    EXPECT_STREQ(tweak.name, "");
    EXPECT_STREQ(tweak.description, "");
    EXPECT_EQ(tweak.value, nullptr);
    EXPECT_EQ(tweak.minimum, 0.0f);
    EXPECT_EQ(tweak.maximum, 100.0f);
    EXPECT_EQ(tweak.writeType, Tweak::ReadWrite);
}

TEST(Tweak, TypedConstructorsKeepTheVariableAndTheirBounds)
{
    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    Vec4 position = {};
    Vec2 offset = {};
    Color tint = {};
    // Each row uses another constructor overload, chosen by the pointer type, and that choice
    // alone sets the type. All are read-only, so a constructor that ignored the argument and kept
    // the read-write default would fail.
    const struct
    {
        Tweak tweak;
        TweakType::Enum type;
        void* value;
        float minimum;
        float maximum;
    } cases[] = {
        {Tweak(&flag, "flag", "Flag", Tweak::ReadOnly), TweakType::Bool, &flag, -1.0f, -1.0f},
        {Tweak(&count, "count", "Count", -5, 20, Tweak::ReadOnly), TweakType::Int, &count, -5.0f, 20.0f},
        {Tweak(&speed, "speed", "Speed", 0.5f, 10.0f, Tweak::ReadOnly), TweakType::Float, &speed, 0.5f,
         10.0f},
        {Tweak(&position, "position", "Position", Tweak::ReadOnly), TweakType::Vec4, &position, -1.0f, -1.0f},
        {Tweak(&offset, "offset", "Offset", Tweak::ReadOnly), TweakType::Vec2, &offset, -1.0f, -1.0f},
        {Tweak(&tint, "tint", "Tint", Tweak::ReadOnly), TweakType::Color, &tint, -1.0f, -1.0f},
    };
    for (const auto& c : cases)
    {
        // Adds the tweak's name to a failure message, since all rows share the same expectations.
        SCOPED_TRACE(c.tweak.name);
        EXPECT_EQ(c.tweak.type, c.type);
        EXPECT_EQ(c.tweak.value, c.value);
        EXPECT_EQ(c.tweak.minimum, c.minimum);
        EXPECT_EQ(c.tweak.maximum, c.maximum);
        EXPECT_EQ(c.tweak.writeType, Tweak::ReadOnly);
    }
}

TEST(Tweak, CutsLongNamesAndDescriptionsAtCopy)
{
    float value = 0.0f;
    // Both texts are longer than their limits. Text beyond a limit is dropped, so a lookup with
    // the full long name would not match the stored one.
    const std::string name(40, 'n');
    const std::string description(80, 'd');
    const Tweak tweak(&value, name.c_str(), description.c_str(), 0.0f, 1.0f, Tweak::ReadWrite);
    EXPECT_EQ(std::string(tweak.name), name.substr(0, Tweak::MaxNameLength));
    EXPECT_EQ(std::string(tweak.description), description.substr(0, Tweak::MaxDescriptionLength));
}

TEST(TweakRegistry, FindsTweaksByExactNameInRegistrationOrder)
{
    float a = 0.0f;
    float b = 0.0f;
    TweakRegistry registry;
    EXPECT_EQ(registry.Find("a"), nullptr);
    // The argument is a temporary that is gone by the next line, so the registry has to copy it.
    registry.Add(Tweak(&a, "a", "First", 0.0f, 1.0f, Tweak::ReadWrite));
    registry.Add(Tweak(&b, "a/b", "Second", 0.0f, 1.0f, Tweak::ReadWrite));

    // Stops the test here on a wrong count, because the lines below dereference the results.
    ASSERT_EQ(registry.GetCount(), 2);
    EXPECT_EQ(registry.Get(0)->value, &a);
    EXPECT_EQ(registry.Get(1)->value, &b);
    EXPECT_EQ(registry.Get(2), nullptr);
    EXPECT_EQ(registry.Get(-1), nullptr);
    EXPECT_EQ(registry.Find("a/b")->value, &b);
    EXPECT_EQ(registry.FindIndex("a/b"), 1);
    // Part of a name finds nothing, even though "a/" begins a registered one. A null name also
    // gives null.
    EXPECT_EQ(registry.Find("a/"), nullptr);
    EXPECT_EQ(registry.Find(nullptr), nullptr);

    registry.Reset();
    EXPECT_EQ(registry.GetCount(), 0);
    EXPECT_EQ(registry.Find("a"), nullptr);
}

TEST(TweakUtils, NamesWriteTypesAndTweakTypes)
{
    EXPECT_STREQ(TweakUtils::GetWriteTypeString(Tweak::ReadWrite), "RW");
    EXPECT_STREQ(TweakUtils::GetWriteTypeString(Tweak::ReadOnly), "RO");
    // The cast makes a value outside the two named ones, which must still give text.
    EXPECT_STREQ(TweakUtils::GetWriteTypeString(static_cast<Tweak::WriteType>(2)), "Unknown");

    // The index is the enum's numeric value, so reordering the enum breaks this table. The last
    // entry covers a value past the named types.
    const char* const typeNames[] = {"Unknown", "bool", "int", "float", "vec4", "vec2", "color", "Unknown"};
    for (int type = 0; type < 8; ++type)
    {
        EXPECT_STREQ(TweakRegistryUtils::GetTypeString(static_cast<TweakType::Enum>(type)), typeNames[type]);
    }
}

} // namespace
} // namespace zq

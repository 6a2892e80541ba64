/*
 * Checks JSONObject as a light view into a parsed tree: lookups by name and position, fallbacks
 * for absent or differently typed values, and ownership of the tree. An object built from text
 * owns the tree it parsed, while getObject and copies give views into it. The ownership tests
 * therefore end the life of one object and read through another.
 */
#include "util/JSONObject.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{

// Mixes value types on purpose, including near misses such as the number 1, which is no boolean,
// and the text "7", which is no number.
const char* const reply = R"({"Title": "x", "count": 2.9, "ratio": 0.5, "flag": true, "one": 1, "text": "7",
                              "items": [10, "s", false, {"name": "n"}], "nothing": null})";

TEST(JSONObject, InvalidTextGivesAViewWithoutValueAndFallbacks)
{
    const util::JSONObject view("{not json");
    EXPECT_TRUE(view.isNull());
    EXPECT_EQ(0, view.getArraySize());
    EXPECT_EQ(nullptr, view.getString("Title"));
    // With no value to look into, a getter returns the caller's fallback, here 4, or its default
    // when none is passed.
    EXPECT_EQ(4, view.getInt("count", 4));
    EXPECT_FLOAT_EQ(1.5f, view.getFloat("ratio", 1.5f));
    EXPECT_TRUE(view.getBool("flag", true));
    EXPECT_TRUE(view.getObject("items").isNull());
    EXPECT_TRUE(view.getObjectAt(0).isNull());
    EXPECT_EQ(0, view.getIntAt(0));
}

TEST(JSONObject, MemberNamesMatchWithoutRegardToCase)
{
    const util::JSONObject view(reply);
    ASSERT_NE(nullptr, view.getString("title"));
    EXPECT_STREQ("x", view.getString("title"));
}

TEST(JSONObject, GettersReadOnlyTheirOwnType)
{
    const util::JSONObject view(reply);
    // The fraction is cut off, not rounded: 2.9 reads as 2.
    EXPECT_EQ(2, view.getInt("count", -1));
    EXPECT_FLOAT_EQ(0.5f, view.getFloat("ratio", -1.0f));
    EXPECT_TRUE(view.getBool("flag", false));
    EXPECT_FALSE(view.getBool("one", false));
    EXPECT_EQ(-1, view.getInt("text", -1));
    EXPECT_EQ(nullptr, view.getString("one"));
    EXPECT_EQ(-1, view.getInt("missing", -1));
    // A JSON null that is present still counts as a value. isNull() tells that the view found
    // nothing, not that it found a null.
    EXPECT_FALSE(view.getObject("nothing").isNull());
}

TEST(JSONObject, ElementsAreReadByPositionWithFallbacks)
{
    const util::JSONObject view(reply);
    const util::JSONObject items = view.getObject("items");
    ASSERT_EQ(4, items.getArraySize());
    EXPECT_EQ(10, items.getIntAt(0));
    EXPECT_FLOAT_EQ(10.0f, items.getFloatAt(0));
    EXPECT_STREQ("s", items.getStringAt(1));
    EXPECT_FALSE(items.getBoolAt(2));
    EXPECT_STREQ("n", items.getObjectAt(3).getString("name"));
    // Element 1 is a string, so reading it as an integer gives the default 0.
    EXPECT_EQ(0, items.getIntAt(1));
    EXPECT_EQ(nullptr, items.getStringAt(0));
    EXPECT_TRUE(items.getObjectAt(5).isNull());
    EXPECT_TRUE(items.getObjectAt(-1).isNull());
}

TEST(JSONObject, CopiesAndAssignedViewsNeverFreeTheOwnersTree)
{
    util::JSONObject owner(reply);
    {
        const util::JSONObject copy(owner);
        util::JSONObject assigned;
        assigned = owner;
        EXPECT_STREQ("x", copy.getString("title"));
    }
    // The copy and the assigned view are gone by now. Had either freed the tree, this read would
    // touch released memory.
    EXPECT_STREQ("x", owner.getString("title"));

    // An owner moved through the root keeps its tree alive for the views into it.
    owner = owner.getObject("items");
    EXPECT_EQ(4, owner.getArraySize());
    EXPECT_STREQ("s", owner.getStringAt(1));
}

TEST(JSONObject, AnOwnerReturnedByValueKeepsItsTree)
{
    const auto parse = [](const char* text)
    {
        // The local owner ends with the call, so the tree has to pass to the returned object for
        // the caller to read it.
        util::JSONObject parsed(text);
        return parsed;
    };
    const util::JSONObject view = parse(reply);
    EXPECT_STREQ("x", view.getString("title"));

    util::JSONObject target(R"({"a": 1})");
    // The target already owns a tree here, so assignment has to replace both that tree and the
    // view into it.
    target = parse(reply);
    EXPECT_STREQ("x", target.getString("title"));
}

TEST(JSONObject, MovedFromOwnerStillViewsATreeItOwns)
{
    util::JSONObject source(reply);
    {
        util::JSONObject target(R"({"a": {"b": 7}})");
        // The target now views the inner object while still owning the whole tree. The move has to
        // carry both over, which is why the source later finds "b" directly, without going through
        // "a".
        target = target.getObject("a");
        target = std::move(source);
        EXPECT_STREQ("x", target.getString("title"));
    }
    // The target's former tree moved over, and the target has freed the reply with it.
    EXPECT_EQ(7, source.getInt("b", 0));
    EXPECT_EQ(nullptr, source.getString("title"));
}

} // namespace

/*
 * Replaces keys in a text with fixed strings or with texts looked up by ID in a TextGroup. Pairs
 * are added to a formatter, and format is then called with a group or with null, or through the
 * group's getFormatted.
 */
#include "game/TextFormatter.h"

#include "game/TextGroup.h"

#include <gtest/gtest.h>

namespace
{

TEST(TextFormatter, ReplacesEveryOccurrenceLeftToRight)
{
    game::TextFormatter formatter;
    formatter.addPair("{0}", "12", false);
    EXPECT_EQ(formatter.format("{0} of {0}!", nullptr), "12 of 12!");
    EXPECT_EQ(formatter.format("none here", nullptr), "none here");
    EXPECT_EQ(formatter.format("", nullptr), "");
    // Adding a key again replaces its insertion.
    formatter.addPair("{0}", "x", false);
    EXPECT_EQ(formatter.format("{0}{0}", nullptr), "xx");
    formatter.removePair("{0}");
    formatter.removePair("{9}");
    EXPECT_EQ(formatter.format("{0}", nullptr), "{0}");
}

TEST(TextFormatter, TextIdsComeFromTheGroup)
{
    game::TextFormatter formatter;
    formatter.addPair("%name%", "PLAYER", true);
    // Without a group the ID itself is inserted.
    EXPECT_EQ(formatter.format("Hi %name%", nullptr), "Hi PLAYER");
    game::TextGroup group;
    group.put("PLAYER", "Ann");
    group.put("GREETING", "Hi %name%, bye %name%");
    EXPECT_EQ(group.getFormatted("GREETING", formatter), "Hi Ann, bye Ann");
    // An ID the group lacks goes in as itself and is filed.
    formatter.addPair("%place%", "TOWN", true);
    EXPECT_EQ(formatter.format("in %place%", &group), "in TOWN");
    lang::Array<lang::String> ids;
    group.getIDs(ids);
    EXPECT_EQ(ids.size(), 3);
}

TEST(TextFormatter, SearchResumesAtTheInsertionUnlessItHoldsItsKey)
{
    game::TextFormatter joined;
    // The insertion's end and the text after it form the key again.
    joined.addPair("ab", "xa", false);
    // "abb" becomes "xab"; the search resumes at the inserted "xa", finds "ab" again and gives
    // "xxa".
    EXPECT_EQ(joined.format("abb", nullptr), "xxa");
    game::TextFormatter selfContaining;
    selfContaining.addPair("{0}", "<{0}>", false);
    // Here the search goes on behind the insertion, as it would otherwise never end.
    EXPECT_EQ(selfContaining.format("{0} and {0}", nullptr), "<{0}> and <{0}>");
    game::TextFormatter viaGroup;
    viaGroup.addPair("$", "LOOP", true);
    game::TextGroup group;
    group.put("LOOP", "$$");
    // The check applies to the text looked up, not to the ID.
    EXPECT_EQ(viaGroup.format("a$b", &group), "a$$b");
}

} // namespace

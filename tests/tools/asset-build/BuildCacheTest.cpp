/*
 * A BuildCache keeps bytes under a key in a folder, and within narrows it to a named part of that
 * folder. What keep stores, find hands back through its second argument, but only if the entry is
 * still whole; otherwise it returns false. Keys come from keyOf, which turns a list of inputs into
 * one string.
 */
#include "asset-build/BuildCache.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{

using assetbuild::BuildCache;

// Bytes of every kind, a zero among them, as a picture or a clip holds.
const std::string CLIP = std::string("ID3\0\x01\xff\n", 7) + std::string(300, 'x');

TEST(BuildCache, FindsWhatAnotherBuildKept)
{
    const test::TempDir temp;
    // Each line builds a new cache object over the same folder, so a hit can only come from disk.
    BuildCache(temp.file("cache")).within("sounds").keep("k1", CLIP);
    std::string bytes;
    EXPECT_TRUE(BuildCache(temp.file("cache")).within("sounds").find("k1", bytes));
    EXPECT_EQ(bytes, CLIP);
    EXPECT_FALSE(BuildCache(temp.file("cache")).within("sounds").find("k2", bytes));
    // The same key under another name is a separate entry.
    EXPECT_FALSE(BuildCache(temp.file("cache")).within("art").find("k1", bytes));

    // An empty folder keeps nothing.
    const BuildCache none("");
    none.within("sounds").keep("k1", CLIP);
    EXPECT_FALSE(none.keeps() || none.within("sounds").keeps());
    EXPECT_FALSE(none.within("sounds").find("k1", bytes));
}

TEST(BuildCache, DamagedEntryIsMissing)
{
    const struct
    {
        const char* damage;
        // Bytes taken off the end. The clip is 307 bytes and the check after it 16, so cutting 307
        // leaves as many bytes as a check has, and cutting 323 leaves none.
        size_t cut;
        std::string append;
        // Index of the byte to change, or npos for none: 3 falls in the clip and 309 in the check.
        size_t flip;
    } cases[] = {
        {"cut short", 1, "", std::string::npos},
        {"cut to the check's length", CLIP.size(), "", std::string::npos},
        {"emptied", CLIP.size() + 16, "", std::string::npos},
        {"grown", 0, "y", std::string::npos},
        {"a changed byte", 0, "", 3},
        {"a changed check", 0, "", CLIP.size() + 2},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.damage);
        const test::TempDir temp;
        const BuildCache cache(temp.path());
        cache.keep("key", CLIP);
        std::string bytes = test::TempDir::read(temp.file("key"));
        bytes = bytes.substr(0, bytes.size() - entry.cut) + entry.append;
        if (entry.flip != std::string::npos)
        {
            // Turns over one bit and keeps the length, so a test of size alone would miss it.
            bytes[entry.flip] ^= 4;
        }
        temp.write("key", bytes);
        // Shows that a failed find leaves the caller's string as it was.
        std::string found = "untouched";
        EXPECT_FALSE(cache.find("key", found));
        EXPECT_EQ(found, "untouched");
        // Kept again, it is whole.
        cache.keep("key", CLIP);
        EXPECT_TRUE(cache.find("key", found));
        EXPECT_EQ(found, CLIP);
    }
}

TEST(BuildCache, KeyTellsEveryListOfInputsApart)
{
    // The first three lists join to the same text, the fourth differs in order only, the fifth
    // adds an empty string, and the sixth holds a zero byte that must count instead of ending the
    // string.
    const std::vector<std::vector<std::string>> lists = {
        {"ab", "c"}, {"a", "bc"}, {"abc"}, {"c", "ab"}, {"ab", "c", ""}, {std::string("ab\0", 3), "c"}, {}};
    for (size_t a = 0; a < lists.size(); ++a)
    {
        EXPECT_EQ(BuildCache::keyOf(lists[a]), BuildCache::keyOf(lists[a]));
        EXPECT_EQ(BuildCache::keyOf(lists[a]).size(), 40u);
        // Starting at a + 1 compares each pair once: 21 pairs for the seven lists.
        for (size_t b = a + 1; b < lists.size(); ++b)
        {
            EXPECT_NE(BuildCache::keyOf(lists[a]), BuildCache::keyOf(lists[b])) << a << " " << b;
        }
    }
}

} // namespace

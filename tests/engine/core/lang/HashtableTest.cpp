/*
 * Exercises Hashtable through its public calls: creation of buckets on demand, growth, keys with
 * equal hashes, lookup, removal, iteration and copying. Small tests fill a table and read it back
 * through get, containsKey and size. The iteration and churn tests apply the same changes to a
 * std::map and compare the two. contents turns a table into such a map, so the order of iteration
 * does not matter.
 */
#include "lang/Hashtable.h"
#include "lang/HashtableIterator.h"
#include "lang/Ptr.h"
#include "lang/String.h"
#include "lang/Tuple.h"

#include "engine/core/lang/StringPrinter.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using lang::Hashtable;
using lang::String;

namespace
{

typedef Hashtable<String, int> StringTable;

std::map<String, int> contents(const StringTable& table)
{
    std::map<String, int> pairs;
    // A default-constructed iterator marks the end. emplace yields false for a key that is already
    // in the map, which exposes a pair visited twice.
    for (lang::HashtableIterator<String, int> i(table); i != lang::HashtableIterator<String, int>(); ++i)
    {
        EXPECT_TRUE(pairs.emplace(i.key(), i.value()).second) << "visited twice: " << i.key().c_str();
    }
    return pairs;
}

// Inline and heap keys alike, so that growth moves both kinds.
String key(int i)
{
    char text[48];
    std::snprintf(text, sizeof text, i % 2 ? "key%d" : "Data/Levels/Location1/level%d.plist", i);
    return String(text);
}

} // namespace

TEST(Hashtable, CreatesItsBucketsOnFirstInsertion)
{
    StringTable table;
    EXPECT_EQ(0, table.capacity());
    // Lookups must work on a table without buckets and must not create them, so the capacity is
    // still 0 afterwards.
    EXPECT_EQ(0, table.get(String("a")));
    EXPECT_FALSE(table.containsKey(String("a")));
    EXPECT_EQ(0, table.capacity());
    table[String("a")] = 1;
    EXPECT_EQ(37, table.capacity());
    EXPECT_EQ(1, table.size());
}

TEST(Hashtable, GrowsWhenTheTwentySeventhKeyIsAdded)
{
    StringTable table;
    // The 26th put finds 25 pairs and leaves the 37 buckets alone. The next put finds 26 and grows
    // the table.
    for (int i = 0; i < 26; ++i)
    {
        table.put(key(i), i);
    }
    EXPECT_EQ(37, table.capacity());
    table.put(key(0), 100);
    EXPECT_EQ(67, table.capacity()) << "growth is checked before the lookup, also for a present key";
    table.put(key(26), 26);
    EXPECT_EQ(27, table.size());
    for (int i = 1; i <= 26; ++i)
    {
        EXPECT_EQ(i, table.get(key(i)));
    }
    EXPECT_EQ(100, table.get(key(0)));
}

TEST(Hashtable, NextCapacityFollowsThePrimeList)
{
    // Pairs of argument and result. The result is strictly larger than the argument: 36 gives 37,
    // but 37 gives 67.
    const int cases[][2] = {{0, 37},          {36, 37},         {37, 67},         {65542, 65543},
                            {129402, 129403}, {129403, 258807}, {129404, 258807}, {258807, 388211}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(c[1], lang::Hashtable_getLargerInt(c[0])) << c[0];
    }
}

TEST(Hashtable, FindsKeysThatShareAChain)
{
    // Both hash to 2112: 31 * 65 + 97 for Aa and 31 * 66 + 66 for BB. The assertion guards the
    // premise of the test.
    ASSERT_EQ(lang::Hash<String>()(String("Aa")), lang::Hash<String>()(String("BB")));
    StringTable table;
    table.put(String("Aa"), 1);
    table.put(String("BB"), 2);
    EXPECT_EQ(1, table.get(String("Aa")));
    EXPECT_EQ(2, table.get(String("BB")));
    // Removing one key must leave the other reachable, although their hashes are equal.
    table.remove(String("Aa"));
    EXPECT_FALSE(table.containsKey(String("Aa")));
    EXPECT_EQ(2, table.get(String("BB")));
    table.put(String("Aa"), 3);
    table.remove(String("BB"));
    EXPECT_EQ(3, table.get(String("Aa")));
    EXPECT_EQ(1, table.size());
}

TEST(Hashtable, HashesStringBytesUnsigned)
{
    EXPECT_EQ(0u, lang::Hash<String>()(String("")));
    // Each step multiplies by 31 and adds the next byte: 31 * 97 + 98 = 3105.
    EXPECT_EQ(31u * 'a' + 'b', lang::Hash<String>()(String("ab")));
    // As a signed char this byte would be -23 and would wrap to a huge unsigned value instead of
    // 233.
    EXPECT_EQ(0xe9u, lang::Hash<String>()(String("\xe9")));
    EXPECT_EQ(5u, lang::Hash<int>()(5));
}

TEST(Hashtable, LooksUpMissingKeysWithoutFilingThem)
{
    StringTable table;
    table.put(String("present"), 1);
    EXPECT_EQ(0, table.get(String("missing")));
    EXPECT_FALSE(table.containsKey(String("missing")));
    EXPECT_EQ(1, table.size());
    table.remove(String("missing"));
    EXPECT_EQ(1, table.size());

    const StringTable& constTable = table;
    // Unlike get, operator[] files a missing key with a default value, even through a const
    // reference, so the size rises to 2.
    EXPECT_EQ(0, constTable[String("filed")]);
    EXPECT_TRUE(table.containsKey(String("filed")));
    EXPECT_EQ(2, table.size());
}

TEST(Hashtable, YieldsNullForMissingPointerValues)
{
    Hashtable<int, String*> table;
    String value("v");
    table.put(3, &value);
    EXPECT_EQ(&value, table.get(3));
    EXPECT_EQ(nullptr, table.get(4));
    EXPECT_EQ(nullptr, table[40]);
}

TEST(Hashtable, IteratesEveryUsedPairOnce)
{
    StringTable table;
    std::map<String, int> expected;
    for (int i = 0; i < 100; ++i)
    {
        table.put(key(i), i);
        expected[key(i)] = i;
    }
    // Drops 0, 3, up to 99, which is 34 keys, and leaves 66 to be visited.
    for (int i = 0; i < 100; i += 3)
    {
        table.remove(key(i));
        expected.erase(key(i));
    }
    EXPECT_EQ(expected, contents(table));
    table.clear();
    EXPECT_EQ(0, table.size());
    EXPECT_TRUE(contents(table).empty());
    EXPECT_TRUE(contents(StringTable()).empty());
}

TEST(Hashtable, CopiesPairsButSharesPointedObjects)
{
    Hashtable<String, lang::Tuple<String, bool>> original;
    original[String("k")] = lang::Tuple<String, bool>{String("v"), true};
    Hashtable<String, lang::Tuple<String, bool>> copy(original);
    // The tuple is held by value, so changing it in the copy must not reach the original. Pointer
    // values below are copied as addresses.
    copy[String("k")].first = String("changed");
    EXPECT_EQ(String("v"), original.get(String("k")).first);
    EXPECT_TRUE(copy.get(String("k")).second);

    int target = 0;
    Hashtable<int, int*> pointers;
    pointers.put(1, &target);
    Hashtable<int, int*> pointerCopy;
    pointerCopy = pointers;
    EXPECT_EQ(&target, pointerCopy.get(1));

    // Assigning an empty table takes over its capacity of 0 as well, not just its lack of pairs.
    pointerCopy = Hashtable<int, int*>();
    EXPECT_EQ(0, pointerCopy.size());
    EXPECT_EQ(0, pointerCopy.capacity());
}

TEST(Hashtable, ReleasesItselfThroughPtr)
{
    lang::Ptr<StringTable> table(new StringTable());
    (*table)[String("key")] = 1;
    EXPECT_EQ(1, table->referenceCount());
}

TEST(Hashtable, AgreesWithAReferenceMapUnderChurn)
{
    // Few buckets' worth of keys, many collisions: exercises reuse of free pairs, unlinking and growth.
    std::mt19937 random(7);
    Hashtable<int, int> table;
    std::map<int, int> reference;
    for (int step = 0; step < 20000; ++step)
    {
        // The keys are multiples of 37 from 0 to 11063, which all leave the remainder 0 when
        // divided by the initial capacity.
        const int k = static_cast<int>(random() % 300) * 37;
        switch (random() % 4)
        {
        case 0:
            table.remove(k);
            reference.erase(k);
            break;
        case 1:
            // count comes first because reference[k] alone would insert a missing key and upset
            // the size comparison below.
            EXPECT_EQ(reference.count(k) ? reference[k] : 0, table.get(k));
            break;
        default:
            table.put(k, step);
            reference[k] = step;
            break;
        }
        ASSERT_EQ(static_cast<int>(reference.size()), table.size());
    }
    for (const auto& pair : reference)
    {
        EXPECT_EQ(pair.second, table.get(pair.first));
    }
}

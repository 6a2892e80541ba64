/*
 * Pins down how lang::Array grows, resets, searches, copies and destroys its elements. Several
 * tests read through data() beyond size() but within the capacity, because slots that fall out of
 * use are expected to hold a default value again. Counted and Tracked keep live counts from their
 * constructors and destructors, which turns a leaked reference or a slot built twice into a wrong
 * number. The helper templates run the same steps for element types of different sizes.
 */
#include "lang/Array.h"
#include "lang/Object.h"
#include "lang/OutOfMemoryException.h"
#include "lang/Ptr.h"
#include "lang/String.h"

#include "engine/core/lang/StringPrinter.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using lang::Array;
using lang::String;

namespace
{

// Records each new capacity once while default values are added; comparing with the last entry is
// enough because adding does not shrink the array.
template <class T> std::vector<int> capacitiesWhileAdding(int count)
{
    Array<T> array;
    std::vector<int> capacities;
    for (int i = 0; i < count; ++i)
    {
        array.add(T());
        if (capacities.empty() || capacities.back() != array.capacity())
        {
            capacities.push_back(array.capacity());
        }
    }
    return capacities;
}

// Adds one to the caller's counter while it lives, so the int must outlive each reference to the
// object.
class Counted : public lang::Object
{
public:
    explicit Counted(int* alive) : m_alive(alive) { ++*m_alive; }
    ~Counted() override { --*m_alive; }

private:
    int* m_alive;
};

// A value that counts its live instances, so that a slot built twice or never destroyed shows.
struct Tracked
{
    static int alive;
    int value;

    // The default of 0 is what a reset slot shows, which lets the tests tell it from a slot with a
    // stale value.
    Tracked(int v = 0) : value(v) { ++alive; }
    Tracked(const Tracked& other) : value(other.value) { ++alive; }
    // Assignment leaves the count alone, since it reuses an instance that is already built. With
    // the copy constructor declared there is no implicit move, so moves are counted as copies.
    Tracked& operator=(const Tracked& other) = default;
    ~Tracked() { --alive; }
    bool operator==(const Tracked& other) const { return value == other.value; }
};

int Tracked::alive = 0;

// Every index of count numbers 0, 1, ... as the search of that type reports it, with -1 for a missing
// number.
template <class T> std::vector<int> foundIndices(int count)
{
    Array<T> array;
    for (int i = 0; i < count; ++i)
    {
        array.add(static_cast<T>(i));
    }
    std::vector<int> found;
    for (int i = 0; i < count; ++i)
    {
        found.push_back(array.indexOf(static_cast<T>(i)));
    }
    // The number count was not added, so this last entry must be -1.
    found.push_back(array.indexOf(static_cast<T>(count)));
    return found;
}

} // namespace

TEST(Array, StartsWithThirtyTwoBytesThenDoubles)
{
    // The first capacity is 32 bytes divided by the element size: 32 for char and 8 for a
    // four-byte int. One element more doubles it.
    EXPECT_EQ((std::vector<int>{32, 64}), capacitiesWhileAdding<char>(33));
    EXPECT_EQ((std::vector<int>{8, 16}), capacitiesWhileAdding<int>(9));
    EXPECT_EQ((std::vector<int>{2, 4, 8}), capacitiesWhileAdding<String>(5));
    EXPECT_EQ((std::vector<int>{4, 8}), capacitiesWhileAdding<lang::Ptr<Counted>>(5));
}

TEST(Array, AddsItsOwnElementWhenFull)
{
    Array<String> array;
    array.add(String("first, long enough to live on the heap"));
    array.add(String("second"));
    ASSERT_EQ(array.size(), array.capacity());
    // The argument refers into the block that growing replaces, so it has to be copied before the
    // old block goes. The long text makes a late read likely to show.
    array.add(array[0]);
    EXPECT_EQ(3, array.size());
    EXPECT_EQ(String("first, long enough to live on the heap"), array[2]);
}

TEST(Array, ResetsSlotsThatItDrops)
{
    Array<int> numbers;
    numbers.add(7);
    numbers.remove(0);
    EXPECT_EQ(0, numbers.size());
    // Index 0 is now past the size but still inside the block, and must read as a default int
    // rather than 7.
    EXPECT_EQ(0, numbers.data()[0]);

    Array<String> strings;
    strings.resize(5, String("y"));
    // The fill value matters only when growing: slots 3 and 4 become empty strings here, not "x".
    strings.resize(3, String("x"));
    EXPECT_EQ(3, strings.size());
    EXPECT_EQ(String(""), strings.data()[3]);
    EXPECT_EQ(String(""), strings.data()[4]);
    // The fill value is an element of the same array; five slots are already there, so the
    // capacity stays 5.
    strings.resize(4, strings[0]);
    EXPECT_EQ(String("y"), strings[3]);
    EXPECT_EQ(5, strings.capacity());
}

TEST(Array, RemovesByMovingTheTailDown)
{
    Array<int> numbers;
    for (int i = 0; i < 5; ++i)
    {
        numbers.add(i);
    }
    // From 0 1 2 3 4 the tail 2 3 4 moves down one place, and the vacated slot 4 is reset to 0.
    numbers.remove(1);
    EXPECT_EQ((std::vector<int>{0, 2, 3, 4}), std::vector<int>(numbers.begin(), numbers.end()));
    EXPECT_EQ(0, numbers.data()[4]);
    EXPECT_EQ(2, numbers.indexOf(3));
    EXPECT_EQ(-1, numbers.indexOf(1));
}

// Sizes around the search's blocks of 16 to 64 bytes, for each width of number it compares in lanes.
TEST(Array, FindsTheFirstMatchAtEveryPosition)
{
    for (const int count : {0, 1, 15, 16, 17, 31, 32, 33, 63, 64, 65, 130})
    {
        std::vector<int> expected;
        for (int i = 0; i < count; ++i)
        {
            expected.push_back(i);
        }
        expected.push_back(-1);
        EXPECT_EQ(expected, foundIndices<int>(count)) << count;
        EXPECT_EQ(expected, foundIndices<long long>(count)) << count;
        EXPECT_EQ(expected, foundIndices<short>(count)) << count;
        EXPECT_EQ(expected, foundIndices<double>(count)) << count;
        // Both the stored numbers and the missing one, count itself, have to fit in a signed char,
        // whose maximum is 127.
        if (count < 127)
        {
            EXPECT_EQ(expected, foundIndices<signed char>(count)) << count;
        }
    }

    Array<float> numbers;
    numbers.resize(100, 1.0f);
    // Numbers are compared by value and not by bits: searching for 0.0f must stop at this negative
    // zero.
    numbers[70] = -0.0f;
    numbers[90] = 2.0f;
    // Indices 90 and 95 fall into the same run of sixteen floats, 80 to 95, so a search by blocks
    // still has to pick the lower match.
    numbers[95] = 2.0f;
    EXPECT_EQ(90, numbers.indexOf(2.0f));
    EXPECT_EQ(70, numbers.indexOf(0.0f));
    // NaN is unequal to itself, so it is not found even though it is stored.
    numbers[99] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(-1, numbers.indexOf(std::numeric_limits<float>::quiet_NaN()));

    Array<String> strings;
    strings.add(String("a"));
    strings.add(String("b"));
    EXPECT_EQ(1, strings.indexOf(String("b")));
    EXPECT_EQ(-1, strings.indexOf(String("c")));
}

// Growing, copying, resizing and removing build each slot once and destroy every slot built.
TEST(Array, DestroysEverySlotItBuilds)
{
    {
        // The inner block destroys the arrays before the count is compared with zero at the end.
        Array<Tracked> array;
        for (int i = 0; i < 9; ++i)
        {
            array.add(Tracked(i));
        }
        array.add(array[0]);
        EXPECT_EQ(0, array[9].value);
        EXPECT_EQ(10, Tracked::alive);

        array.remove(0);
        array.resize(3);
        // Ten slots were built and stay built after the size falls to 3; they are reset instead of
        // destroyed.
        EXPECT_EQ(10, Tracked::alive);
        EXPECT_EQ(0, array.data()[5].value);
        // Slots 3 to 9 are assigned and just 10 and 11 are built, which gives 12 live instances.
        array.resize(12, Tracked(7));
        EXPECT_EQ(7, array[11].value);
        EXPECT_EQ(12, Tracked::alive);

        Array<Tracked> copy(array);
        // The copy builds 12 slots of its own beside the 12 of the original.
        EXPECT_EQ(24, Tracked::alive);
        Array<Tracked> shorter;
        shorter.add(Tracked(5));
        copy = shorter;
        EXPECT_EQ(1, copy.size());
        EXPECT_EQ(5, copy[0].value);
        shorter = array;
        EXPECT_EQ(12, shorter.size());
        EXPECT_EQ(7, shorter[11].value);
        copy.swap(shorter);
        EXPECT_EQ(12, copy.size());
        copy.clear();
        EXPECT_EQ(0, copy.data()[11].value);
    }
    EXPECT_EQ(0, Tracked::alive);
}

TEST(Array, KeepsCapacityWhenCleared)
{
    Array<char> bytes;
    bytes.resize(40, 'a');
    bytes.clear();
    EXPECT_EQ(0, bytes.size());
    // Resizing an empty array to 40 takes exactly 40 slots, not the next doubling, and clearing
    // keeps them.
    EXPECT_EQ(40, bytes.capacity());
    EXPECT_EQ('\0', bytes[39]);
}

TEST(Array, CopiesAreDeep)
{
    Array<String> original;
    original.add(String("a"));
    original.add(String("b"));
    Array<String> copy(original);
    copy[0] = String("changed");
    EXPECT_EQ(String("a"), original[0]);

    Array<String> shorter;
    shorter.add(String("only"));
    copy = shorter;
    EXPECT_EQ(1, copy.size());
    EXPECT_EQ(String("only"), copy[0]);
    // Assigning a shorter array resets the slot that held "b".
    EXPECT_EQ(String(""), copy.data()[1]);
}

TEST(Array, SharesAndReleasesReferencedObjects)
{
    int alive = 0;
    {
        Array<lang::Ptr<Counted>> first;
        first.add(new Counted(&alive));
        first.add(new Counted(&alive));
        Array<lang::Ptr<Counted>> second;
        second.add(new Counted(&alive));
        EXPECT_EQ(3, alive);
        // Assignment drops the sole reference to the third object, which dies, and adds a second
        // reference to each of the other two.
        second = first;
        EXPECT_EQ(2, alive);
        EXPECT_EQ(2, first[0]->referenceCount());
        first.clear();
        EXPECT_EQ(1, second[0]->referenceCount());
    }
    EXPECT_EQ(0, alive);
}

TEST(Array, ThrowsAndKeepsItsBlockWhenMemoryRunsOut)
{
    // A petabyte request fails everywhere; the element is only ever touched in place, never on the stack.
    struct Huge
    {
        char bytes[1 << 20];
    };
    Array<Huge> array;
    array.setNewCapacity(1);
    Huge* const block = array.data();
    block->bytes[0] = 'k';
    // The request is 2 to the 30th elements of 2 to the 20th bytes, or 2 to the 50th bytes. The
    // old block may be given up after the new one is obtained, hence the same address and content
    // below.
    EXPECT_THROW(array.setNewCapacity(1 << 30), lang::OutOfMemoryException);
    EXPECT_EQ(block, array.data());
    EXPECT_EQ(1, array.capacity());
    EXPECT_EQ('k', array.data()->bytes[0]);
}

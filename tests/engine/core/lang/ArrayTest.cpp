#include "lang/Array.h"
#include "lang/Object.h"
#include "lang/OutOfMemoryException.h"
#include "lang/Ptr.h"
#include "lang/String.h"

#include "engine/core/lang/StringPrinter.h"

#include <gtest/gtest.h>

#include <vector>

using lang::Array;
using lang::String;

namespace
{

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

class Counted : public lang::Object
{
public:
    explicit Counted(int* alive) : m_alive(alive) { ++*m_alive; }
    ~Counted() override { --*m_alive; }

private:
    int* m_alive;
};

} // namespace

TEST(Array, StartsWithThirtyTwoBytesThenDoubles)
{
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
    EXPECT_EQ(0, numbers.data()[0]);

    Array<String> strings;
    strings.resize(5, String("y"));
    strings.resize(3, String("x"));
    EXPECT_EQ(3, strings.size());
    EXPECT_EQ(String(""), strings.data()[3]);
    EXPECT_EQ(String(""), strings.data()[4]);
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
    numbers.remove(1);
    EXPECT_EQ((std::vector<int>{0, 2, 3, 4}), std::vector<int>(numbers.begin(), numbers.end()));
    EXPECT_EQ(0, numbers.data()[4]);
    EXPECT_EQ(2, numbers.indexOf(3));
    EXPECT_EQ(-1, numbers.indexOf(1));
}

TEST(Array, KeepsCapacityWhenCleared)
{
    Array<char> bytes;
    bytes.resize(40, 'a');
    bytes.clear();
    EXPECT_EQ(0, bytes.size());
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
    EXPECT_THROW(array.setNewCapacity(1 << 30), lang::OutOfMemoryException);
    EXPECT_EQ(block, array.data());
    EXPECT_EQ(1, array.capacity());
    EXPECT_EQ('k', array.data()->bytes[0]);
}

/*
 * Exercises ByteTempBuffer, which takes blocks from one global pool in stack order and gives them
 * back in its destructor. The pool hangs on GlobalStorage::sm_instance, and the tests read its top
 * and block count to see the effect of each buffer. The fixture starts each test with a fresh
 * pool; some tests remove or replace it to cover buffers with no pool or an earlier one.
 */
#include "lang/ByteTempBuffer.h"

#include "lang/GlobalStorage.h"
#include "lang/OutOfMemoryException.h"
#include "lang/lang_Globals.h"

#include <gtest/gtest.h>

namespace
{

class ByteTempBufferTest : public ::testing::Test
{
protected:
    void SetUp() override { lang::lang_Globals::init(); }
    // Also runs after a test that has already removed the pool, so cleanup has to accept that none
    // exists.
    void TearDown() override { lang::lang_Globals::cleanup(); }

    // Dereferences the global pointer, so it must not be called between cleanup and the creation
    // of the next pool.
    static const lang::lang_Globals& pool() { return *lang::GlobalStorage::sm_instance.langGlobals; }
};

TEST_F(ByteTempBufferTest, OneByteBlocksTakeSixteenBytesAndReturnInStackOrder)
{
    {
        const lang::ByteTempBuffer first(1);
        {
            const lang::ByteTempBuffer second(1);
            EXPECT_EQ(16, first.size());
            EXPECT_EQ(first.data() + 16, second.data());
            EXPECT_EQ(32, pool().top());
            EXPECT_EQ(2, pool().blockCount());
        }
        EXPECT_EQ(16, pool().top());
    }
    EXPECT_EQ(0, pool().top());
    EXPECT_EQ(0, pool().blockCount());
}

TEST_F(ByteTempBufferTest, LowerBlockReturnedFirstIsFreedWithTheOneAbove)
{
    lang::ByteTempBuffer* const lower = new lang::ByteTempBuffer(40);
    lang::ByteTempBuffer* const upper = new lang::ByteTempBuffer(17);
    // Sizes round up to multiples of 16: 40 takes 48 and 17 takes 32, together 80.
    EXPECT_EQ(80, pool().top());
    delete lower;
    // The lower block cannot lower the top while another lies above it, so it stays counted until
    // the upper one goes.
    EXPECT_EQ(80, pool().top());
    EXPECT_EQ(2, pool().blockCount());
    delete upper;
    EXPECT_EQ(0, pool().top());
    EXPECT_EQ(0, pool().blockCount());
}

TEST_F(ByteTempBufferTest, EmptyBlockTakesNoBytesButASlot)
{
    const lang::ByteTempBuffer empty(0);
    EXPECT_EQ(0, empty.size());
    EXPECT_NE(nullptr, empty.data());
    EXPECT_EQ(0, pool().top());
    EXPECT_EQ(1, pool().blockCount());
}

TEST_F(ByteTempBufferTest, RequestsThePoolCannotServeThrow)
{
    const lang::ByteTempBuffer half(lang::lang_Globals::DEFAULT_SIZE / 2);
    // Rounding 0x7FFFFFFF up to a multiple of 16 would overflow an int, so that request must be
    // refused before such a sum. No failed request may move the top or use a slot.
    EXPECT_THROW(lang::ByteTempBuffer(lang::lang_Globals::DEFAULT_SIZE / 2 + 1), lang::OutOfMemoryException);
    EXPECT_THROW(lang::ByteTempBuffer(-1), lang::OutOfMemoryException);
    EXPECT_THROW(lang::ByteTempBuffer(0x7FFFFFFF), lang::OutOfMemoryException);
    EXPECT_EQ(lang::lang_Globals::DEFAULT_SIZE / 2, pool().top());
    EXPECT_EQ(1, pool().blockCount());
    const lang::ByteTempBuffer rest(lang::lang_Globals::DEFAULT_SIZE / 2);
    EXPECT_EQ(lang::lang_Globals::DEFAULT_SIZE, pool().top());
}

TEST_F(ByteTempBufferTest, ThirtyThirdLiveBlockThrows)
{
    lang::ByteTempBuffer* blocks[lang::lang_Globals::MAX_BLOCKS];
    for (lang::ByteTempBuffer*& block : blocks)
    {
        block = new lang::ByteTempBuffer(1);
    }
    EXPECT_THROW(lang::ByteTempBuffer(1), lang::OutOfMemoryException);
    // Deleting from the last to the first returns each block at once.
    for (int i = lang::lang_Globals::MAX_BLOCKS - 1; i >= 0; --i)
    {
        delete blocks[i];
    }
    EXPECT_EQ(0, pool().top());
}

TEST_F(ByteTempBufferTest, FirstRequestCreatesTheDefaultPool)
{
    lang::lang_Globals::cleanup();
    ASSERT_EQ(nullptr, lang::GlobalStorage::sm_instance.langGlobals);
    const lang::ByteTempBuffer block(5);
    EXPECT_EQ(lang::lang_Globals::DEFAULT_SIZE, pool().size());
    EXPECT_EQ(16, pool().top());
}

TEST_F(ByteTempBufferTest, BlockThatOutlivesItsPoolIsNotReturned)
{
    lang::ByteTempBuffer* const stale = new lang::ByteTempBuffer(8);
    lang::lang_Globals::cleanup();
    delete stale;
    lang::lang_Globals::init(1024);
    lang::ByteTempBuffer* const older = new lang::ByteTempBuffer(8);
    // Both pools have 1024 bytes and both blocks start at the bottom, so size and position cannot
    // tell the older block from the current one. Returning it here would free a block still in
    // use.
    lang::lang_Globals::init(1024);
    const lang::ByteTempBuffer current(8);
    delete older;
    EXPECT_EQ(16, pool().top());
    EXPECT_EQ(1, pool().blockCount());
}

TEST_F(ByteTempBufferTest, BufferWithoutBlockTouchesNoPool)
{
    lang::lang_Globals::cleanup();
    {
        // A buffer built without a size must not create the pool, neither here nor in its
        // destructor.
        const lang::ByteTempBuffer none;
        EXPECT_EQ(nullptr, none.data());
        EXPECT_EQ(0, none.size());
    }
    EXPECT_EQ(nullptr, lang::GlobalStorage::sm_instance.langGlobals);
}

} // namespace

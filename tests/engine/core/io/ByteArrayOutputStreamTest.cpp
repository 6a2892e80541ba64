/*
 * Checks that an in-memory output stream appends to either an array lent by the caller or one of
 * its own. Both start empty, and bytes() gives access to the array being filled.
 */
#include "io/ByteArrayOutputStream.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

std::string textOf(const lang::Array<unsigned char>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

TEST(ByteArrayOutputStream, AppendsToTheCallersEmptiedArray)
{
    lang::Array<unsigned char> target;
    target.add('x');
    {
        io::ByteArrayOutputStream stream(&target);
        EXPECT_EQ(0, stream.size());
        // The old 'x' is gone by now. A negative size, as in the third write, adds nothing.
        stream.write("abc", 3);
        stream.write("de", 2);
        stream.write("ignored", -1);
        EXPECT_EQ(5, stream.size());
        EXPECT_EQ(&target, &stream.bytes());
    }
    EXPECT_EQ("abcde", textOf(target));
}

TEST(ByteArrayOutputStream, OwnArrayStartsEmptyWithRoomReserved)
{
    io::ByteArrayOutputStream stream(100);
    EXPECT_EQ(0, stream.size());
    EXPECT_GE(stream.bytes().capacity(), 100);
    stream.write("abc", 3);
    // Drops what was written, so the next write starts again at the front.
    stream.reset();
    stream.write("z", 1);
    EXPECT_EQ("z", textOf(stream.bytes()));
    EXPECT_EQ(lang::String("ByteArrayOutputStream"), stream.toString());
}

} // namespace

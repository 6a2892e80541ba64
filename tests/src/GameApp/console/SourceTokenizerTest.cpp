/*
 * Feeds SourceTokenizer bytes piece by piece and checks which tokens come out. An unfinished token
 * is kept between calls, and a finished one is copied into the caller's buffer, cut to fit.
 */
#include "GrowingDataSource.h"

#include "GameApp/console/SourceTokenizer.h"

#include <gtest/gtest.h>

#include <string>

namespace zq
{
namespace
{

TEST(SourceTokenizer, YieldsNonEmptyTokensAndKeepsAPartialOneForLater)
{
    GrowingDataSource source;
    SourceTokenizer tokenizer(source, '\n');
    char token[16];
    // The empty tokens between the line ends are skipped, and "tw" waits for its delimiter.
    source.Append("one\n\n\ntw");
    ASSERT_TRUE(tokenizer.GetToken(token, sizeof token));
    EXPECT_STREQ(token, "one");
    EXPECT_FALSE(tokenizer.GetToken(token, sizeof token));
    source.Append("o\nthree");
    ASSERT_TRUE(tokenizer.GetToken(token, sizeof token));
    EXPECT_STREQ(token, "two");
    EXPECT_FALSE(tokenizer.GetToken(token, sizeof token));
}

TEST(SourceTokenizer, CutsTokensToTheDestinationAndToItsOwnCapacity)
{
    GrowingDataSource source;
    SourceTokenizer tokenizer(source, ';');
    // Room for three characters and the terminating zero.
    char small[4];
    source.Append("abcdef;");
    ASSERT_TRUE(tokenizer.GetToken(small, sizeof small));
    EXPECT_STREQ(small, "abc");

    // Past its capacity the rest of the token is dropped up to the delimiter.
    static char large[4096];
    // The "tail" beyond the capacity must not come out as a token of its own, so "next" follows
    // directly.
    source.Append(std::string(SourceTokenizer::Capacity, 'x') + "tail;next;");
    ASSERT_TRUE(tokenizer.GetToken(large, sizeof large));
    EXPECT_EQ(std::string(large), std::string(SourceTokenizer::Capacity, 'x'));
    ASSERT_TRUE(tokenizer.GetToken(large, sizeof large));
    EXPECT_STREQ(large, "next");
}

// A source that keeps claiming bytes it never delivers must not hang the tokenizer.
TEST(SourceTokenizer, StopsAtASourceThatDeliversNothing)
{
    class StuckSource : public GrowingDataSource
    {
        int Read(unsigned char*, int) override { return 0; }
    } source;
    // The position stays at 0, so four bytes remain on offer and a loop on the bytes left alone
    // would not end.
    source.Append("abc\n");
    SourceTokenizer tokenizer(source, '\n');
    char token[8];
    EXPECT_FALSE(tokenizer.GetToken(token, sizeof token));
}

} // namespace
} // namespace zq

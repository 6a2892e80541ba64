/*
 * Checks that lang::Debug shortens source paths and that its printf writes to neither standard
 * stream.
 */
#include "lang/Debug.h"

#include <gtest/gtest.h>

TEST(Debug, StripsAllButTheLastTwoPathSegments)
{
    struct Case
    {
        const char* path;
        const char* stripped;
    };
    // The cut falls after the second slash from the end, so the empty segment in "a//c.cpp" counts
    // and leaves "/c.cpp".
    const Case cases[] = {{"x/a/b/c.cpp", "b/c.cpp"}, {"b/c.cpp", "b/c.cpp"}, {"c.cpp", "c.cpp"},
                          {"/c.cpp", "/c.cpp"},       {"a//c.cpp", "/c.cpp"}, {"/b/c.cpp", "b/c.cpp"}};
    for (const Case& c : cases)
    {
        EXPECT_STREQ(c.stripped, lang::Debug::stripSourceFilename(c.path)) << c.path;
    }
}

TEST(Debug, PrintsNothing)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    lang::Debug::printf("Created Throwable( \"%s\" )\n", "x");
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
}

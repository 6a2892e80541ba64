/*
 * Covers the route from a failed assertion to whichever handler is installed, and the handler's
 * answer on its way back to the caller. The handler is shared by the whole program, so the fixture
 * puts the previous one back after each test.
 */
#include "world/base/Assert.h"

#include <gtest/gtest.h>

#include <string>

namespace zq
{
namespace
{

std::string lastReport;

bool RecordingHandler(const char* expression, const char* message, const char* file, int line)
{
    // Appending a null pointer to a std::string is undefined, so a null message is written as a
    // word.
    lastReport = std::string(expression) + "|" + (message != nullptr ? message : "null") + "|" + file + ":" +
                 std::to_string(line);
    return false;
}

class AssertTest : public ::testing::Test
{
protected:
    AssertTest() : previous(Assert::GetHandler()) {}
    ~AssertTest() override { Assert::SetHandler(previous); }

    Assert::Handler previous;
};

TEST_F(AssertTest, ReportsThroughTheInstalledHandler)
{
    Assert::SetHandler(&RecordingHandler);
    EXPECT_FALSE(Assert::ReportFormatted("x > 0", "a.cpp", 12, "x is %d", -3));
    EXPECT_EQ(lastReport, "x > 0|x is -3|a.cpp:12");
    EXPECT_FALSE(Assert::ReportFormatted("y", "b.cpp", 1, nullptr));
    EXPECT_EQ(lastReport, "y|null|b.cpp:1");
}

TEST_F(AssertTest, DefaultHandlerAsksToGoOn)
{
    EXPECT_EQ(Assert::GetHandler(), &Assert::AssertHandler::DefaultHandler);
    EXPECT_TRUE(Assert::Report(nullptr, nullptr, "c.cpp", 3));
}

} // namespace
} // namespace zq

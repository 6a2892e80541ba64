/*
 * Checks that the UUID is what follows a path's last slash, and is empty without a slash.
 */
#include "world/levels/SolutionInfoUtils.h"

#include <gtest/gtest.h>

namespace
{

TEST(SolutionInfoUtils, UuidIsTheTextAfterTheLastSlashCutToTheDestination)
{
    const struct
    {
        const char* path;
        // Includes the terminating zero: capacity 5 leaves four characters.
        int capacity;
        const char* uuid;
    } cases[] = {
        {"Solutions/abc/1234", 16, "1234"}, {"1234", 16, ""}, {"a/", 16, ""}, {"a/123456789", 5, "1234"}};
    for (const auto& c : cases)
    {
        char destination[16];
        zq::SolutionInfoUtils::GetSolutionUUID(destination, c.capacity, c.path);
        EXPECT_STREQ(c.uuid, destination) << c.path;
    }
}

} // namespace

/*
 * Pins both version texts exactly, so changing either means changing this test too.
 */
#include "world/progress/Version.h"

#include <gtest/gtest.h>

namespace
{

TEST(Version, TextsAreTheReleaseAndItsRevision)
{
    EXPECT_STREQ("1.0.4", zq::Version::Get().c_str());
    EXPECT_STREQ("2592", zq::Version::GetRevision().c_str());
}

} // namespace

/*
 * Checks that overlayPath puts a file name under the shared overlay folder and keeps a subfolder
 * in it.
 */
#include "play/resources/GameResources.h"

#include <gtest/gtest.h>

namespace zq
{
namespace
{

TEST(GameResourcesOverlays, PathsLieInTheCommonOverlayFolder)
{
    EXPECT_STREQ(overlayPath("Hand.png").c_str(), "Data/Common/Game/UI/Hand.png");
    EXPECT_STREQ(overlayPath("Tutorial/Hand.png").c_str(), "Data/Common/Game/UI/Tutorial/Hand.png");
}

} // namespace
} // namespace zq

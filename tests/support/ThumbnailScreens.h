#pragma once

namespace test
{

// A screen size and the side of the level thumbnails the game shows on it.
struct ThumbnailScreen
{
    int width;
    int height;
    int side;
};

// One screen for each level-thumbnail size the asset tree ships.
const ThumbnailScreen ThumbnailScreens[] = {
    {480, 320, 65}, {800, 480, 98}, {960, 640, 130}, {1024, 768, 175}, {2048, 1536, 350}};

} // namespace test

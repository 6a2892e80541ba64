/*
 * Checks that turning a pixel into a world point and back returns the same pixel, to within 0.001,
 * for several screen shapes, zooms and camera centres.
 */
#include "play/input/ScreenToWorld.h"

#include "shell/GameParams.h"

#include <gtest/gtest.h>

#include <memory>

namespace zq
{
namespace
{

TEST(ScreenToWorld, WorldToScreenIsItsInverseThroughAnyCamera)
{
    struct Case
    {
        int width;
        int height;
        float zoom;
        Vec2 center;
    };
    for (const Case& c :
         {Case{1024, 768, 1.0f, Vec2{512.0f, 319.0f}}, Case{1136, 640, 1.0f, Vec2{512.0f, 319.0f}},
          Case{800, 480, 1.6f, Vec2{400.0f, 250.0f}}})
    {
        // Screen parameters are shared by the whole program, so each case must set its own before
        // converting; the previous ones would otherwise still apply.
        deriveScreenParameters(c.width, c.height, 0);
        const std::unique_ptr<WorldState> world = std::make_unique<WorldState>();
        world->camera.zoom = c.zoom;
        world->camera.center = c.center;
        for (const Vec2 pixel : {Vec2{0.0f, 0.0f}, Vec2{300.0f, 200.0f}, Vec2{799.0f, 479.0f}})
        {
            const Vec2 back = worldToScreen(*world, screenToWorld(*world, pixel));
            EXPECT_NEAR(back.x, pixel.x, 1e-3f) << c.width << " " << c.zoom;
            EXPECT_NEAR(back.y, pixel.y, 1e-3f) << c.width << " " << c.zoom;
        }
    }
}

} // namespace
} // namespace zq

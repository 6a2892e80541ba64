#include "screens/game/LevelView.h"

#include "play/GameScreenController.h"
#include "play/input/ScreenToWorld.h"
#include "play/input/TouchUtils.h"
#include "play/render/GameRenderer.h"
#include "play/tutorial/TutorialScripts.h"
#include "shell/GameParams.h"
#include "ui/scenes/Event.h"
#include "world/base/Field.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// The base as it stands, without the widgets of the in-game view or the editor.
class BareLevelView : public UI::LevelView
{
};

TEST(LevelView, EachTouchNoWidgetTookReachesTheLevelAsItsKindOfEvent)
{
    zq::deriveScreenParameters(1024, 768, 0);
    UI::Event touch;
    touch.touchId = 3;
    touch.kind = UI::Event::KindTouch;
    touch.position = {100.0f, 200.0f};
    touch.tapCount = 1;
    const std::unique_ptr<GameScreenController> controller = std::make_unique<GameScreenController>();
    BareLevelView view;
    view.SetGame(controller.get());
    zq::Touches& touches = controller->getTouches();

    const struct
    {
        const char* what;
        void (UI::LevelView::*step)(const UI::Event&);
        int type;
    } cases[] = {
        {"moved inside", &UI::LevelView::TouchesMovedInside, zq::TouchEvent::Moved},
        {"moved outside", &UI::LevelView::TouchesMovedOutside, zq::TouchEvent::Moved},
        {"finished inside", &UI::LevelView::TouchesFinishedInside, zq::TouchEvent::Ended},
        {"finished outside", &UI::LevelView::TouchesFinishedOutside, zq::TouchEvent::Ended},
        {"cancelled", &UI::LevelView::TouchesCancel, zq::TouchEvent::Cancelled},
    };
    for (const auto& c : cases)
    {
        view.TouchesStarted(touch);
        ASSERT_EQ(touches.count, 1) << c.what;
        EXPECT_EQ(zq::TouchUtils::GetEvent(touches, 0).type, zq::TouchEvent::Began) << c.what;
        (view.*c.step)(touch);
        ASSERT_EQ(touches.count, 2) << c.what;
        EXPECT_EQ(zq::TouchUtils::GetEvent(touches, 1).type, c.type) << c.what;
        // The finger lifts before the next case, which starts with a fresh queue.
        view.TouchesCancel(touch);
        zq::TouchUtils::ClearEvents(touches);
    }
}

struct ScreenSize
{
    int width;
    int height;
};

const ScreenSize EveryScreen[] = {{480, 320},  {800, 480},  {960, 640},   {1024, 768},
                                  {1136, 640}, {1280, 720}, {1920, 1080}, {2048, 1536}};

// Where the renderer's projection puts a point of the field with the camera at rest: the field's pixels
// beside the letter-box frame and above the floor band, in the viewport's units across the screen.
UIPoint RenderedAt(const zq::Vec2& metres)
{
    const zq::Rect viewport = zq::GameRenderer::WorldViewport();
    const float x = metres.x / zq::Field::MetresPerPixel + zq::GameParams::LetterBoxFrameWidth;
    const float y = metres.y / zq::Field::MetresPerPixel + zq::GameParams::FloorHeightInPixels;
    const float width = static_cast<float>(zq::GameParams::NativeScreenWidth);
    const float height = static_cast<float>(zq::GameParams::NativeScreenHeight);
    return {(x - viewport.left) / (viewport.right - viewport.left) * width,
            height - (y - viewport.bottom) / (viewport.top - viewport.bottom) * height};
}

// A touch on the screen point of a field point reaches the level at that point too (the camera at rest),
// on every screen: the viewport's offset below the floor band is part of both ways.
TEST(LevelView, AFieldPointsScreenPointIsWhereTheRendererDrawsItAndTheTutorialReadsItBack)
{
    const zq::Vec2 points[] = {{0.0f, 0.0f}, {zq::Field::Width, zq::Field::Height}, {0.943f, 0.754f}};
    const std::unique_ptr<zq::WorldState> world = std::make_unique<zq::WorldState>();
    world->camera.zoom = 1.0f;
    world->camera.center = zq::Vec2{512.0f, 319.0f};
    for (const ScreenSize& screen : EveryScreen)
    {
        zq::deriveScreenParameters(screen.width, screen.height, 0);
        for (const zq::Vec2& point : points)
        {
            const UIPoint at = UI::LevelView::ScreenPointOf(point);
            const UIPoint rendered = RenderedAt(point);
            // The viewport's extent is whole units: a screen's last unit may be cut.
            EXPECT_NEAR(at.x, rendered.x, 1.0f) << screen.width << "x" << screen.height;
            EXPECT_NEAR(at.y, rendered.y, 1.0f) << screen.width << "x" << screen.height;
            const zq::Vec2 back = zq::screenToWorld(zq::Vec2{at.x, screen.height - at.y});
            EXPECT_NEAR(back.x, point.x, 1e-4f) << screen.width << "x" << screen.height;
            EXPECT_NEAR(back.y, point.y, 1e-4f) << screen.width << "x" << screen.height;
            const zq::Vec2 touched = zq::screenToWorld(*world, zq::Vec2{at.x, screen.height - at.y});
            EXPECT_NEAR(touched.x, point.x, 1e-3f) << screen.width << "x" << screen.height;
            EXPECT_NEAR(touched.y, point.y, 1e-3f) << screen.width << "x" << screen.height;
        }
    }
    zq::deriveScreenParameters(1024, 768, 0);
    const UIPoint corner = UI::LevelView::ScreenPointOf({zq::Field::Width, 0.0f});
    EXPECT_NEAR(corner.x, 1024.0f, 0.01f);
    EXPECT_NEAR(corner.y, 768.0f - 130.0f, 0.01f) << "the field's floor is the floor band's top";
}

} // namespace

/*
 * Feeds touches, keys and frame times into a scene driver and checks what arrives at the far end:
 * the events a view hears, the log it shares with its scene, and the calls made on the recording
 * context. Set-up has already run two frames of 0.1 s, so each test starts with the driver's clock
 * at 0.2 s. Tests let time pass by calling Frame, which gives them an exact gap between two taps.
 */
#include "ui/scenes/SceneDriver.h"

#include "../UiRecorders.h"
#include "ui/scenes/Animator.h"

#include <gtest/gtest.h>

namespace
{

using uitest::Lines;

framework::TouchEvent at(int id, int x, int y)
{
    return {id, x, y};
}

// One scene rooted and shown through the driver's frames, with a full-screen view that keeps the last
// event it heard.
class SceneDriverTest : public uitest::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        context = new uitest::RecordingContext(Width, Height, &record);
        UI::SceneManager* const manager = UI::SceneManager::Instance();
        manager->Init(context.ptr());
        auto* scene = new uitest::RecordingScene(log, "A");
        scene->Init(context.ptr(), nullptr);
        scene->GetView()->AddSubview(view);
        manager->RegisterScene(*scene);
        manager->SetRootScene("A");
        // The root's entrance takes two updates and input is blocked until it ends, so after a
        // single frame the tests' touches would be lost.
        driver.Frame(context.ptr(), 0.1f);
        driver.Frame(context.ptr(), 0.1f);
        log.take();
    }

    // A tap: down and up at the point.
    void tap(int x, int y)
    {
        driver.TouchBegan(at(1, x, y));
        // The view keeps just its latest event, so the start must be copied out before the end
        // overwrites it.
        began = view.lastEvent;
        driver.TouchEnded(at(1, x, y));
        ended = view.lastEvent;
    }

    test::ContextRecord record;
    lang::Ptr<uitest::RecordingContext> context;
    uitest::RecordingView view{log, "V", {0.0f, 0.0f, float(Width), float(Height)}};
    UI::SceneDriver driver;
    UI::Event began;
    UI::Event ended;
};

TEST_F(SceneDriverTest, ASecondTapSoonAndNearIsADoubleTap)
{
    struct Case
    {
        float seconds;
        int dx;
        int tapCount;
    };
    // At 0.4 s a tap 19 px away completes a pair and one 20 px away does not; at 0.6 s even the
    // same point is too late.
    const Case cases[] = {{0.4f, 19, 2}, {0.4f, 20, 1}, {0.6f, 0, 1}};
    for (const Case& c : cases)
    {
        // A second without touches separates this case from the last tap of the one before, so its
        // first tap counts 1.
        driver.Frame(context.ptr(), 1.0f);
        tap(100, 100);
        EXPECT_EQ(began.tapCount, 1);
        driver.Frame(context.ptr(), c.seconds);
        tap(100 + c.dx, 100);
        EXPECT_EQ(began.tapCount, c.tapCount) << c.seconds << " s, " << c.dx << " px";
        EXPECT_EQ(ended.tapCount, c.tapCount);
        // A third tap right after a double tap starts a new pair.
        tap(100 + c.dx, 100);
        // A second tap that came too late or too far is itself the first of a new pair, so the
        // third one counts 2.
        EXPECT_EQ(began.tapCount, c.tapCount == 2 ? 1 : 2);
    }
}

TEST_F(SceneDriverTest, TouchesCarryTheirPositionTheClockAndTheirKind)
{
    driver.TouchBegan(at(3, 10, 20));
    EXPECT_EQ(view.lastEvent.touchId, 3);
    EXPECT_EQ(view.lastEvent.kind, UI::Event::KindTouch);
    EXPECT_FLOAT_EQ(view.lastEvent.position.x, 10.0f);
    EXPECT_FLOAT_EQ(view.lastEvent.position.y, 20.0f);
    EXPECT_DOUBLE_EQ(view.lastEvent.timeStamp, driver.GetClock());
    EXPECT_FLOAT_EQ(driver.GetClock(), 0.2f);
    driver.TouchMoved(at(3, 12, 20));
    EXPECT_EQ(view.lastEvent.tapCount, 1);
    lang::Array<framework::TouchEvent> active;
    active.add(at(3, 12, 20));
    driver.TouchCancel(active);
    EXPECT_EQ(log.take(),
              (Lines{"V started 3", "V inside 3", "V cancel 3", "V cancel 3", "A touch cancel 3"}));
    EXPECT_EQ(view.lastEvent.tapCount, 1);
}

TEST_F(SceneDriverTest, KeysBecomeKeyEventsExceptTheMouseButtons)
{
    driver.KeyDown(framework::App::KEY_BACK);
    EXPECT_EQ(log.take(), Lines{"V key 86"});
    EXPECT_EQ(view.lastEvent.kind, UI::Event::KindKey);
    EXPECT_EQ(view.lastEvent.touchId, -1);
    EXPECT_EQ(view.lastEvent.tapCount, -1);
    driver.KeyDown(framework::App::LBUTTON);
    driver.KeyDown(framework::App::RBUTTON);
    EXPECT_TRUE(log.take().empty());
    driver.KeyDown(framework::App::KEY_MENU);
    EXPECT_EQ(log.take(), Lines{"V key 87"});
}

TEST_F(SceneDriverTest, AFrameIsOneRenderSceneWithTheDefaultStateTheScenesAndPresent)
{
    UI::AnimationParameters parameters{};
    parameters.x = 100.0f;
    parameters.alpha = 1.0f;
    parameters.scale = 1.0f;
    parameters.duration = 1.0f;
    parameters.repeat = 1;
    UI::Animator::Instance()->Animate(&view, parameters, nullptr);
    context->calls.clear();
    const int scenes = record.scenesBegun;
    // Spoils the state on purpose: the frame has to put the factor back to 1 itself.
    context->getRenderState2D().alphaFactor = 0.5f;
    driver.Frame(context.ptr(), 0.25f);
    EXPECT_EQ(record.scenesBegun, scenes + 1);
    EXPECT_EQ(record.scenesEnded, scenes + 1);
    EXPECT_EQ(context->calls, (Lines{"clip -32000 -32000 32000 32000", "draw A", "present"}));
    // A quarter of the one-second animation towards x = 100 gives 100 * 0.25 = 25.
    EXPECT_FLOAT_EQ(view.GetPosition().x, 25.0f) << "the animator ran with the frame";
    EXPECT_FLOAT_EQ(context->getRenderState2D().alphaFactor, 1.0f);
}

} // namespace

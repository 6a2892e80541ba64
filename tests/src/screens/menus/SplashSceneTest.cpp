/*
 * Tests the splash screen's two pages by their timing: the legal page gives way to the loading
 * page after two seconds, or in the frame after a tap. Which page is up is read from the
 * visibility of named views, and whether its time is over from IsPageCompleted. The two treat the
 * limit differently: the page changes at 2 s, but counts as completed only past 2 s. Time advances
 * only by the frames a test runs.
 */
#include "screens/menus/SplashScene.h"

#include "screens/menus/SplashView.h"
#include "src/screens/ScreenFixture.h"
#include "ui/scenes/SceneManager.h"

#include <gtest/gtest.h>

namespace
{

using UI::ResourceProxy;

// The splash screen as start-up makes it: the common and splash groups, the scene made, initialised,
// registered and rooted, and frames of 0.1 s, the longest the application passes.
class SplashSceneTest : public screentest::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        proxy->Load(ResourceProxy::LOAD_COMMON);
        proxy->Load(ResourceProxy::LOAD_SPLASH);
        splash = new UI::SplashScene();
        splash->Init(context.ptr(), &audio);
        // The root is set by name, so the scene has to be registered first.
        UI::SceneManager::Instance()->RegisterScene(*splash);
        UI::SceneManager::Instance()->SetRootScene("SplashScene");
    }

    // A view that is not found counts as not shown.
    bool shows(const char* name) const
    {
        const UI::View* const view = splash->FindView(name);
        return view != nullptr && view->IsVisible();
    }

    bool loadingPage() const { return !shows("Page0") && shows("Page1") && shows("LoadingText"); }
    bool legalPage() const
    {
        return shows("Page0") && shows("ImageLegalText") && !shows("Page1") && !shows("LoadingText");
    }

    UI::SplashScene* splash = nullptr;
};

TEST_F(SplashSceneTest, TheLegalPageLastsTwoSecondsAndEachPageCompletesAfterIt)
{
    // The frames' time adds up in single precision: twenty frames of 0.1 s make 2.00000024 s.
    float time = 0.0f;
    // Frames count from 1, so 0 stands for not seen yet and only the first hit is kept.
    int firstLoadingFrame = 0;
    int firstCompleteFrame = 0;
    for (int frame = 1; frame <= 45; ++frame)
    {
        frames(1, 0.1f);
        // Added up in the same steps as the frames, so that the comparisons below meet the same
        // rounding at 2 s and 4 s.
        time += 0.1f;
        EXPECT_EQ(loadingPage(), time >= 2.0f) << frame;
        EXPECT_EQ(legalPage(), time < 2.0f) << frame;
        EXPECT_TRUE(splash->IsPageCompleted(0)) << frame;
        EXPECT_EQ(splash->IsPageCompleted(1), time > 2.0f) << frame;
        EXPECT_EQ(splash->IsPageCompleted(2), time > 4.0f) << frame;
        firstLoadingFrame = firstLoadingFrame == 0 && loadingPage() ? frame : firstLoadingFrame;
        firstCompleteFrame =
            firstCompleteFrame == 0 && splash->IsPageCompleted(2) ? frame : firstCompleteFrame;
    }
    EXPECT_EQ(firstLoadingFrame, 20);
    EXPECT_EQ(firstCompleteFrame, 41) << "forty frames make 3.9999998 s";
}

TEST_F(SplashSceneTest, ATapOnTheLegalPageShowsTheLoadingPageInTheNextFrame)
{
    frames(5, 0.1f);
    EXPECT_TRUE(legalPage());
    UI::View* const page0 = splash->FindView("Page0");
    ASSERT_NE(page0, nullptr);
    auto* const view = dynamic_cast<UI::SplashView*>(splash->GetView()->GetSubviews()[0]);
    ASSERT_NE(view, nullptr);
    // An ID that is not the page's own, to show that the view checks which button was pressed.
    view->ButtonPressed(page0->GetID() + 1000);
    frames(1, 0.1f);
    EXPECT_TRUE(legalPage()) << "another button's press changes nothing";

    // The tap moves the time to exactly 2 s: page 0 is completed, page 1 not until the next frame
    // takes it to 2.1 s.
    view->ButtonPressed(page0->GetID());
    EXPECT_TRUE(splash->IsPageCompleted(0));
    EXPECT_FALSE(splash->IsPageCompleted(1)) << "exactly 2 s is not more than 2 s";
    frames(1, 0.1f);
    EXPECT_TRUE(loadingPage());
    EXPECT_TRUE(splash->IsPageCompleted(1));
    // Twenty frames after the tap the time is about 4 s but not past it; two more make about 4.2
    // s.
    frames(19, 0.1f);
    EXPECT_FALSE(splash->IsPageCompleted(2));
    frames(2, 0.1f);
    EXPECT_TRUE(splash->IsPageCompleted(2)) << "2 s after the tap";
}

TEST_F(SplashSceneTest, InactivationLeavesThePageAsItIs)
{
    frames(25, 0.1f);
    ASSERT_TRUE(loadingPage());
    splash->Inactivate();
    frames(1, 0.1f);
    EXPECT_EQ(splash->GetState(), UI::SCENE_INACTIVE);
    EXPECT_TRUE(loadingPage());
}

} // namespace

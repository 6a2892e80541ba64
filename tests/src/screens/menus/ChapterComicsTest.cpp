/*
 * Runs a chapter's opening and closing comics in fixed time steps and checks when frames and the
 * Next button appear, what taps and the back key do, and that each comic comes once. Most tests
 * call showChapterComic, wait in ComeIn until the scene is active, then step time and look up
 * views by name in the top scene. The layout test builds a ComicView of its own from a dictionary
 * and updates it by hand.
 */
#include "src/screens/GameSceneFixture.h"

#include "Containers/DataDictionary.h"
#include "screens/menus/ChapterComics.h"
#include "screens/menus/ComicScene.h"
#include "shell/GameParams.h"
#include "ui/resources/ResourceProxy.h"
#include "ui/scenes/SceneManager.h"
#include "world/progress/LocationStateUtils.h"

#include <gtest/gtest.h>

#include <vector>

namespace screenstest
{
namespace
{

// Sixty steps make a second, so the limit of 600 steps in the timing test stands for 10 s.
const float FrameTime = 1.0f / 60.0f;

// The first chapter's progress in the game state over the chapter selection, the menus loaded.
class ChapterComicsTest : public GameSceneFixture
{
protected:
    void SetUp() override
    {
        GameSceneFixture::SetUp();
        UI::ResourceProxy::Instance()->Load(UI::ResourceProxy::LOAD_MENUS);
        ASSERT_TRUE(UI::SceneManager::Instance()->SetRootScene("ChapterSelectionScene"));
        Frames(5);
        LoadChapterLevel(0, 0);
    }

    // Goes by the scene's registered name, not by what is on top, so callers check ComicOnTop
    // where that matters.
    UI::ComicView& Comic()
    {
        auto* const comic =
            dynamic_cast<UI::ComicScene*>(UI::SceneManager::Instance()->GetScene("ComicScene"));
        EXPECT_NE(comic, nullptr);
        EXPECT_NE(comic->GetComicView(), nullptr);
        return *comic->GetComicView();
    }

    // Searches the active scene alone. A missing name records a failure and yields the comic's
    // view, so that there is still something to refer to and the test can go on.
    UI::View& Find(const std::string& name)
    {
        UI::View* const view = UI::SceneManager::Instance()->GetActiveScene()->FindView(name.c_str());
        EXPECT_NE(view, nullptr) << name;
        return view ? *view : Comic();
    }

    bool ComicOnTop() const
    {
        const UI::Scene* const top = UI::SceneManager::Instance()->GetActiveScene();
        return top && top->GetName() == lang::String("ComicScene");
    }

    // Frames until the comic has come in.
    void ComeIn()
    {
        // Gives up after 60 steps, one second. Being on top is not enough, as the scene must also
        // have reached SCENE_ACTIVE; the assertion below then tells an arrival from a scene that
        // never came up.
        for (int i = 0; i < 60 && !(ComicOnTop() && Comic().GetParentScene()->GetState() == UI::SCENE_ACTIVE);
             ++i)
        {
            Frame(FrameTime);
        }
        ASSERT_TRUE(ComicOnTop());
        Frame(FrameTime);
    }

    // A tap in the middle of the comic and the frames its press takes, well below a frame's 2 s.
    void TapAndSettle()
    {
        Tap({512.0f, 384.0f});
        // Even after four taps these steps add up to about 1.33 s (80 of 60 a second), so the
        // timer alone could not have brought the first frame.
        Frames(20, FrameTime);
    }

    // The chapter's progress as stored.
    zq::LocationState Stored() const
    {
        zq::LocationState stored;
        // Reads storage and not play.state, so a change that was made in memory but not saved
        // shows up here.
        zq::LocationStateUtils::Load(stored, play.state->location, 0);
        return stored;
    }
};

TEST_F(ChapterComicsTest, FramesAppearEveryTwoSecondsAndNextOneSecondAfterTheLast)
{
    ASSERT_TRUE(UI::showChapterComic(UI::ChapterComicType::End));
    ComeIn();
    ASSERT_EQ(Comic().GetFrameCount(), 3);
    EXPECT_TRUE(Stored().finished) << "marked as seen and saved as it starts";
    std::vector<float> appeared;
    // A negative time means that Next has not been seen yet; setting it also ends the loop.
    float nextAt = -1.0f;
    for (int i = 1; i <= 600 && nextAt < 0.0f; ++i)
    {
        Frame(FrameTime);
        // Counts the visible frames afresh in each step. One time at most is recorded per step, so
        // if two frames came together the second would be noted a step later, near 2 s, and fail
        // the check for 4 s.
        const int shown = [&]
        {
            int count = 0;
            for (int k = 1; k <= 3; ++k)
            {
                count += Find("Frame" + std::to_string(k)).IsVisible();
            }
            return count;
        }();
        if (shown > static_cast<int>(appeared.size()))
        {
            appeared.push_back(i * FrameTime);
        }
        if (Find("ButtonNext").IsVisible())
        {
            nextAt = i * FrameTime;
        }
    }
    ASSERT_EQ(appeared.size(), 3u);
    // Times count from the end of ComeIn, not from the comic's own start; the tolerance of 0.1 s
    // allows six steps of difference.
    EXPECT_NEAR(appeared[0], 2.0f, 0.1f);
    EXPECT_NEAR(appeared[1], 4.0f, 0.1f);
    EXPECT_NEAR(appeared[2], 6.0f, 0.1f);
    EXPECT_NEAR(nextAt, 7.0f, 0.1f);
    const UI::View& next = Find("ButtonNext");
    const UIPoint at = next.GetGlobalPosition();
    // 12 pixels in from the right edge.
    EXPECT_NEAR(at.x + next.GetSize().width / 2.0f, 902.0f, 8.0f);
    EXPECT_NEAR(at.y + next.GetSize().height / 2.0f, 700.0f, 8.0f);
    const test::Picture picture = Screenshot();
    EXPECT_NE(picture.at(300, 250), picture.at(5, 5)) << "the first frame is drawn over the background";

    Tap({at.x + next.GetSize().width / 2.0f, at.y + next.GetSize().height / 2.0f});
    Frames(60, FrameTime);
    EXPECT_FALSE(ComicOnTop()) << "Next ends the comic";
    // What remains is the chapter selection that SetUp made the root.
    EXPECT_EQ(UI::SceneManager::Instance()->GetSceneStack().size(), 1);
}

TEST_F(ChapterComicsTest, EachTapShowsTheNextFrameAtOnceAndAfterTheLastTheNextButton)
{
    ASSERT_TRUE(UI::showChapterComic(UI::ChapterComicType::Begin));
    ComeIn();
    const int count = Comic().GetFrameCount();
    ASSERT_EQ(count, 4);
    for (int k = 1; k <= count; ++k)
    {
        TapAndSettle();
        EXPECT_EQ(Comic().GetFramesShown(), k);
        EXPECT_TRUE(Find("Frame" + std::to_string(k)).IsVisible()) << "tap " << k;
    }
    // The tap that shows the last frame does not bring Next along; that takes one more.
    EXPECT_FALSE(Find("ButtonNext").IsVisible());
    TapAndSettle();
    EXPECT_TRUE(Find("ButtonNext").IsVisible()) << "a tap after the last frame";
}

// Next keeps the same margin from the right edge whatever the screen's width, never running past it.
TEST_F(ChapterComicsTest, NextStaysWhollyOnScreenAgainstTheRightEdgeAtEveryWidth)
{
    ASSERT_TRUE(UI::showChapterComic(UI::ChapterComicType::Begin));
    ComeIn();
    // The screen size is static and shared with other tests, so it is kept here and put back at
    // the end, followed by a last layout at the old size.
    const int width = zq::GameParams::NativeScreenWidth;
    const int height = zq::GameParams::NativeScreenHeight;
    const UI::View& next = Find("ButtonNext");
    for (const int w : {480, 800, 960, 1024, 1136, 2048})
    {
        zq::GameParams::NativeScreenWidth = w;
        zq::GameParams::NativeScreenHeight = w * 3 / 4;
        Comic().UpdateViewAnchors(true, true);
        const UIRect frame = next.GetFrame();
        EXPECT_GT(frame.width, 0) << w;
        EXPECT_GE(frame.x, 0) << w;
        // The margin is 12 of 1024 parts of the width: the right edge belongs at 1012 for 1024, at
        // 2024 for 2048 and at about 474.4 for 480.
        EXPECT_NEAR(frame.x + frame.width, w - w * 12.0f / 1024, 1.0f) << w;
    }
    zq::GameParams::NativeScreenWidth = width;
    zq::GameParams::NativeScreenHeight = height;
    Comic().UpdateViewAnchors(true, true);
}

TEST_F(ChapterComicsTest, AComicIsShownOncePerChapterAndKindAlsoAfterARestart)
{
    for (const UI::ChapterComicType::Enum type : {UI::ChapterComicType::Begin, UI::ChapterComicType::End})
    {
        SCOPED_TRACE(type);
        ASSERT_TRUE(UI::showChapterComic(type));
        ComeIn();
        EXPECT_TRUE(Back()) << "the back key ends either comic";
        Frames(60, FrameTime);
        EXPECT_FALSE(ComicOnTop());
        // The comic has ended by now, so the refusal comes from its having been seen and not from
        // its still being on top.
        EXPECT_FALSE(UI::showChapterComic(type)) << "seen";
    }
    // A restart reads the chapter's progress again.
    play.state->locationState = Stored();
    EXPECT_TRUE(play.state->locationState.visited);
    EXPECT_TRUE(play.state->locationState.finished);
    EXPECT_FALSE(UI::showChapterComic(UI::ChapterComicType::Begin));
    EXPECT_FALSE(UI::showChapterComic(UI::ChapterComicType::End));
    EXPECT_FALSE(ComicOnTop());
}

// The number of frames a layout lists and the number the view should keep: 25 listed frames are
// cut to 20.
struct LayoutCase
{
    int frames;
    int shown;
};

TEST_F(ChapterComicsTest, ALayoutShowsAtMostTwentyFramesAndWithoutFramesNextAfterOneSecond)
{
    for (const LayoutCase& c : {LayoutCase{0, 0}, LayoutCase{25, 20}})
    {
        SCOPED_TRACE(c.frames);
        Containers::DataDictionary layout;
        auto* const frames = new Containers::DataDictionary();
        // The entries are keyed "0", "1" and so on and share one image, since only their number
        // matters here.
        for (int k = 0; k < c.frames; ++k)
        {
            auto* const frame = new Containers::DataDictionary();
            frame->AddValueString("Image", "COMIC_CH1_FRAME_1");
            frames->AddValueDictionary(std::to_string(k).c_str(), frame);
        }
        layout.AddValueArray("Frames", frames);
        UI::ComicView view;
        view.Init({0.0f, 0.0f, 1024.0f, 768.0f}, &layout);
        view.Show(true);
        EXPECT_EQ(view.GetFrameCount(), c.shown);
        UI::View* next = nullptr;
        // Find looks in the active scene, which this view is not part of, so its direct children
        // are searched instead.
        for (UI::View* child : view.GetSubviews())
        {
            next = child->GetViewName() == lang::String("ButtonNext") ? child : next;
        }
        ASSERT_NE(next, nullptr);
        if (c.frames == 0)
        {
            int frame = 0;
            // With no scene around it, the view's time passes through Update alone. The limit is
            // 120 steps or 2 s; Next is due at step 60, give or take two.
            while (!next->IsVisible() && frame < 120)
            {
                view.Update(FrameTime);
                ++frame;
            }
            EXPECT_NEAR(frame * FrameTime, 1.0f, 2.0f * FrameTime);
        }
    }
}

} // namespace
} // namespace screenstest

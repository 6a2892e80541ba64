/*
 * Tests the chapter picker through the scene manager: which books are open, when the featured book
 * is marked, which page the panel turns to and where a tap on a book leads. Tests change the
 * progress held in state or the stored featured list, then call Refresh, Show or
 * UpdateChapterPosition so that the view takes the change in. Tests that need the picker on screen
 * call enter() first, and everything that moves is given frames before it is checked.
 */
#include "src/screens/MenuScreenFixture.h"

#include "lang/Format.h"
#include "screens/menus/ChapterSelectionScene.h"
#include "screens/levels/FeaturedLevelsScene.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/LocationStateUtils.h"

#include <thread>

namespace
{

using UI::ChapterSelectionView;

class ChapterSelectionSceneTest : public screentest::MenuScreenFixture
{
protected:
    void SetUp() override
    {
        MenuScreenFixture::SetUp();
        // The cast gives null both for a scene that is not there and for one of another type, so
        // the one assertion covers both and the test bodies may use the pointer unchecked.
        chapters = dynamic_cast<UI::ChapterSelectionScene*>(
            UI::SceneManager::Instance()->GetScene("ChapterSelectionScene"));
        ASSERT_NE(chapters, nullptr);
    }

    ChapterSelectionView& view() { return chapters->GetChapterSelectionView(); }

    // One flag per book, in book order. Anything but the disabled state counts as open.
    std::vector<bool> openBooks()
    {
        std::vector<bool> open;
        for (int i = 0; i < ChapterSelectionView::BookCount; ++i)
        {
            open.push_back(view().GetBook(i).GetState() != UI::Button::STATE_DISABLED);
        }
        return open;
    }

    // The stored featured list of that many levels, visited or not.
    static void featured(int levels, bool visited)
    {
        zq::LocationInfo info;
        // Starts from the stored list, so calls build on each other: after featured(7) a
        // featured(8) adds only pack7. A smaller number than before removes nothing.
        zq::LocationInfoUtils::LoadFromDocs(info, "Featured");
        std::snprintf(info.name, zq::LocationInfo::NameBytes, "%s", "LEVELSOFTHEWEEK");
        for (int i = zq::LocationInfoUtils::GetLevelCount(info); i < levels; ++i)
        {
            // A failed assertion returns from this helper only; the calling test runs on.
            ASSERT_TRUE(zq::LocationInfoUtils::AddLevel(info, lang::Format("pack{0}", i).format()));
        }
        ASSERT_TRUE(zq::LocationInfoUtils::Save(info, "Featured"));
        zq::LocationState progress;
        // Loaded before the change so that only the visited flag differs from what was stored.
        zq::LocationStateUtils::Load(progress, info, 0);
        progress.visited = visited;
        ASSERT_TRUE(zq::LocationStateUtils::Save(progress, info, 0));
    }

    // Answers for the badge, and records a failure without stopping the test when the dot
    // disagrees with it.
    bool marked()
    {
        const bool badge = view().GetBadge().IsVisible();
        const bool dot = view()
                             .GetPages()
                             .GetPageImage(ChapterSelectionView::FeaturedBook)
                             .GetImageName()
                             .startsWith("PAGE_DOT_NEW");
        EXPECT_EQ(badge, dot) << "the badge and the page's new-content dot go together";
        return badge;
    }

    // The picker shown over the main menu, fully arrived.
    void enter()
    {
        // The root has to be set before the push, as the picker belongs on top of the menu in the
        // stack.
        UI::SceneManager::Instance()->SetRootScene("MainMenuScene");
        frames(30);
        UI::SceneManager::Instance()->PushScene("ChapterSelectionScene");
        frames(60);
    }

    UI::ChapterSelectionScene* chapters = nullptr;
};

// The total-stars counter shows the star inside the left of its frame and its number right of the star.
TEST_F(ChapterSelectionSceneTest, TheTotalStarsCounterShowsItsStarBesideTheNumber)
{
    enter();
    const UI::OutlineLabelView& number = view().GetTotalStars();
    ASSERT_NE(number.GetParentView(), nullptr);
    const UI::View& counter = *number.GetParentView();
    const UIPoint origin = counter.GetGlobalPosition();
    const UISize size = counter.GetSize();
    ASSERT_GT(size.width, 0);
    // y grows downwards, so a counter still below the bottom edge stops the test here, before its
    // pixels are read.
    ASSERT_LE(origin.y + size.height, Height) << "the counter is in";
    // The star's middle, a fifth across the frame, is the icon's yellow.
    const test::GlesContext::Rgba star =
        at(static_cast<int>(origin.x + 0.2f * size.width), static_cast<int>(origin.y + 0.5f * size.height));
    // Yellow is strong red and green with little blue; bounds leave room for shading.
    EXPECT_GT(star[0], 200);
    EXPECT_GT(star[1], 160);
    EXPECT_LT(star[2], 120);
    // The label's frame is relative to the counter, so it is compared with the counter's size and
    // not with its place on the screen.
    const UIRect label = number.GetFrame();
    EXPECT_GE(label.x, 0.3f * size.width) << "the number starts past the star";
    EXPECT_LE(label.x + label.width, size.width);
    EXPECT_NEAR(label.y + 0.5f * label.height, 0.5f * size.height, 1.0f) << "and is centred down the frame";
}

TEST_F(ChapterSelectionSceneTest, AFirstVisitStoresTheProgressAndOpensTheFirstChapterOnly)
{
    // Read before enter(), so showing the picker cannot be what wrote the file.
    EXPECT_EQ(dataFile("State/Profile0/GameProgress.bin").size() > 0, true) << "saved at set-up";
    enter();
    // Of the four chapters only the first is open, the two books after them need no progress, and
    // the last one, the own levels, waits for chapter 1.
    EXPECT_EQ(openBooks(), (std::vector<bool>{true, false, false, false, true, true, false}));
    EXPECT_EQ(view().GetPanel().GetActivePage(), 0);
    // 48 is three stars for each of the chapter's 16 levels.
    EXPECT_EQ(view().GetChapterStars().GetText(), "0/48");
    EXPECT_TRUE(view().GetChapterStarsIcon().IsVisible());
    EXPECT_FALSE(view().GetInfoText().IsVisible());

    state->progress.locations[0].completed = 1;
    view().Refresh();
    EXPECT_TRUE(openBooks()[6]) << "own levels open once chapter 1's completion screen was shown";
}

TEST_F(ChapterSelectionSceneTest, EightUnvisitedFeaturedLevelsOrArrivingOnesMarkTheFeaturedBook)
{
    enter();
    EXPECT_FALSE(marked());
    featured(7, false);
    view().Refresh();
    EXPECT_FALSE(marked()) << "7 levels";
    featured(8, false);
    view().Refresh();
    EXPECT_TRUE(marked()) << "8 levels not visited";
    // The list already holds 8 levels, so this call adds none and only the visited flag changes.
    featured(8, true);
    view().Refresh();
    EXPECT_FALSE(marked()) << "visited";

    // The join makes sure that the call has returned before the next check, so a book still
    // unmarked there shows that the view puts the change off until a frame runs.
    std::thread([this] { view().FeaturedLevelDownloadCompleted(nullptr); }).join();
    EXPECT_FALSE(marked());
    frames(1);
    EXPECT_TRUE(marked()) << "the next frame";
    std::thread([this] { view().FeaturedLevelsPackDownloadCompleted(nullptr); }).join();
    frames(1);
    EXPECT_FALSE(marked());
}

TEST_F(ChapterSelectionSceneTest, ThePanelTurnsToTheFirstChapterMissingStarsOrToTheFirstWhenAllAreComplete)
{
    for (int i = 0; i < 4; ++i)
    {
        state->progress.locations[i].unlocked = 1;
        state->progress.locations[i].stars = 48;
    }
    // Chapters 1, 2 and 4 are full at 48, so the third, one star short, is the first with stars
    // missing and page 2 is chosen. Filling it leaves no such chapter, and the panel falls back to
    // page 0.
    state->progress.locations[2].stars = 47;
    view().UpdateChapterPosition();
    EXPECT_EQ(view().GetPanel().GetActivePage(), 2);
    state->progress.locations[2].stars = 48;
    view().UpdateChapterPosition();
    EXPECT_EQ(view().GetPanel().GetActivePage(), 0);
}

TEST_F(ChapterSelectionSceneTest, ThePickerReopensWhereItWasLeftUnlessTheLevelsMovedOn)
{
    // Scrolling before the scene is shown settles the position, so entering must not choose
    // another page.
    view().ScrollToPage(5);
    EXPECT_FALSE(view().IsPositionPending());
    enter();
    EXPECT_EQ(view().GetPanel().GetActivePage(), 5) << "turned before the first show";
    // Page 5 is no chapter, so the info text takes the place of the star count.
    EXPECT_FALSE(view().GetChapterStars().IsVisible());
    EXPECT_TRUE(view().GetInfoText().IsVisible());
    // Not coming from a game leaves the position to be chosen at the next Show; on this profile
    // chapter 1 still lacks stars, which gives page 0.
    chapters->SetReturningFromGame(false);
    EXPECT_TRUE(view().IsPositionPending());
    view().Show(true);
    EXPECT_EQ(view().GetPanel().GetActivePage(), 0) << "the first chapter missing stars";
    chapters->SetReturningFromGame(true);
    EXPECT_FALSE(view().IsPositionPending());
}

TEST_F(ChapterSelectionSceneTest, EdgeTapsTurnPagesAndAnOpenChapterBookOpensItsLevels)
{
    enter();
    tap(968, 700, 40);
    EXPECT_EQ(view().GetPanel().GetActivePage(), 1);
    EXPECT_EQ(view().GetPages().GetActivePage(), 1);
    // Emptied here so that the check of the events below also proves that the tap on the locked
    // chapter logged none.
    test::clearHostLog();
    tap(512, 384);
    EXPECT_EQ(stack(), (std::vector<std::string>{"MainMenuScene", "ChapterSelectionScene"}))
        << "chapter 2 is locked";
    tap(56, 700, 40);
    EXPECT_EQ(view().GetPanel().GetActivePage(), 0);
    tap(512, 384);
    ASSERT_TRUE(framesUntilStackOf(4));
    EXPECT_EQ(stack(), (std::vector<std::string>{"MainMenuScene", "ChapterSelectionScene",
                                                 "LevelSelectionScene", "ComicScene"}))
        << "the first chapter opens with its comic over its levels";
    frames(40);
    // Back closes the comic alone, leaving the level selection on top of three scenes.
    key(framework::App::KEY_BACK, 40);
    ASSERT_TRUE(framesUntilStackOf(3));
    EXPECT_EQ(test::hostLog("FlurryAgent.onEvent"),
              std::vector<std::string>{"FlurryAgent.onEvent Choose Chapter 1 {}"});
    // The index counts from 0, while the logged event names the same chapter as 1.
    EXPECT_EQ(state->location.index, 0);
    EXPECT_EQ(state->location.levelCount, 16);
    EXPECT_FALSE(view().IsPositionPending());

    // The featured book: an empty location of index -1, then its browser, over a full pack so that it
    // asks the level server for none.
    featured(8, true);
    add<UI::FeaturedLevelsScene>();
    frames(40);
    // Leaves the level selection, so that the picker is on top again before it is scrolled.
    tap(60, 60);
    ASSERT_TRUE(framesUntilStackOf(2));
    frames(40);
    view().ScrollToPage(ChapterSelectionView::FeaturedBook);
    frames(40);
    tap(512, 384);
    ASSERT_TRUE(framesUntilStackOf(3));
    EXPECT_EQ(stack().back(), "FeaturedLevelsScene");
    EXPECT_EQ(state->location.index, -1);
    EXPECT_EQ(state->location.levelCount, 0);
}

} // namespace

/*
 * Tests the solutions panel over the results of a finished level, with a loopback server standing
 * behind the downloads. A login makes the panel ask for the friends' list; the level files and
 * thumbnails it names are then fetched, and each solution becomes a visible tile. A tap on a tile
 * passes the downloaded file to the loading scene, which replays it on the level screen. Transfers
 * run on worker threads, so the tests mix frames with short sleeps, and replies must be registered
 * before the login that asks for them.
 */
#include "src/screens/ResultsFixture.h"
#include "src/sharing/SharingFixture.h"

#include "img/ImageWriter.h"
#include "io/ByteArrayOutputStream.h"
#include "play/GameScreenController.h"
#include "screens/game/LevelLoadingScene.h"
#include "screens/game/SolutionsView.h"
#include "sharing/DownloadOperation.h"
#include "sharing/LevelSharingProtocol.h"
#include "sharing/SharingManager.h"
#include "support/HostLog.h"
#include "support/TempDir.h"
#include "ui/scenes/SceneManager.h"
#include "world/GameState.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace screenstest
{
namespace
{

using UI::LevelLoadingScene;
using UI::LevelSelectorButton;

// The least time the slide may take; frame counts are turned into seconds before they are compared
// with it.
const float SlideSeconds = 0.3f;

// A JPEG of one colour, as the server would send a thumbnail.
std::string SolidJpeg(int side, unsigned red, unsigned green, unsigned blue)
{
    std::string pixels;
    for (int i = 0; i < side * side; ++i)
    {
        // Four bytes a pixel with blue first and the last left at 0, although the parameters come
        // red first.
        pixels += {static_cast<char>(blue), static_cast<char>(green), static_cast<char>(red), 0};
    }
    io::ByteArrayOutputStream out(0);
    img::ImageWriter::writeJPG(&out, pixels.data(), side, side, gr::SurfaceFormat(), 95);
    // Built from iterators, not from a C string, because JPEG data contains zero bytes that would
    // cut it short.
    return std::string(out.bytes().begin(), out.bytes().end());
}

bool Near(const test::Picture::Rgba& pixel, unsigned red, unsigned green, unsigned blue)
{
    // JPEG is lossy, so each channel may be off by up to 23. The casts come before the
    // subtraction: 40 minus 44 in unsigned arithmetic would wrap to a huge number instead of
    // giving -4. Alpha is not compared.
    const auto close = [](unsigned a, unsigned b)
    { return std::abs(static_cast<int>(a) - static_cast<int>(b)) < 24; };
    return close(pixel[0], red) && close(pixel[1], green) && close(pixel[2], blue);
}

// The solutions panel over the results of the first level of the first chapter, the level server the
// loopback server of the sharing fixtures, and the loading screen registered for the replays.
class SolutionsViewTest : public test::SharingFixtureOn<ResultsFixture>
{
protected:
    // Set in the constructor because the base SetUp, which runs later, has to find it already set.
    SolutionsViewTest() { menusFirst = true; }

    void SetUp() override
    {
        // The loading scene is registered before the level is entered, so a replay can find it.
        // The flight is then run to its end, and a negative frame count would mean that the
        // results' buttons never came. The log is cleared last, so the tests count only their own
        // events.
        test::SharingFixtureOn<ResultsFixture>::SetUp();
        loading = new LevelLoadingScene();
        UI::SceneManager::Instance()->RegisterScene(*loading);
        loading->Init(context.ptr(), &play.audio);
        LoadChapterLevel(0, 0);
        EnterAndShow(GameMode::Chapter, 2, false);
        RunFlight();
        ASSERT_GE(FramesUntilButtons(), 0);
        test::clearHostLog();
    }

    void TearDown() override
    {
        // The panel is hidden without a slide before the wait. The wait is checked with EXPECT, so
        // the base tear-down still runs if it times out.
        Panel().Hide(false);
        // The manager outlives the test: what it started ends before the data folder goes.
        EXPECT_TRUE(SharingIdle());
        test::SharingFixtureOn<ResultsFixture>::TearDown();
    }

    UI::SolutionsView& Panel() { return scene->GetSolutionsView(); }

    // Waits (bounded) until every transfer of the sharing manager has ended and reported.
    static bool SharingIdle()
    {
        // A thousand tries 10 ms apart give the transfers about ten seconds. No frames run
        // meanwhile, so callers that check the tiles afterwards run some themselves.
        for (int i = 0; i < 1000; ++i)
        {
            if (SharingManager::Instance()->ClearFinished())
            {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Adds up the item counts of all kinds. The total serves as a cheap mark to tell the level's
    // world from the solution's.
    static int ItemsIn(const zq::GameState& state)
    {
        int items = 0;
        for (const int32_t count : state.world.items.count)
        {
            items += count;
        }
        return items;
    }

    // The friends' list of the level as the client asks for it.
    std::string ListTarget() const
    {
        // This text is both the key under which the server holds its reply and the value that
        // requests are compared with, so the order of the parameters matters as much as their
        // values.
        const zq::GameState& state = *play.state;
        return std::string("/friends.php?location_slug=") + state.location.folder +
               "&level_slug=" + state.location.levels[state.levelInfo.levelIndex] + "&offset=0&num=10&count";
    }

    // Solutions of the players on the server, each with its level file and a thumbnail of one colour.
    struct Solution
    {
        std::string player;
        unsigned red;
        unsigned green;
        unsigned blue;
    };
    // Builds the list as JSON by hand and registers a reply for every address it leads to. For
    // "ann" the list gives the address of /s/ann without an extension, while the level is served
    // at /s/ann.plist and the thumbnail wherever the protocol's own function puts it. All the
    // players share one level file, so only the colour and the name tell their solutions apart.
    void ServeSolutions(const std::vector<Solution>& solutions)
    {
        std::string list = "[";
        const std::string level =
            test::TempDir::read(std::string(LU4M_WORLD_FIXTURES_DIR) + "/goal_touch_anything_solution.plist");
        for (const Solution& s : solutions)
        {
            const std::string stem = "/s/" + s.player;
            // The list starts as "[", one character, so a longer text means that an entry is
            // already there and a comma is due. With no solutions the reply is "[]".
            list += std::string(list.size() > 1 ? "," : "") + "{\"player_id\":\"" + s.player +
                    "\",\"stars\":\"3\",\"url\":\"" + server.url(stem) + "\"}";
            server.respondTo(stem + ".plist", Reply(200, level));
            const std::string thumbnail =
                LevelSharingProtocol::ThumbnailAddress((stem + ".plist").c_str()).c_str();
            // The side of 175 pixels agrees with the "_175" in the thumbnail names that the tests
            // expect on disk.
            server.respondTo(thumbnail, Reply(200, SolidJpeg(175, s.red, s.green, s.blue)));
        }
        server.respondTo(ListTarget(), Reply(200, list + "]"));
    }

    // Frames, with time for the workers, until the friends' row shows the count of tiles; whether it did.
    bool FramesUntilFriendsTiles(int count)
    {
        // Up to 500 rounds, each with a frame and a 10 ms sleep, so at least five seconds pass
        // before giving up. The count must match exactly; a row that jumps past it is reported as
        // a failure.
        for (int i = 0; i < 500; ++i)
        {
            Frame();
            if (VisibleTiles(true) == count)
            {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    int VisibleTiles(bool friends)
    {
        int visible = 0;
        for (int i = 0; i < UI::SolutionsView::TilesPerRow; ++i)
        {
            const LevelSelectorButton& tile = friends ? Panel().GetFriendsTile(i) : Panel().GetPlayerTile(i);
            visible += tile.IsVisible() ? 1 : 0;
        }
        return visible;
    }

    void Open()
    {
        Panel().Show(false);
        Frame();
    }

    // Logged in and two solutions shown, ann's red and bob's blue.
    void OpenWithTwoSolutions()
    {
        // The replies are in place before the login, because the login is what sends the list
        // request. The login itself is only the callback, called directly.
        ServeSolutions({{"ann", 220, 40, 40}, {"bob", 40, 60, 220}});
        Open();
        Panel().GameCenterLoginSuccessful();
        ASSERT_TRUE(FramesUntilFriendsTiles(2));
    }

    // A tap on the widget's centre; the press is handled once its zoom has ended.
    void TapOn(const UI::View& widget)
    {
        // The global position is used because a tap is given in screen coordinates, while the
        // widget may lie deep inside a scrolled row.
        const UIPoint at = widget.GetGlobalPosition();
        Tap({at.x + widget.GetSize().width / 2.0f, at.y + widget.GetSize().height / 2.0f});
    }

    void TapTile(const LevelSelectorButton& tile)
    {
        TapOn(tile);
        // The tap alone does not choose the tile; these frames let the press's zoom end so that it
        // is handled.
        Frames(30);
    }

    std::vector<std::string> ListRequests() const
    {
        // Keeps only the list requests, in the order of Targets(), so fetched levels and
        // thumbnails do not disturb the counts.
        std::vector<std::string> lists;
        for (const std::string& target : Targets())
        {
            if (target.rfind("/friends.php", 0) == 0)
            {
                lists.push_back(target);
            }
        }
        return lists;
    }

    LevelLoadingScene* loading = nullptr;
};

TEST_F(SolutionsViewTest, BothRowsHoldTenHiddenTilesNamedOneToTenAboveTheScreen)
{
    UI::SolutionsView& panel = Panel();
    EXPECT_EQ(panel.GetName(), lang::String("SolutionsView"));
    const lang::Array<UI::View*>& layers = scene->GetView()->GetSubviews();
    EXPECT_EQ(layers[layers.size() - 1], &panel) << "over the results";
    EXPECT_FALSE(panel.IsVisible());
    // Hidden means one whole screen height above the top edge; shown means y = 0.
    EXPECT_EQ(panel.GetPosition().y, -static_cast<float>(Height));
    EXPECT_EQ(panel.GetShownPosition().y, 0.0f);
    for (const bool friends : {false, true})
    {
        SCOPED_TRACE(friends ? "friends" : "own");
        const UI::ScrollView& row = friends ? panel.GetFriendsRow() : panel.GetPlayerRow();
        // An empty row is only as wide as the picture's share. On a screen 1024 wide that is 210
        // pixels, so the tiles would start at 210, 402, 594 and so on. The content is as tall as
        // the frame, which leaves nothing to scroll vertically.
        EXPECT_EQ(row.GetContentSize().width, 0.205078125f);
        EXPECT_EQ(row.GetContentSize().height, row.GetRealFrame().height);
        for (int i = 0; i < UI::SolutionsView::TilesPerRow; ++i)
        {
            const LevelSelectorButton& tile = friends ? panel.GetFriendsTile(i) : panel.GetPlayerTile(i);
            // The tiles of both rows carry the friends' names, so a search by name cannot tell the
            // rows apart; the tests use the row getters instead.
            EXPECT_EQ(tile.GetViewName(),
                      lang::String(("SolutionFramesFriends" + std::to_string(i + 1)).c_str()));
            EXPECT_FALSE(tile.IsVisible()) << i;
            EXPECT_FALSE(tile.IsInteractable()) << i;
            EXPECT_EQ(tile.GetType(), LevelSelectorButton::ButtonNone) << i;
            // After the picture's share of the width, one cell of the row's selector after another.
            EXPECT_EQ(tile.GetPosition().x, std::trunc(0.205078125f * Width + i * 192.0f)) << i;
            EXPECT_EQ(tile.GetSize().width, 192.0f) << i;
        }
    }
}

TEST_F(SolutionsViewTest, ShowSlidesDownAndBackSlidesUpBeforeTheResultsTakeInputAgain)
{
    // As whatever opens the panel over the results would.
    Results().SetInteraction(false);
    Panel().Show(true);
    const std::vector<std::string> events = Events("Access Solutions Screen");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("LevelCompleted=no"), std::string::npos) << events[0];
    EXPECT_NE(events[0].find("LevelID="), std::string::npos) << events[0];
    EXPECT_TRUE(Panel().IsVisible());
    // Six frames stop partway through the slide, where y lies strictly between -Height and 0 and
    // the panel takes no input yet.
    Frames(6);
    EXPECT_FALSE(Panel().IsInteractable()) << "sliding in";
    EXPECT_GT(Panel().GetPosition().y, -static_cast<float>(Height));
    EXPECT_LT(Panel().GetPosition().y, 0.0f);
    // This tap lands during the slide and must be lost, not kept for later: after 30 more frames
    // the panel is still open and at rest.
    TapOn(*FindIn(Panel(), "ButtonBack"));
    Frames(30);
    EXPECT_TRUE(Panel().IsVisible()) << "Back is ignored while the panel slides in";
    EXPECT_EQ(Panel().GetPosition().y, 0.0f);
    EXPECT_TRUE(Panel().IsInteractable());

    TapOn(*FindIn(Panel(), "ButtonBack"));
    int frames = 0;
    // The limit of 120 frames turns a panel that never hides into a failed check. In every frame
    // before it is gone the results must still refuse input, so they cannot react under the moving
    // panel.
    while (Panel().IsVisible() && frames < 120)
    {
        EXPECT_FALSE(Results().IsInteractable()) << "frame " << frames;
        Frame(FrameTime);
        ++frames;
    }
    EXPECT_FALSE(Panel().IsVisible());
    EXPECT_EQ(Panel().GetPosition().y, -static_cast<float>(Height));
    EXPECT_GE(frames * FrameTime, SlideSeconds) << "the press's zoom, then the slide";
    EXPECT_TRUE(Results().IsInteractable());
}

TEST_F(SolutionsViewTest, TheLevelCountsAsCompletedFromThreeOn)
{
    zq::GameState& state = *play.state;
    for (const int status :
         {zq::LocationState::Locked, zq::LocationState::Playable, zq::LocationState::Completed})
    {
        // Cleared on each pass, so the single event expected below is the one from this status.
        test::clearHostLog();
        state.locationState.levels[state.levelInfo.levelIndex].status = status;
        Panel().Show(false);
        const std::vector<std::string> events = Events("Access Solutions Screen");
        ASSERT_EQ(events.size(), 1u);
        // The status is compared by order, so Completed and anything above it counts, while Locked
        // and Playable do not.
        const bool completed = status >= zq::LocationState::Completed;
        EXPECT_NE(events[0].find(completed ? "LevelCompleted=yes" : "LevelCompleted=no"), std::string::npos)
            << status << ": " << events[0];
        Panel().Hide(false);
    }
}

TEST_F(SolutionsViewTest, ALoginFillsTheFriendsRowWithTheSolutionsThumbnailsAndTheOwnRowStaysEmpty)
{
    ServeSolutions({{"ann", 220, 40, 40}, {"bob", 40, 60, 220}});
    Open();
    EXPECT_TRUE(FindIn(Panel(), "ButtonLogin")->IsVisible()) << "the prompt until a login";
    EXPECT_TRUE(ListRequests().empty()) << "only a login asks for the solutions";
    Panel().GameCenterLoginSuccessful();
    ASSERT_TRUE(FramesUntilFriendsTiles(2));
    // The tiles can appear before the second list request has been answered. Waiting for all
    // transfers and running two more frames gives a duplicate tile the chance to show itself.
    ASSERT_TRUE(SharingIdle());
    Frames(2);
    for (const char* const prompt : {"ButtonLogin", "LabelLogin", "LabelLoginDescription"})
    {
        EXPECT_FALSE(FindIn(Panel(), prompt)->IsVisible()) << prompt;
    }
    // One login sends two identical list requests, yet the row must hold each solution once.
    EXPECT_EQ(ListRequests(), std::vector<std::string>(2, ListTarget()))
        << "both requests ask for the same page";
    EXPECT_EQ(VisibleTiles(true), 2) << "each solution once";
    EXPECT_EQ(VisibleTiles(false), 0);
    const char* const thumbnails[] = {"Solutions/ann_175.jpg", "Solutions/bob_175.jpg"};
    for (int i = 0; i < 2; ++i)
    {
        const LevelSelectorButton& tile = Panel().GetFriendsTile(i);
        EXPECT_TRUE(tile.IsInteractable()) << i;
        EXPECT_EQ(tile.GetThumbnailName(), lang::String(thumbnails[i])) << i;
        EXPECT_TRUE(std::filesystem::exists(data.file(thumbnails[i]))) << i;
    }
    const UI::ScrollView& row = Panel().GetFriendsRow();
    const LevelSelectorButton& second = Panel().GetFriendsTile(1);
    // The content ends at the right edge of the second tile: on a screen 1024 wide, 402 + 192 =
    // 594.
    EXPECT_EQ(row.GetContentSize().width, second.GetPosition().x + second.GetSize().width)
        << "the row scrolls as far as its last solution";

    const test::Picture picture = Screenshot();
    const test::Picture::Rgba colours[] = {{220, 40, 40, 255}, {40, 60, 220, 255}};
    for (int i = 0; i < 2; ++i)
    {
        const UI::ImageView& thumb = Panel().GetFriendsTile(i).GetThumbNormal();
        const UIPoint at = thumb.GetGlobalPosition();
        // The centre of the thumbnail is sampled, away from its edges, where scaling or a frame
        // could mix in other colours.
        const test::Picture::Rgba pixel = picture.at(static_cast<int>(at.x + thumb.GetSize().width / 2.0f),
                                                     static_cast<int>(at.y + thumb.GetSize().height / 2.0f));
        EXPECT_TRUE(Near(pixel, colours[i][0], colours[i][1], colours[i][2]))
            << i << ": " << int(pixel[0]) << "," << int(pixel[1]) << "," << int(pixel[2]);
    }

    // A failed login takes the solutions away and asks again, without a message nobody asked for.
    Panel().GameCenterLoginFailed("no account");
    // Checked without running a frame: the failure callback itself must hide the tiles and bring
    // the prompt back.
    EXPECT_EQ(VisibleTiles(true), 0);
    for (const char* const prompt : {"ButtonLogin", "LabelLogin", "LabelLoginDescription"})
    {
        EXPECT_TRUE(FindIn(Panel(), prompt)->IsVisible()) << prompt;
    }
    EXPECT_FALSE(Panel().GetLoginErrorDialog().IsVisible());
}

TEST_F(SolutionsViewTest, ACompletionOfAnotherOperationIsIgnored)
{
    OpenWithTwoSolutions();
    // None of these numbers is meant to belong to a download the panel started, so the reports
    // must change nothing. The operations are built only to carry an id and are never run.
    for (const int id : {-1, 0, 987654})
    {
        const DownloadOperation stranger(id);
        Panel().SolutionDownloadCompleted(&stranger);
    }
    Frames(3);
    EXPECT_EQ(VisibleTiles(true), 2);
}

TEST_F(SolutionsViewTest, ARowShowsAtMostTenSolutions)
{
    std::vector<Solution> solutions;
    // The server returns all twelve entries whatever num says, so the limit of ten has to be kept
    // by the panel itself.
    for (int i = 0; i < 12; ++i)
    {
        solutions.push_back({"p" + std::to_string(i), 200, 200, 40});
    }
    ServeSolutions(solutions);
    Open();
    Panel().GameCenterLoginSuccessful();
    ASSERT_TRUE(FramesUntilFriendsTiles(UI::SolutionsView::TilesPerRow));
    // The remaining transfers end first, so the two surplus solutions have had their chance to
    // disturb the row or cause a third list request.
    ASSERT_TRUE(SharingIdle());
    Frames(2);
    EXPECT_EQ(VisibleTiles(true), UI::SolutionsView::TilesPerRow);
    EXPECT_EQ(ListRequests().size(), 2u);
    EXPECT_NE(ListRequests()[0].find("num=10"), std::string::npos) << "a page of ten";
}

TEST_F(SolutionsViewTest, ChoosingATileReplaysTheSolutionThroughTheLoadingScreen)
{
    OpenWithTwoSolutions();
    // Input is turned off here so that finding it on after the tap proves that closing the panel
    // gave it back.
    Results().SetInteraction(false);
    // Both values are taken before the tap: the level index must survive the replay, while the
    // item total must change.
    const int level = play.state->levelInfo.levelIndex;
    const int levelItems = ItemsIn(*play.state);
    TapTile(Panel().GetFriendsTile(1));
    const std::vector<std::string> events = Events("Access Friend Solution");
    ASSERT_EQ(events.size(), 1u);
    // The event names the file without its folder, while the loading scene is given the path
    // "Solutions/bob.plist".
    EXPECT_NE(events[0].find("SolutionID=bob.plist"), std::string::npos) << events[0];
    EXPECT_FALSE(Panel().IsVisible()) << "out of sight at once";
    EXPECT_EQ(Panel().GetPosition().y, -static_cast<float>(Height));
    EXPECT_TRUE(Results().IsInteractable()) << "the scene was told";
    const lang::Array<UI::Scene*>& stack = UI::SceneManager::Instance()->GetSceneStack();
    ASSERT_GE(stack.size(), 2);
    EXPECT_EQ(stack[stack.size() - 1], loading);
    EXPECT_EQ(loading->GetLoadingLocation(), LevelLoadingScene::LoadingFriendSolution);
    EXPECT_EQ(loading->GetLevelIndex(), level);
    EXPECT_EQ(loading->GetFilePath(), lang::String("Solutions/bob.plist"));

    // Being the active scene is not enough; the state must also be SCENE_ACTIVE, so the checks
    // wait until the transition is over. The loop gives up after 600 frames.
    for (int i = 0; i < 600 && !(UI::SceneManager::Instance()->GetActiveScene() == scene &&
                                 scene->GetState() == UI::SCENE_ACTIVE);
         ++i)
    {
        Frame();
    }
    EXPECT_EQ(UI::SceneManager::Instance()->GetActiveScene(), scene) << "back on the level screen";
    EXPECT_EQ(play.controller->getMode(), GameMode::SolutionReplay);
    EXPECT_EQ(play.state->levelInfo.levelIndex, level);
    EXPECT_NE(ItemsIn(*play.state), levelItems) << "the solution's world in place of the level's";
}

TEST_F(SolutionsViewTest, ATileWhileTheLoadingScreenHasALevelPendingOnlyLogsAndCloses)
{
    OpenWithTwoSolutions();
    // The target is set without pushing the scene, which leaves a level pending while the panel is
    // still on top.
    loading->SetLoadingLocation(LevelLoadingScene::LoadingChapterLevel, 3, lang::String());
    const int scenes = UI::SceneManager::Instance()->GetSceneStack().size();
    TapTile(Panel().GetFriendsTile(0));
    EXPECT_EQ(Events("Access Friend Solution").size(), 1u);
    EXPECT_EQ(UI::SceneManager::Instance()->GetSceneStack().size(), scenes) << "no scene pushed";
    // The pending chapter level must not be overwritten by the friend's solution.
    EXPECT_EQ(loading->GetLoadingLocation(), LevelLoadingScene::LoadingChapterLevel);
    EXPECT_FALSE(Panel().IsVisible());
}

} // namespace
} // namespace screenstest

/*
 * Checks a level tile by itself: each test puts statuses into a LocationState, passes it with a
 * LocationInfo list to the tile's Setup, and reads back which parts of the tile are visible and
 * which images, texts and animation ids they hold. Setup takes everything from its arguments, so a
 * status changed afterwards shows only at the next Setup. Thumbnails are also looked up in the
 * ResourceProxy, because a tile that changes or drops its picture has to release the sprite as
 * well. The last two tests write level files and thumbnails into the data folder and build their
 * lists by hand.
 */
#include "src/screens/MenuScreenFixture.h"

#include "Containers/DataDictionary.h"
#include "screens/levels/LevelSelectorButton.h"
#include "world/levels/LocationInfo.h"
#include "world/levels/LocationState.h"
#include "world/progress/LevelInfoUtils.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/SerializationUtils.h"

#include <cstring>
#include <filesystem>

namespace
{

using UI::LevelSelectorButton;

// Tiles of the first chapter's list laid out as the level selection lays them out.
class LevelSelectorButtonTest : public screentest::MenuScreenFixture
{
protected:
    void SetUp() override
    {
        MenuScreenFixture::SetUp();
        zq::LocationInfoUtils::Load(info, 0);
        // The first cell of a page: 192 by 250 is also the step to the next column and row.
        tile.Init(UIRect{128, 153, 192, 250});
    }

    // Changes the state in memory only; the tile has to be set up again to show it.
    void setStatus(int level, int status, bool played)
    {
        levels.levels[level].status = status;
        levels.levels[level].played = played;
    }

    static std::vector<std::string> starImages(const LevelSelectorButton& tile)
    {
        std::vector<std::string> names;
        for (int i = 0; i < 3; ++i)
        {
            // A hidden star becomes "-", so that a missing star and a visible empty one compare as
            // different.
            names.push_back(tile.GetStar(i).IsVisible() ? tile.GetStar(i).GetImageName().c_str() : "-");
        }
        return names;
    }

    zq::LocationInfo info;
    zq::LocationState levels;
    LevelSelectorButton tile;
};

TEST_F(LevelSelectorButtonTest, ChapterTilesKeepTheirFramesAndOwnLevelsNeverRepeatTheLastOne)
{
    EXPECT_EQ(LevelSelectorButton::GetFrameId(0), 3);
    EXPECT_EQ(LevelSelectorButton::GetFrameId(1), 1);
    EXPECT_EQ(LevelSelectorButton::GetFrameId(95), 4);
    // Without an index the frame is drawn anew at each call, so the first draw is kept to have
    // something to compare with. The loop then checks the range 1 to 4 and that no draw equals the
    // one before it.
    int previous = LevelSelectorButton::GetFrameId();
    for (int i = 0; i < 1000; ++i)
    {
        const int frame = LevelSelectorButton::GetFrameId();
        ASSERT_GE(frame, 1);
        ASSERT_LE(frame, 4);
        ASSERT_NE(frame, previous) << "draw " << i;
        previous = frame;
    }
}

TEST_F(LevelSelectorButtonTest, ALockedLevelShowsAQuestionMarkOnTheBlueSquareAndNothingElse)
{
    setStatus(5, zq::LocationState::Locked, false);
    ASSERT_TRUE(tile.Setup(LevelSelectorButton::ButtonChapterLevel, 5, levels, info));
    EXPECT_EQ(tile.GetLabelNumber().GetText(), "?");
    EXPECT_TRUE(tile.GetThumbEmpty().IsVisible());
    EXPECT_EQ(tile.GetThumbEmpty().GetBackgroundColor(), LevelSelectorButton::LockedColor);
    EXPECT_FALSE(tile.GetThumbNormal().IsVisible());
    EXPECT_FALSE(tile.GetLabelName().IsVisible());
    EXPECT_EQ(starImages(tile), (std::vector<std::string>{"-", "-", "-"}));
    EXPECT_EQ(tile.GetPulseAnimation(), 0);
    EXPECT_EQ(tile.GetFrameNormal().GetImageName(), "LEVEL_FRAME_4") << "frame of index 5";
}

TEST_F(LevelSelectorButtonTest, ChapterLevelsShowEveryStarOnceCompletedDownloadedOnesOnlyEarnedOnes)
{
    // One tile type and level status with the three star images expected from left to right.
    struct Case
    {
        LevelSelectorButton::ButtonType type;
        int status;
        std::vector<std::string> stars;
    };
    const std::string full = "LEVEL_STAR";
    const std::string empty = "LEVEL_STAR_EMPTY";
    // The status above Completed is the number of earned stars: Completed + 2 gives two full stars
    // and an empty one. With no star earned, a chapter level still shows three empty ones, while a
    // downloaded level hides all three.
    const Case cases[] = {
        {LevelSelectorButton::ButtonChapterLevel, zq::LocationState::Completed, {empty, empty, empty}},
        {LevelSelectorButton::ButtonChapterLevel, zq::LocationState::Completed + 2, {full, full, empty}},
        {LevelSelectorButton::ButtonChapterLevel, zq::LocationState::Playable, {"-", "-", "-"}},
        {LevelSelectorButton::ButtonDownloadedLevel, zq::LocationState::Completed, {"-", "-", "-"}},
        {LevelSelectorButton::ButtonDownloadedLevel, zq::LocationState::Completed + 1, {full, empty, empty}},
    };
    for (const Case& c : cases)
    {
        setStatus(2, c.status, true);
        tile.Setup(c.type, 2, levels, info);
        EXPECT_EQ(starImages(tile), c.stars) << "type " << c.type << " status " << c.status;
    }
}

TEST_F(LevelSelectorButtonTest, OnlyAPlayableUnplayedChapterLevelPulsesAndASecondSetupEndsTheFirstPulse)
{
    // Both conditions are needed for a pulse, Playable and not yet played; the loop below breaks
    // one or the other. A pulse id of 0 means that none is running.
    setStatus(3, zq::LocationState::Playable, false);
    tile.Setup(LevelSelectorButton::ButtonChapterLevel, 3, levels, info);
    const int first = tile.GetPulseAnimation();
    EXPECT_NE(first, 0);
    tile.Setup(LevelSelectorButton::ButtonChapterLevel, 3, levels, info);
    const int second = tile.GetPulseAnimation();
    EXPECT_NE(second, 0);
    // FinishAnimation returns false for an id that is no longer running. Were the first pulse
    // still alive, two animations would work on the same tile.
    EXPECT_FALSE(UI::Animator::Instance()->FinishAnimation(first)) << "the first pulse was cancelled";
    // The pulse goes on step after step.
    for (int i = 0; i < 120; ++i)
    {
        UI::Animator::Instance()->Update(Frame);
    }
    EXPECT_NE(tile.GetPulseAnimation(), 0);
    // The pulse is a chain of animations and each step has its own id, so an id read earlier goes
    // stale while the tile still pulses.
    EXPECT_NE(tile.GetPulseAnimation(), second);

    // Only the first entry names std::pair, since the type of the whole list is deduced from it.
    for (const auto& [status, played] : {std::pair<int, bool>{zq::LocationState::Playable, true},
                                         {zq::LocationState::Completed, false},
                                         {zq::LocationState::Locked, false}})
    {
        const int running = tile.GetPulseAnimation();
        setStatus(3, status, played);
        tile.Setup(LevelSelectorButton::ButtonChapterLevel, 3, levels, info);
        EXPECT_EQ(tile.GetPulseAnimation(), 0) << "status " << status << " played " << played;
        // Just the first round finds a pulse running, the one left from above; after it the id is
        // 0 and there is nothing to have been cancelled.
        if (running != 0)
        {
            EXPECT_FALSE(UI::Animator::Instance()->FinishAnimation(running));
        }
    }
}

TEST_F(LevelSelectorButtonTest, ThumbnailsFallBackToTheDefaultAndEmptyTilesTakeNone)
{
    setStatus(0, zq::LocationState::Playable, false);
    tile.Setup(LevelSelectorButton::ButtonChapterLevel, 0, levels, info);
    tile.SetThumbImage("classroom_press_play");
    EXPECT_EQ(tile.GetThumbnailName(), "classroom_press_play");
    EXPECT_NE(UI::ResourceProxy::Instance()->GetSprite("classroom_press_play"), nullptr);
    EXPECT_EQ(tile.GetThumbNormal().GetImageName(), "classroom_press_play");
    // An unknown name must do two things: put the default picture in place and release the sprite
    // of the picture shown before.
    tile.SetThumbImage("no_such_level");
    EXPECT_EQ(tile.GetThumbnailName(), LevelSelectorButton::DefaultThumbnail);
    EXPECT_EQ(UI::ResourceProxy::Instance()->GetSprite("classroom_press_play"), nullptr) << "released";
    tile.SetThumbImage("");
    EXPECT_EQ(tile.GetThumbNormal().GetImageName(), LevelSelectorButton::DefaultThumbnail);

    // ButtonEmptyFrame has to come last, because the checks after the loop look at the tile as the
    // last Setup left it.
    for (const LevelSelectorButton::ButtonType type :
         {LevelSelectorButton::ButtonNone, LevelSelectorButton::ButtonEmptyFrame})
    {
        // No level belongs to these two types, hence the index -1.
        tile.Setup(type, -1, levels, info);
        tile.SetThumbImage("classroom_press_play");
        EXPECT_EQ(tile.GetThumbnailName(), "") << type;
        EXPECT_EQ(UI::ResourceProxy::Instance()->GetSprite("classroom_press_play"), nullptr) << type;
    }
    EXPECT_TRUE(tile.GetFrameEmpty().IsVisible()) << "the empty frame alone";
    EXPECT_FALSE(tile.GetFrameNormal().IsVisible());
}

TEST_F(LevelSelectorButtonTest, TheTrashCanShowsOnlyOnDownloadedAndOwnLevels)
{
    for (const auto& [type, shows] :
         {std::pair<LevelSelectorButton::ButtonType, bool>{LevelSelectorButton::ButtonChapterLevel, false},
          {LevelSelectorButton::ButtonEmptyFrame, false},
          {LevelSelectorButton::ButtonDownloadedLevel, true}})
    {
        tile.Setup(type, 0, levels, info);
        // This is only a request: the tile's type decides whether the can really appears, while
        // hiding it works for each type.
        tile.SetTrashCanVisible(true);
        EXPECT_EQ(tile.GetTrash().IsVisible(), shows) << type;
        tile.SetTrashCanVisible(false);
        EXPECT_FALSE(tile.GetTrash().IsVisible()) << type;
    }
}

// A downloaded level's thumbnail lies beside it in its own folder, at 175 pixels on every profile that
// shows larger thumbnails, and is held under the tile's thumbnail name, so that releasing it frees it.
TEST_F(LevelSelectorButtonTest, ADownloadedLevelsThumbnailComesFromItsFolderAtMost175PixelsAndIsReleased)
{
    namespace fs = std::filesystem;
    fs::create_directories(data.path() + "/Featured");
    // The picture is named after the level with "_175.jpg" added, so level "abc" in the list finds
    // this file.
    fs::copy_file(std::string(LU4M_ASSET_TREE) + "/Data/LevelThumbnails_175/classroom_bridge_175.jpg",
                  data.path() + "/Featured/abc_175.jpg");
    zq::LocationInfo featured;
    std::strcpy(featured.folder, "Featured");
    std::strcpy(featured.levels[0], "abc");
    featured.levelCount = 1;
    // With profile 350 the expected name still ends in _175, as a downloaded level has just this
    // one size.
    for (const int profile : {175, 350})
    {
        zq::DeviceParams::LevelThumbProfile = profile;
        // Setup loads the picture of a downloaded level itself; no SetThumbImage is needed as for
        // the chapter levels above.
        tile.Setup(LevelSelectorButton::ButtonDownloadedLevel, 0, levels, featured);
        EXPECT_EQ(tile.GetThumbnailName(), "Featured/abc_175.jpg") << profile;
        EXPECT_EQ(tile.GetThumbNormal().GetImageName(), "Featured/abc_175.jpg") << profile;
        EXPECT_NE(UI::ResourceProxy::Instance()->GetSprite("Featured/abc_175.jpg"), nullptr) << profile;
        tile.ReleaseThumbImage();
        EXPECT_EQ(UI::ResourceProxy::Instance()->GetSprite("Featured/abc_175.jpg"), nullptr) << profile;
    }
}

// A shared level's file may carry a title of any length: the tile shows what its name label holds, the
// title cut where the level list reads it.
TEST_F(LevelSelectorButtonTest, ADownloadedLevelWithAHugeTitleShowsItCut)
{
    namespace fs = std::filesystem;
    fs::create_directories(data.path() + "/Downloaded");
    zq::LocationInfo downloaded;
    std::strcpy(downloaded.folder, "Downloaded");
    downloaded.levelCount = 2;
    // The second title is made to hit the limit of 63 bytes inside a character: 62 letters and
    // then an accented one of two bytes, which would take bytes 63 and 64.
    const struct
    {
        const char* name;
        std::string title;
    } cases[] = {{"huge", std::string(100000, 'W')}, {"accented", std::string(62, 'a') + "\xC3\xA9" + "bc"}};
    for (int i = 0; i < 2; ++i)
    {
        std::strcpy(downloaded.levels[i], cases[i].name);
        Containers::DataDictionary level;
        level.AddValueString("title", cases[i].title.c_str());
        ASSERT_TRUE(zq::SerializationUtils::SaveDictionary(
            level, (std::string("Downloaded/") + cases[i].name + ".plist").c_str()));
    }
    // A title of plain letters is cut at exactly 63 bytes.
    EXPECT_STREQ(std::string(63, 'W').c_str(),
                 zq::LevelInfoUtils::LoadLevelTitle(0, downloaded, false).c_str());
    // Byte 63 would be half of the accented letter, so the cut falls before it and 62 letters
    // remain.
    EXPECT_STREQ(std::string(62, 'a').c_str(),
                 zq::LevelInfoUtils::LoadLevelTitle(1, downloaded, false).c_str());
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_NO_THROW(tile.Setup(LevelSelectorButton::ButtonDownloadedLevel, i, levels, downloaded));
        const lang::Array<lang::String>& rows = tile.GetLabelName().GetRows();
        // Even the title of 63 wide letters has to fit the label as a single row of at most 20
        // characters.
        ASSERT_EQ(1, rows.size()) << cases[i].name;
        EXPECT_LE(rows[0].length(), 20) << cases[i].name;
    }
}

} // namespace

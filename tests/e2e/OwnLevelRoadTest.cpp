#include "LevelServerHostFixture.h"

#include "Containers/DataDictionary.h"
#include "support/Picture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using e2e::tapAt;

// Script lines of a finger pressed at one point, moved to another in steps of a frame and lifted there.
std::string dragFrom(int frame, int x0, int y0, int x1, int y1, int steps)
{
    const auto point = [](int x, int y) { return " " + std::to_string(x) + " " + std::to_string(y) + "\n"; };
    std::string lines = std::to_string(frame) + " touch down" + point(x0, y0);
    for (int i = 1; i <= steps; ++i)
    {
        lines += std::to_string(frame + i) + " touch move" +
                 point(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    }
    return lines + std::to_string(frame + steps + 1) + " touch up" + point(x1, y1);
}

// The pieces a level's toolbox holds.
int toolboxPieces(const Containers::DataDictionary& level)
{
    int pieces = 0;
    for (int i = 0; i < level.GetValueInteger("toolboxSlotCount"); ++i)
    {
        const Containers::DataDictionary* const slot =
            level.GetValueDictionary(("toolboxSlots_" + std::to_string(i)).c_str());
        pieces += slot ? slot->GetValueInteger("amount") : 0;
    }
    return pieces;
}

// Script lines of the backspace key pressed the times given, a press a frame from the frame on.
std::string backspaces(int frame, int times)
{
    std::string lines;
    for (int i = 0; i < times; ++i)
    {
        lines += std::to_string(frame + i) + " key 67 down 8\n" + std::to_string(frame + i) + " key 67 up\n";
    }
    return lines;
}

// The url the server answered the upload with; empty when none.
std::string uploadedUrl(const std::string& requests)
{
    const std::string key = "\"url\":\"";
    const size_t at = requests.find(key);
    return at == std::string::npos
               ? std::string()
               : requests.substr(at + key.size(), requests.find('"', at + key.size()) - at - key.size());
}

using OwnLevelRoadTest = e2e::LevelServerHostFixture;

// The own level: the first chapter's level that its contraption wins alone, a ball rolling down a ramp.
const std::string OwnLevelSource = "classroom_press_play";

// The OK of the own-levels browser's legal notice, shown at its first showing.
const int LegalOkX = 512, LegalOkY = 582;

// The editor's right panel and toolbox, and the sharing screen, at 1024 by 768.
const int PlayX = 964, PlayY = 220;
const int ReadyX = 964, ReadyY = 340;
// A pixel of Ready's face, and one of the toolbox's first slot.
const int ReadyFaceX = 940, ReadyFaceY = 340;
const int ToolboxSlotX = 852, ToolboxSlotY = 714;
// The ball on its ramp, and the toolbox.
const int BallX = 105, BallY = 97;
const int ToolboxX = 955, ToolboxY = 712;
// The sharing screen's name field and web button.
const int LevelNameX = 512, LevelNameY = 300;
const int ShareByWebX = 612, ShareByWebY = 540;

// The whole road of an own level: opened in the own-levels browser, test-run to its goal with Play, made a
// puzzle with its ball dragged into the toolbox, renamed by typing and shared by web; the server stores it
// under the typed title, and in a second run its link brings it into "Downloaded" as the server stored it.
TEST_F(OwnLevelRoadTest, AnOwnLevelTestedMadeAPuzzleAndSharedByWebComesBackThroughItsLink)
{
    ASSERT_TRUE(writeProgress());
    ASSERT_TRUE(writeOwnLevel("mine", OwnLevelSource, "Old"));
    // Play opens the chapters at the featured book once the pack is in; My Contraptions is two pages on, and
    // the level is its browser's first tile. The server's upload reply shows in the game alone, so the
    // picture of its notice comes seconds after the press.
    const std::string road =
        e2e::afterMainMenu() + afterFeaturedPack() + tapAt(10, 512, 540) + tapAt(70, 968, 700) +
        tapAt(130, 968, 700) + tapAt(190, 512, 384) + tapAt(270, LegalOkX, LegalOkY) + shot(320, "browser") +
        tapAt(330, e2e::tileX(0), e2e::tileY(0)) + shot(490, "editor") + tapAt(510, PlayX, PlayY) +
        shot(810, "tested") + tapAt(830, ReadyX, ReadyY) + shot(890, "puzzle") +
        dragFrom(900, BallX, BallY, ToolboxX, ToolboxY, 20) + shot(960, "toolbox") +
        tapAt(970, ReadyX, ReadyY) + tapAt(1060, LevelNameX, LevelNameY) + backspaces(1070, 3) +
        "1080 text Cart Ramp\n1084 key 66 down 10\n1085 key 66 up\n" + shot(1100, "named") +
        tapAt(1110, ShareByWebX, ShareByWebY) + shot(1290, "shared") + "1330 quit\n";
    ASSERT_EQ(runPacedScript(road, 6000), 0) << output;

    const test::Picture browser = picture("browser");
    ASSERT_EQ(browser.width(), 1024) << output;
    EXPECT_TRUE(e2e::near(browser.at(LegalOkX, LegalOkY), browser.at(e2e::tileX(3), e2e::thumbnailY(0)), 16))
        << "the legal notice is confirmed";
    const test::Picture editor = picture("editor");
    const test::Picture tested = picture("tested");
    const test::Picture puzzle = picture("puzzle");
    const test::Picture toolbox = picture("toolbox");
    ASSERT_EQ(editor.width(), 1024) << output;
    EXPECT_NE(editor.at(ReadyFaceX, ReadyFaceY), tested.at(ReadyFaceX, ReadyFaceY))
        << "Ready is enabled once the test run reached the goal";
    EXPECT_EQ(puzzle.at(ReadyFaceX, ReadyFaceY), editor.at(ReadyFaceX, ReadyFaceY))
        << "and disabled in the puzzle step while the toolbox is empty";
    EXPECT_EQ(toolbox.at(ReadyFaceX, ReadyFaceY), tested.at(ReadyFaceX, ReadyFaceY))
        << "and enabled again with the ball in the toolbox";
    EXPECT_NE(toolbox.at(ToolboxSlotX, ToolboxSlotY), puzzle.at(ToolboxSlotX, ToolboxSlotY))
        << "the ball's slot";
    const test::Picture named = picture("named");
    const test::Picture shared = picture("shared");
    EXPECT_NE(named.at(ShareByWebX, ShareByWebY - 20), shared.at(ShareByWebX, ShareByWebY - 20))
        << "the notice of the completed upload over Web";
    EXPECT_GE(find("FlurryAgent.onEvent Share Level Web"), 0) << output;

    Containers::DataDictionary own;
    ASSERT_TRUE(loadDataFile("Sandbox/mine.plist", own));
    EXPECT_STREQ(own.GetValueString("title").c_str(), "Cart Ramp") << "saved under the typed title";
    EXPECT_TRUE(own.GetValueBool("tested"));

    const std::string url = uploadedUrl(requests());
    const std::string prefix = server->base + "/android/";
    ASSERT_EQ(url.rfind(prefix, 0), 0u) << requests();
    const std::string uuid = url.substr(prefix.size());
    Containers::DataDictionary stored;
    ASSERT_TRUE(e2e::loadPlist(server->root.path(), "android/" + uuid + ".plist", stored));
    EXPECT_STREQ(stored.GetValueString("title").c_str(), "Cart Ramp");
    Containers::DataDictionary original;
    ASSERT_TRUE(e2e::loadPlist(std::string(LU4M_CHAPTER_LEVELS_DIR) + "/00_Classroom",
                               OwnLevelSource + ".plist", original));
    EXPECT_EQ(toolboxPieces(stored), toolboxPieces(original) + 1) << "a puzzle: the ball is in the toolbox";

    // A link that comes during start-up is followed once the game runs; the browser shows the level soon
    // after it is stored.
    ASSERT_EQ(runPacedScript("10 url " + linkTo(uuid) + "\n" +
                                 e2e::afterDataFile("Downloaded/" + uuid + ".plist") +
                                 shot(60, "downloaded") + "70 quit\n",
                             3000),
              0)
        << output;
    EXPECT_TRUE(holdsStoredLevel("Downloaded/" + uuid + ".plist", uuid))
        << "byte for byte what the server stored";
    Containers::DataDictionary downloaded;
    ASSERT_TRUE(loadDataFile("Downloaded/0_Location.plist", downloaded));
    const Containers::DataDictionary* const levels = downloaded.GetValueArray("levels");
    ASSERT_NE(levels, nullptr);
    ASSERT_EQ(levels->Size(), 1);
    EXPECT_STREQ(levels->GetValueString(0).c_str(), uuid.c_str());
    // The browser's first tile shows the thumbnail the server made of the editor's picture.
    const test::Picture downloadedBrowser = picture("downloaded");
    ASSERT_EQ(downloadedBrowser.width(), 1024) << output;
    const test::Picture::Rgba thumbnail = thumbnailColour("Downloaded", uuid);
    EXPECT_NE(thumbnail[3], 0);
    EXPECT_TRUE(
        e2e::near(downloadedBrowser.at(e2e::tileX(0), e2e::thumbnailY(0)), thumbnail, e2e::ColourTolerance))
        << "the level's tile";
}

} // namespace

/*
 * Runs the built level-play program as a child process and checks what it leaves behind: the exit
 * status, the JSON lines on standard output, the error message and the files in its data folder. A
 * test prepares a level, often by enciphering a fixture through the plist program, writes a script
 * of timed inputs and hands both to run(). That call stores the two output streams in members,
 * which dumps() and the assertions then read. The members hold the latest run alone, so anything
 * needed from an earlier run must be copied first. The data folder lasts for the whole test, so
 * files saved by one run are there in the next.
 */
#include "support/LevelServerProcess.h"
#include "support/TempDir.h"
#include "support/ThumbnailScreens.h"
#include "support/WavFormat.h"

#include "img/ImageReader.h"
#include "io/ByteArrayInputStream.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// A number after "key": in a JSON line; NaN when the key is absent.
double number(const std::string& line, const std::string& key)
{
    // The first match in the line counts, so a caller that wants a key of a nested object cuts the
    // line at that object first. The key enters the pattern unescaped and must hold no regex
    // characters.
    std::smatch match;
    if (!std::regex_search(line, match, std::regex("\"" + key + "\":(-?[0-9.eE+-]+)")))
    {
        // NaN fails both EXPECT_EQ and EXPECT_NEAR, so an absent key cannot pass for a zero.
        return std::nan("");
    }
    return std::stod(match[1]);
}

// The tool over the build's asset tree, which holds the chapters, with the data folder and the levels
// in a temporary folder of the test.
class LevelPlayTool : public ::testing::Test
{
protected:
    // Waits for the program and returns its exit code, or -1 when the status is not that of a
    // normal exit. The arguments reach the shell unquoted, so paths in them must hold no spaces or
    // shell characters.
    int run(const std::string& arguments)
    {
        // The variable stands before the program's name and so is set for this one command; the
        // environment of the test process stays as it was.
        const std::string command = (servers.empty() ? "" : "LU4M_SERVERS=" + servers + " ") +
                                    std::string(LU4M_BIN_DIR) + "/level-play --data-dir " +
                                    temp.file("data") + " " + arguments + " >" + temp.file("out.txt") +
                                    " 2>" + temp.file("err.txt");
        const int status = std::system(command.c_str());
        // The shell's ">" empties both files at the start of each run, so nothing of an earlier
        // run is read here.
        output = test::TempDir::read(temp.file("out.txt"));
        // The message line; a sanitizer build's leak report of the VM may follow it.
        errors = test::TempDir::read(temp.file("err.txt"));
        // The newline stays in the message, as the exact comparisons in the tests expect it.
        // Without a newline, npos + 1 wraps to 0 and the message becomes empty.
        errors = errors.substr(0, errors.find('\n') + 1);
        // This applies to each run of each test. It is a non-fatal check, so the exit code still
        // reaches the caller.
        EXPECT_EQ(output.find("WARNING"), std::string::npos) << output;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The fixture level enciphered with the project's key, as the game stores levels.
    std::string encode(const std::string& fixture)
    {
        const std::string source =
            std::string(LU4M_SOURCE_DIR) + "/tests/src/world/fixtures/" + fixture + ".xml";
        // The file's name carries over to what the tool saves: toolbox_one_slot.plist comes back
        // as Sandbox/toolbox_one_slot.plist and as the title in the upload event.
        const std::string target = temp.file(fixture + ".plist");
        const std::string command = std::string(LU4M_BIN_DIR) + "/plist encode " + source + " " + target;
        // ASSERT would not compile in a function that returns a value, so the path is returned
        // even after a failed encoding.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return target;
    }

    // The fixture level with its tray's one slot holding the given item type instead, enciphered.
    std::string encodeWithTray(const std::string& fixture, int type)
    {
        std::string text = test::TempDir::read(std::string(LU4M_SOURCE_DIR) + "/tests/src/world/fixtures/" +
                                               fixture + ".xml");
        // This must match the fixture's text exactly, with no white space between the tags.
        const std::string slot = "<key>toolboxSlots_0</key><dict><key>type</key><integer>";
        const size_t at = text.find(slot);
        EXPECT_NE(at, std::string::npos) << fixture;
        // The old type runs from here to the next "<". For "10</integer>" that is a length of 2,
        // and the two digits give way to the new number, whatever its own length.
        const size_t number = at + slot.size();
        text.replace(number, text.find('<', number) - number, std::to_string(type));
        const std::string source = temp.write(fixture + "_tray.xml", text);
        const std::string target = temp.file(fixture + "_tray.plist");
        const std::string command = std::string(LU4M_BIN_DIR) + "/plist encode " + source + " " + target;
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return target;
    }

    // The path is the same on each call, so a second script replaces the first. Write a script
    // right before the run that uses it.
    std::string script(const std::string& text) { return temp.write("script.txt", text); }

    // The dumps of the run, in order: the lines that report the screen's mode.
    std::vector<std::string> dumps() const
    {
        // The lines are taken from the output anew at each call. Lines that report calls or events
        // carry no mode and are passed over.
        std::vector<std::string> lines;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);)
        {
            if (line.find("\"mode\":") != std::string::npos)
            {
                lines.push_back(line);
            }
        }
        return lines;
    }

    // Looks below the folder that run() passes as --data-dir. It tells that a file is there, not
    // what it holds.
    bool hasData(const std::string& name) const { return std::filesystem::exists(temp.file("data/" + name)); }

    // The framework builds a new fixture object for each test, so runs share this folder within
    // one test but not between tests.
    test::TempDir temp;
    // The servers file the run takes through $LU4M_SERVERS, when set.
    std::string servers;
    // The whole standard output of the latest run; errors holds the first line of its standard
    // error.
    std::string output;
    std::string errors;
};

// Takes two runs of the same level: the first finds out where on the screen the tray shows its
// box, the second drags from that point. Both start from the same file, so the position still
// holds.
TEST_F(LevelPlayTool, AnItemTakenOutByTouchIsUndoneIntoTheTrayAndRedoneByButtons)
{
    const std::string level = encode("toolbox_one_slot");
    // The tray has slid open after a second.
    ASSERT_EQ(run("--frames 61 --script " + script("60 dump\n") + " " + level), 0) << errors;
    // One dump comes from the script at frame 60, the other is the one the tool adds for its last
    // frame. Frames count from 0, so 61 frames are needed to reach frame 60.
    ASSERT_EQ(dumps().size(), 2u) << output;
    const std::string open = dumps()[0];
    ASSERT_NE(open.find("\"toolbox\":[{\"type\":10,\"count\":1,"), std::string::npos) << open;
    // The line is cut at the toolbox so that px and py are the slot's own and not those of an item
    // listed earlier.
    const int x = static_cast<int>(number(open.substr(open.find("\"toolbox\"")), "px"));
    const int y = static_cast<int>(number(open.substr(open.find("\"toolbox\"")), "py"));

    // A finger pulls the box up and to the left out of the tray and lets it go above the floor; then the
    // undo and redo buttons.
    std::string moves = "60 touch down " + std::to_string(x) + " " + std::to_string(y) + "\n";
    // One move per frame, from frame 61 to frame 80. At step 20 the finger is at (x - 200, y -
    // 300), the very point where it is lifted at frame 81.
    for (int step = 1; step <= 20; ++step)
    {
        moves += std::to_string(60 + step) + " touch move " + std::to_string(x - 10 * step) + " " +
                 std::to_string(y - 15 * step) + "\n";
    }
    moves += "81 touch up " + std::to_string(x - 200) + " " + std::to_string(y - 300) + "\n";
    // Each button is followed by a dump one frame later, which shows its effect. Button 3 is undo
    // and button 4 is redo.
    moves += "110 dump\n111 button 3\n112 dump\n113 button 4\n114 dump\n";
    ASSERT_EQ(run("--frames 115 --script " + script(moves) + " " + level), 0) << errors;
    const std::vector<std::string> lines = dumps();
    // Three dumps from the script and the closing one.
    ASSERT_EQ(lines.size(), 4u) << output;
    EXPECT_NE(lines[0].find("\"toolbox\":[]"), std::string::npos)
        << "the tray's only box is out: " << lines[0];
    // An item in the level continues with its handle after the type, while a tray slot continues
    // with a count. That difference tells the two apart in the same line.
    const size_t box = lines[0].find("{\"type\":10,\"handle\"");
    ASSERT_NE(box, std::string::npos) << lines[0];
    EXPECT_NEAR(number(lines[0].substr(box), "px"), x - 200, 1.0) << "the box lies where it was let go";
    EXPECT_NEAR(number(lines[0].substr(box), "py"), y - 300, 1.0) << lines[0];
    // The whole drag with its twenty moves counts as one step to undo.
    EXPECT_NE(lines[0].find("\"undo\":{\"position\":1,\"last\":1}"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"toolbox\":[{\"type\":10,\"count\":1,"), std::string::npos)
        << "undo puts the box back: " << lines[1];
    EXPECT_EQ(lines[1].find("{\"type\":10,\"handle\""), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("\"toolbox\":[]"), std::string::npos) << "redo takes it out again: " << lines[2];
    EXPECT_NE(lines[2].find("{\"type\":10,\"handle\""), std::string::npos) << lines[2];
    EXPECT_EQ(lines[3], lines[2]) << "the run ends with a dump of its last frame";
}

TEST_F(LevelPlayTool, AChapterLevelPlayedWithItsSolutionIsCompletedAndRecorded)
{
    const std::string level = encode("goal_touch_anything");
    const std::string solution = encode("goal_touch_anything_solution");
    ASSERT_EQ(run("--mode Chapter --chapter 0:0 --frames 900 --script " + script("60 button 5\n") + " " +
                  level + " " + solution),
              0)
        << errors;
    // Both lines stand in one string, so the check also covers their order and that no other line
    // comes between them.
    EXPECT_NE(output.find("{\"frame\":0,\"call\":\"ShowOverlay\",\"overlay\":-1}\n"
                          "{\"frame\":0,\"call\":\"ShowOverlay\",\"overlay\":1}\n"),
              std::string::npos)
        << "a chapter level starts with its goals: " << output;
    EXPECT_NE(output.find("\"call\":\"LevelCompletionStarted\""), std::string::npos) << output;
    // The last dump below does show state 6, but the win is announced through
    // LevelCompletionStarted and not as a change of state.
    EXPECT_EQ(output.find("\"call\":\"GameStateChanged\",\"state\":6"), std::string::npos)
        << "Completed is never reported";
    const std::vector<std::string> lines = dumps();
    ASSERT_EQ(lines.size(), 1u) << output;
    // With a start position of 0, rfind can match at the beginning alone, so this tests a prefix.
    // Frame 899 is the last of 900, and mode 0 is Chapter.
    EXPECT_EQ(lines[0].rfind("{\"frame\":899,\"mode\":0,\"state\":6,", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("\"goal\":{\"complete\":true"), std::string::npos) << lines[0];
    // The data folder belongs to this test, which has a single run, so both files were written by
    // it.
    EXPECT_TRUE(hasData("State/Profile0/GameProgress.bin"));
    EXPECT_TRUE(hasData("State/Profile0/LOCATION_CLASSROOM.plist"));
}

TEST_F(LevelPlayTool, TheFirstChapterLevelIsWonWithThreeStarsByItsPlayButtonAlone)
{
    // The level is passed straight from the chapter folder, with no encoding step and no solution.
    ASSERT_EQ(run("--mode Chapter --chapter 0:0 --frames 450 --script " + script("60 button 5\n") + " " +
                  std::string(LU4M_CHAPTER_LEVELS_DIR) + "/00_Classroom/classroom_press_play.plist"),
              0)
        << errors;
    EXPECT_NE(output.find("\"call\":\"LevelCompletionStarted\""), std::string::npos) << output;
    const std::vector<std::string> lines = dumps();
    ASSERT_EQ(lines.size(), 1u) << output;
    EXPECT_NE(lines[0].find("\"goal\":{\"complete\":true,\"stars\":3}"), std::string::npos) << lines[0];
}

TEST_F(LevelPlayTool, TheTutorialHandCarriesAShelfFromTheTrayToItsPlaceOnTheSecondLevel)
{
    // The second level of the first chapter with a shelf in the tray; item type 1 is the shelf.
    const std::string level = encodeWithTray("toolbox_one_slot", 1);
    // The dumps are those of frame 20, of frame 600 and of the last frame, which is frame 600 once
    // more.
    ASSERT_EQ(run("--mode Chapter --chapter 0:1 --frames 601 --script " + script("20 dump\n600 dump\n") +
                  " " + level),
              0)
        << errors;
    const std::vector<std::string> lines = dumps();
    ASSERT_EQ(lines.size(), 3u) << output;
    EXPECT_NE(lines[0].find("\"tutorial\":{\"active\":false,"), std::string::npos)
        << "the script starts once the tray is shown: " << lines[0];
    // The text is cut down in steps, from the line to the tutorial and then to the hand or the
    // slots. Keys such as x and y occur in many objects, and number() takes the first it meets.
    const std::string tutorial = lines[1].substr(lines[1].find("\"tutorial\""));
    EXPECT_NE(tutorial.find("\"active\":true"), std::string::npos) << tutorial;
    const std::string hand = tutorial.substr(tutorial.find("\"hand\""));
    EXPECT_NEAR(number(hand, "x"), 0.943, 1e-4) << tutorial;
    EXPECT_NEAR(number(hand, "y"), 0.754, 1e-4) << tutorial;
    // The carried shelf's slot holds half the item's position, as the world renderer takes it.
    const std::string slots = tutorial.substr(tutorial.find("\"slots\""));
    EXPECT_EQ(number(slots, "kind"), 2) << tutorial;
    // With the hand at (0.943, 0.754) this expects (0.4715, 0.377), so the shelf is carried at the
    // hand's own position.
    EXPECT_NEAR(number(slots, "x"), 0.943 / 2, 1e-4) << tutorial;
    EXPECT_NEAR(number(slots, "y"), 0.754 / 2, 1e-4) << tutorial;
    // The text runs on to the end of the line, so no second object may follow in a list after the
    // slots either.
    EXPECT_EQ(slots.find("},{"), std::string::npos) << "one carried item, one active slot: " << tutorial;
}

TEST_F(LevelPlayTool, TheEditorSavesTheOwnLevelWithItsThumbnailAndSharesIt)
{
    // The server must be up before the run starts and stays up until the test returns, so the
    // second run below could reach it as well.
    test::LevelServerProcess server(std::string(LU4M_CHAPTER_LEVELS_DIR) + "/03_Treehouse");
    ASSERT_TRUE(server.running()) << server.base;
    servers = server.servers;
    const std::string level = encode("toolbox_one_slot");
    ASSERT_EQ(run("--mode SandboxEdit --frames 4 --script " + script("2 share public\n") + " " + level), 0)
        << errors;
    EXPECT_TRUE(hasData("Sandbox/toolbox_one_slot.plist"));
    // The number in the name is the picture's side in pixels, 175 at the screen size used when no
    // --width and --height are given.
    const std::string jpeg = test::TempDir::read(temp.file("data/Sandbox/toolbox_one_slot_175.jpg"));
    io::ByteArrayInputStream in(jpeg.data(), static_cast<int>(jpeg.size()));
    img::ImageReader reader(&in, io::FILEFORMAT_JPG);
    EXPECT_EQ(reader.surfaceWidth(), 175);
    EXPECT_EQ(reader.surfaceHeight(), 175);
    // The run waits for the upload, which the server took under its checked names.
    const size_t uploaded =
        output.find("\n{\"event\":\"LevelUploadCompleted\",\"title\":\"toolbox_one_slot\",");
    ASSERT_NE(uploaded, std::string::npos) << output;
    // The match begins at the newline before the event, hence the + 1 and the - 1. With newlines
    // at 10 and 30 the line starts at 11 and is 19 characters long.
    const std::string line = output.substr(uploaded + 1, output.find('\n', uploaded + 1) - uploaded - 1);
    EXPECT_NE(line.find("\"public\":true,\"url\":\"" + server.base + "/android/"), std::string::npos) << line;
    EXPECT_NE(line.find("\"items\":3,\"billboards\":0}"), std::string::npos) << line;
    // This log lies in the server's folder, so it tells what arrived there and not what the tool
    // reports about itself.
    const std::string requests = test::TempDir::read(server.root.file("requests.log"));
    EXPECT_NE(requests.find("\"hashValid\":true"), std::string::npos) << requests;

    // A level that was never saved is not shared.
    std::filesystem::remove(temp.file("data/Sandbox/toolbox_one_slot.plist"));
    // The copy saved by the first run had to be removed, because the data folder is kept between
    // runs. The request to share is then passed over without failing the run.
    ASSERT_EQ(run("--mode SharedLevel --frames 4 --script " + script("2 share private\n") + " " + level), 0)
        << errors;
    EXPECT_EQ(output.find("LevelUpload"), std::string::npos) << output;
}

// At each screen size the tool's thumbnail is the one the editor saves for an own level, and the one the
// asset tree ships for the chapter level.
TEST_F(LevelPlayTool, TheThumbnailIsTheOwnLevelsAtEachScreensSizeAndTheOneTheTreeShips)
{
    // The copy keeps the level's name, because the saved thumbnail is named after the level file
    // and is looked up below as classroom_bridge with the side.
    const std::string level = temp.file("classroom_bridge.plist");
    std::filesystem::copy_file(std::string(LU4M_CHAPTER_LEVELS_DIR) + "/00_Classroom/classroom_bridge.plist",
                               level);
    for (const test::ThumbnailScreen& c : test::ThumbnailScreens)
    {
        const std::string side = std::to_string(c.side);
        // One frame is enough for both pictures: the one asked for with --thumbnail and the one
        // that SandboxEdit saves into the data folder.
        ASSERT_EQ(run("--mode SandboxEdit --frames 1 --width " + std::to_string(c.width) + " --height " +
                      std::to_string(c.height) + " --thumbnail " + temp.file("thumb.jpg") + " " + level),
                  0)
            << errors;
        const std::string jpeg = test::TempDir::read(temp.file("thumb.jpg"));
        io::ByteArrayInputStream in(jpeg.data(), static_cast<int>(jpeg.size()));
        img::ImageReader reader(&in, io::FILEFORMAT_JPG);
        EXPECT_EQ(reader.surfaceWidth(), c.side);
        EXPECT_EQ(reader.surfaceHeight(), c.side);
        // The files are compared byte for byte. EXPECT_TRUE over == prints the side on failure,
        // where EXPECT_EQ would print two whole JPEG files.
        EXPECT_TRUE(jpeg == test::TempDir::read(temp.file("data/Sandbox/classroom_bridge_" + side + ".jpg")))
            << side;
        EXPECT_TRUE(jpeg == test::TempDir::read(std::string(LU4M_ASSET_TREE) + "/Data/LevelThumbnails_" +
                                                side + "/classroom_bridge_" + side + ".jpg"))
            << side;
    }

    // A thumbnail that cannot be written fails the run.
    EXPECT_EQ(run("--frames 1 --thumbnail " + temp.file("none/thumb.jpg") + " " + level), 1);
    // The folder "none" is never created, so opening the file fails. The message names the path
    // twice, once from the tool and once from the cause it passes on.
    EXPECT_EQ(errors, "level-play: cannot write the thumbnail " + temp.file("none/thumb.jpg") +
                          ": Failed to open " + temp.file("none/thumb.jpg") + " for writing\n");
}

// The handles of a level file's items, in order, from its deciphered form.
std::vector<std::string> itemHandles(const std::string& levelFile, test::TempDir& temp)
{
    // Each call overwrites the same decoded file. That does no harm to earlier results, since the
    // handles are returned as strings of their own.
    const std::string plain = temp.file("decoded.xml");
    const std::string command = std::string(LU4M_BIN_DIR) + "/plist decode " + levelFile + " " + plain;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    const std::string text = test::TempDir::read(plain);
    std::vector<std::string> handles;
    // White space between the two tags is allowed, and the group takes the number with its sign.
    const std::regex handle("<key>handle</key>\\s*<integer>(-?[0-9]+)</integer>");
    // A default-built iterator marks the end. Matches come in the order of the text, so comparing
    // two results compares the order of the items too.
    for (std::sregex_iterator it(text.begin(), text.end(), handle); it != std::sregex_iterator(); ++it)
    {
        handles.push_back((*it)[1]);
    }
    return handles;
}

// The first chapter's level, which its contraption wins alone, as an own level.
class OwnLevelPlayTool : public LevelPlayTool
{
protected:
    // The level gets a name of its own, from which the tests expect mine.plist,
    // mine_solution.plist and mine_175.jpg in the Sandbox folder.
    void SetUp() override
    {
        level = temp.file("mine.plist");
        std::filesystem::copy_file(
            std::string(LU4M_CHAPTER_LEVELS_DIR) + "/00_Classroom/classroom_press_play.plist", level);
    }

    std::string level;
};

TEST_F(OwnLevelPlayTool, ATestRunToItsGoalSavesTheAuthorsSolution)
{
    ASSERT_EQ(run("--mode SandboxTest --frames 500 --script " + script("60 button 5\n") + " " + level), 0)
        << errors;
    // Fatal, because the handles below are read from this file.
    ASSERT_TRUE(hasData("Sandbox/mine_solution.plist")) << output;
    const std::vector<std::string> built = itemHandles(temp.file("data/Sandbox/mine.plist"), temp);
    EXPECT_EQ(built.size(), 8u) << "every item of the level";
    EXPECT_EQ(itemHandles(temp.file("data/Sandbox/mine_solution.plist"), temp), built)
        << "the solution is the construction as the author built it";
    ASSERT_EQ(dumps().size(), 1u) << output;
    // The run started in SandboxTest, which is mode 4; mode 1 is SandboxEdit.
    EXPECT_EQ(number(dumps()[0], "mode"), 1) << "the run ends back in construction: " << dumps()[0];
}

TEST_F(OwnLevelPlayTool, ThePuzzleStepLetsTheAuthorMoveAPieceIntoTheEmptiedToolbox)
{
    // The ball on its ramp, dragged onto the toolbox at the foot of the right panel.
    const int x0 = 105, y0 = 97, x1 = 955, y1 = 712;
    // The dump shares frame 60 with the touch but comes first in the script, and it still shows
    // the ball at its place on the ramp.
    std::string moves = "60 dump\n60 touch down " + std::to_string(x0) + " " + std::to_string(y0) + "\n";
    // Each point is worked out from the start, with the division last, so rounding does not add
    // up. Step 1 gives 105 + 850 / 20 = 147 and 97 + 615 / 20 = 127; step 20 lands exactly on
    // (955, 712).
    for (int step = 1; step <= 20; ++step)
    {
        moves += std::to_string(60 + step) + " touch move " + std::to_string(x0 + (x1 - x0) * step / 20) +
                 " " + std::to_string(y0 + (y1 - y0) * step / 20) + "\n";
    }
    moves += "81 touch up " + std::to_string(x1) + " " + std::to_string(y1) + "\n";
    ASSERT_EQ(run("--mode SandboxPuzzle --frames 120 --script " + script(moves) + " " + level), 0) << errors;
    const std::vector<std::string> lines = dumps();
    ASSERT_EQ(lines.size(), 2u) << output;
    EXPECT_NE(lines[0].find("\"mode\":5,"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"toolbox\":[]"), std::string::npos) << "the toolbox starts empty: " << lines[0];
    // The numbers are compared as printed text. A float of 0.35 reads 0.349999994 at nine
    // significant digits.
    EXPECT_NE(lines[0].find("{\"type\":2,\"handle\":134221826,\"x\":0.349999994,\"y\":1.79999995,\"angle\":0,"
                            "\"fixed\":false,"),
              std::string::npos)
        << "the ball can be moved: " << lines[0];
    // Without this check the next one would also pass for a level that has no stars.
    EXPECT_NE(lines[0].find("{\"type\":23,"), std::string::npos) << lines[0];
    // "[^}]*" keeps the match inside one object, so a movable item listed after a star is not
    // taken for the star.
    EXPECT_FALSE(std::regex_search(lines[0], std::regex("\"type\":23,[^}]*\"fixed\":false")))
        << "the stars stay where the author put them: " << lines[0];
    EXPECT_NE(lines[1].find("\"toolbox\":[{\"type\":2,\"count\":1,"), std::string::npos)
        << "the ball went into the toolbox: " << lines[1];
    EXPECT_EQ(lines[1].find("{\"type\":2,\"handle\""), std::string::npos) << lines[1];
    EXPECT_TRUE(hasData("Sandbox/mine.plist"));
    EXPECT_TRUE(hasData("Sandbox/mine_175.jpg"));
}

TEST_F(LevelPlayTool, EachModeNameStartsItsKindOfPlay)
{
    const std::string level = encode("toolbox_one_slot");
    const char* const names[] = {"Chapter",        "SandboxEdit", "SharedLevel",
                                 "SolutionReplay", "SandboxTest", "SandboxPuzzle"};
    // A name's place in the list is the mode number its dump must show, for example 4 for
    // SandboxTest. A name added to the list needs a higher bound here.
    for (int mode = 0; mode < 6; ++mode)
    {
        ASSERT_EQ(run("--frames 1 --mode " + std::string(names[mode]) + " " + level), 0)
            << names[mode] << errors;
        ASSERT_EQ(dumps().size(), 1u) << output;
        EXPECT_EQ(number(dumps()[0], "mode"), mode) << dumps()[0];
    }
}

TEST_F(LevelPlayTool, WithAWavTheSoundGoesToTheHostsRecordingInTheGamesFormat)
{
    const std::string level = encode("toolbox_one_slot");
    // With sound the tool loads the game's 70 clips from the build's asset tree first.
    ASSERT_EQ(run("--frames 30 --wav " + temp.file("sound.wav") + " " + level), 0) << errors;
    // This looks at the format fields alone: two channels of 16 bits at 16000 samples per second,
    // which makes 64000 bytes for a second of sound.
    const test::WavFormat format = test::WavFormat::of(test::TempDir::read(temp.file("sound.wav")));
    EXPECT_TRUE(format.riff);
    EXPECT_EQ(format.channels, 2u);
    EXPECT_EQ(format.samplesPerSecond, 16000u);
    EXPECT_EQ(format.bitsPerSample, 16u);
}

TEST_F(LevelPlayTool, RefusesWhatItCannotPlay)
{
    const std::string level = encode("toolbox_one_slot");
    struct Case
    {
        std::string arguments;
        std::string message;
    };
    // The whole list is built before the first run, so all its files exist by then. The share
    // script therefore has a file of its own: a second call of script() would have replaced the
    // button script before it was used. The key of 64 digits passes the argument check and fails
    // at loading, while "00" is stopped at the argument.
    for (const Case& c :
         {Case{"", "level-play: expected LEVEL [SOLUTION] (see --help)\n"},
          Case{"--mode Editor " + level, "level-play: --mode takes Chapter, SandboxEdit, SharedLevel, "
                                         "SolutionReplay, SandboxTest or SandboxPuzzle, not 'Editor'\n"},
          Case{"--chapter 4:0 " + level,
               "level-play: --chapter takes L:I with a chapter from 0 to 3 and a level "
               "from 0 to 95, not '4:0'\n"},
          Case{"--key 00 " + level, "level-play: --key needs exactly 64 hexadecimal digits\n"},
          Case{"--key " + std::string(64, 'c') + " " + level,
               "level-play: " + level +
                   ": not a level the game loads (wrong key, damaged file, or refused "
                   "content)\n"},
          Case{temp.file("missing.plist"), "level-play: cannot read " + temp.file("missing.plist") + "\n"},
          Case{"--script " + script("3 button up\n") + " " + level,
               "level-play: cannot read the script " + temp.file("script.txt") + ": " +
                   temp.file("script.txt") + " line 1: button code must be a whole number, not 'up'\n"},
          Case{"--script " + temp.write("share.txt", "3 share everyone\n") + " " + level,
               "level-play: cannot read the script " + temp.file("share.txt") + ": " +
                   temp.file("share.txt") + " line 1: share takes public or private, not 'everyone'\n"}})
    {
        EXPECT_EQ(run("--frames 1 " + c.arguments), 1) << c.arguments;
        // The whole first line must match, newline included.
        EXPECT_EQ(errors, c.message) << c.arguments;
        // Each line the tool reports is a JSON object, so a missing brace means that nothing was
        // reported.
        EXPECT_EQ(output.find('{'), std::string::npos)
            << "a level that never started reports nothing: " << output;
    }
}

} // namespace

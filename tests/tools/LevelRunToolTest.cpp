/*
 * Starts the level-run program on fixture levels and checks its exit code, its JSON result and its
 * error text. encode() enciphers a fixture through the plist program and run() plays it, both with
 * the same key, which has to match for a level to load. Refusals are driven by a table of command
 * lines in which words such as LEVEL stand for files that the test writes first.
 */
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace
{

// Sixty-four hexadecimal digits make the 32 bytes of a 256-bit key.
const std::string KEY(64, 'c');

// The runner plays fixture levels enciphered here with a key of the test's own.
class LevelRunTool : public ::testing::Test
{
protected:
    // Puts the key in front of the given arguments, so even a call with empty arguments carries
    // it. Returns the exit code, or -1 without a normal exit.
    int run(const std::string& arguments)
    {
        const std::string command = std::string(LU4M_BIN_DIR) + "/level-run --key " + KEY + " " + arguments;
        const int status =
            std::system((command + " >" + temp.file("out.txt") + " 2>" + temp.file("err.txt")).c_str());
        output = test::TempDir::read(temp.file("out.txt"));
        errors = test::TempDir::read(temp.file("err.txt"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The fixture's enciphered file in the temporary folder.
    std::string encode(const std::string& fixture)
    {
        // The fixture's name includes its extension here, so goal_right.xml becomes
        // goal_right.xml.plist.
        const std::string source = std::string(LU4M_SOURCE_DIR) + "/tests/src/world/fixtures/" + fixture;
        const std::string target = temp.file(fixture + ".plist");
        const std::string command =
            std::string(LU4M_BIN_DIR) + "/plist --key " + KEY + " encode " + source + " " + target;
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return target;
    }

    test::TempDir temp;
    std::string output;
    std::string errors;
};

TEST_F(LevelRunTool, RunsALevelWithItsSolutionToTheGoal)
{
    const std::string level = encode("goal_right.xml");
    const std::string solution = encode("goal_right_solution.xml");

    ASSERT_EQ(run("--seconds 5 " + level + " " + solution), 0) << errors;

    EXPECT_EQ(output.rfind("{\"goalMet\": true, \"goalTime\": ", 0), 0u) << output;
    EXPECT_NE(output.find("\"items\": [{\"type\": 31, "), std::string::npos) << output;
    // Positions are printed with nine significant digits, at which a float of 1.1 reads
    // 1.10000002.
    EXPECT_NE(output.find("{\"type\": 1, \"handle\": 67112962, \"x\": 1.10000002, \"y\": 1.39999998"),
              std::string::npos)
        << output;
    EXPECT_EQ(output.back(), '\n');
}

TEST_F(LevelRunTool, LevelAloneRunsForTheSecondsAsked)
{
    // Without its solution the level is not won, so the run uses up the whole half second and has
    // no goal time. That still counts as a successful run with status 0.
    ASSERT_EQ(run("--seconds 0.5 " + encode("goal_right.xml")), 0) << errors;

    EXPECT_EQ(output.rfind("{\"goalMet\": false, \"goalTime\": null, \"simulated\": 0.5, \"stars\": 0, ", 0), 0u)
        << output;
}

TEST_F(LevelRunTool, NamesTheGoalStarsCollected)
{
    const std::string level = encode("goal_star_collect.xml");
    const std::string solution = encode("goal_star_collect_solution.xml");

    ASSERT_EQ(run("--seconds 3 " + level + " " + solution), 0) << errors;

    EXPECT_NE(output.find(", \"stars\": 1, \"items\": ["), std::string::npos) << output;
}

// Shared levels come from strangers: two darts tied to one balloon's point, and a centre that is not a
// number.
TEST_F(LevelRunTool, RefusesLevelsTheGameRefuses)
{
    for (const char* fixture : {"shared_tie.xml", "non_finite.xml"})
    {
        // Adds the fixture's name to a failure message, since both go through the same checks.
        SCOPED_TRACE(fixture);
        EXPECT_EQ(run(encode(fixture)), 1);
        EXPECT_TRUE(output.empty()) << output;
        EXPECT_NE(errors.find("not a level the game loads"), std::string::npos) << errors;
    }
}

// A level whose run never ends is given up after the wall-clock limit, with its temporary folder.
TEST_F(LevelRunTool, RunBeyondTheWallClockLimitIsGivenUp)
{
    const std::string level = encode("heavy_pile.xml");
    // Taken after the encoding, so the time measured is that of the run. A steady clock is not
    // moved by changes of the system time.
    const auto start = std::chrono::steady_clock::now();

    // An hour of simulated time is asked for with half a second of real time to do it in, so the
    // limit is reached first.
    EXPECT_EQ(run("--seconds 3600 --timeout 0.5 " + level), 1);

    // The bound is wide enough for the program's start on a busy machine and still far below an
    // hour.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_TRUE(output.empty()) << output;
    EXPECT_NE(errors.find("gave up after 0.5 s of wall-clock time"), std::string::npos) << errors;
}

// Every frame of the sprite page at 2 by 2 pixels.
std::string TinyFrameList()
{
    std::string list = "<plist><dict><key>frames</key><dict>";
    // The frames are named f0 to f150. The list is well formed, so it is the sizes that get it
    // refused.
    for (int i = 0; i < 151; ++i)
    {
        list += "<key>f" + std::to_string(i) +
                "</key><dict><key>frame</key><string>{{0,0},{2,2}}</string></dict>";
    }
    return list + "</dict></dict></plist>";
}

// One refused command line: what becomes part of the test's name, and message needs to be just a
// part of the error text.
struct BadRun
{
    const char* what;
    const char* arguments;
    int status;
    const char* message;
};

class LevelRunToolRefuses : public LevelRunTool, public testing::WithParamInterface<BadRun>
{
};

TEST_P(LevelRunToolRefuses, WithAClearMessage)
{
    const std::string level = encode("goal_right.xml");
    const std::string plain = temp.write("plain.plist", "<plist><dict/></plist>");
    // 1048576 + 16 = 1048592 bytes, the two numbers that the messages for large files must show.
    const std::string large = temp.write("large.plist", std::string((1 << 20) + 16, 'x'));
    const std::string tiny = temp.write("tiny.plist", TinyFrameList());
    std::string arguments = GetParam().arguments;
    // The first pair spells out its type so that the type of the list can be deduced; the others
    // follow it.
    for (const auto& [name, path] : {std::pair<std::string, std::string>{"LEVEL", level},
                                     {"PLAIN", plain},
                                     {"LARGE", large},
                                     {"TINY", tiny}})
    {
        // The search starts from the beginning after each replacement, so a path put in must not
        // contain the word it replaces, or the loop would not end.
        for (size_t at = arguments.find(name); at != std::string::npos; at = arguments.find(name))
        {
            arguments.replace(at, name.size(), path);
        }
    }

    EXPECT_EQ(run(arguments), GetParam().status);

    EXPECT_TRUE(output.empty()) << output;
    EXPECT_NE(errors.find(GetParam().message), std::string::npos) << errors;
}

// The last function names each test after its what field, so these must be unique and made of
// letters, digits or underscores. Status 2 belongs to the two cases that print the usage text,
// status 1 to the others.
INSTANTIATE_TEST_SUITE_P(
    LevelRunTool, LevelRunToolRefuses,
    testing::Values(
        BadRun{"MissingFile", "/nonexistent/level.plist", 1, "cannot read /nonexistent/level.plist"},
        BadRun{"Folder", "/tmp", 1, "cannot read /tmp"},
        BadRun{"NotALevel", "PLAIN", 1, "not a level the game loads"},
        BadRun{"MissingSolution", "LEVEL /nonexistent/solution.plist", 1, "cannot read"},
        BadRun{"DamagedSolution", "LEVEL PLAIN", 1, "not a solution the game loads"},
        BadRun{"LargeLevel", "LARGE", 1, "1048592 bytes, more than the 1048576"},
        BadRun{"LargeSolution", "LEVEL LARGE", 1, "1048592 bytes, more than the 1048576"},
        BadRun{"NegativeSeconds", "--seconds -1 LEVEL", 1, "--seconds needs a number"},
        BadRun{"SecondsNotANumber", "--seconds soon LEVEL", 1, "--seconds needs a number"},
        BadRun{"TimeoutNotANumber", "--timeout soon LEVEL", 1, "--timeout needs a number"},
        BadRun{"FramesOfTwoPixels", "--frames TINY LEVEL", 1, "not a frame list that sizes every item"},
        BadRun{"NoLevel", "", 2, "usage: level-run"},
        BadRun{"UnknownOption", "--fast 1 LEVEL", 2, "usage: level-run"}),
    [](const testing::TestParamInfo<BadRun>& info) { return std::string(info.param.what); });

} // namespace

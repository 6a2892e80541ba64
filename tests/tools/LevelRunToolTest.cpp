#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace
{

const std::string KEY(64, 'c');

// The runner plays fixture levels enciphered here with a key of the test's own.
class LevelRunTool : public ::testing::Test
{
protected:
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
    EXPECT_NE(output.find("{\"type\": 1, \"handle\": 67112962, \"x\": 1.10000002, \"y\": 1.39999998"),
              std::string::npos)
        << output;
    EXPECT_EQ(output.back(), '\n');
}

TEST_F(LevelRunTool, LevelAloneRunsForTheSecondsAsked)
{
    ASSERT_EQ(run("--seconds 0.5 " + encode("goal_right.xml")), 0) << errors;

    EXPECT_EQ(output.rfind("{\"goalMet\": false, \"goalTime\": null, \"simulated\": 0.5", 0), 0u) << output;
}

// Shared levels come from strangers: two darts tied to one balloon's point, and a centre that is not a
// number.
TEST_F(LevelRunTool, RefusesLevelsTheGameRefuses)
{
    for (const char* fixture : {"shared_tie.xml", "non_finite.xml"})
    {
        SCOPED_TRACE(fixture);
        EXPECT_EQ(run(encode(fixture)), 1);
        EXPECT_TRUE(output.empty()) << output;
        EXPECT_NE(errors.find("not a level the game loads"), std::string::npos) << errors;
    }
}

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
    const std::string large = temp.write("large.plist", std::string((1 << 20) + 16, 'x'));
    std::string arguments = GetParam().arguments;
    for (const auto& [name, path] :
         {std::pair<std::string, std::string>{"LEVEL", level}, {"PLAIN", plain}, {"LARGE", large}})
    {
        for (size_t at = arguments.find(name); at != std::string::npos; at = arguments.find(name))
        {
            arguments.replace(at, name.size(), path);
        }
    }

    EXPECT_EQ(run(arguments), GetParam().status);

    EXPECT_TRUE(output.empty()) << output;
    EXPECT_NE(errors.find(GetParam().message), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(
    LevelRunTool, LevelRunToolRefuses,
    testing::Values(BadRun{"MissingFile", "/nonexistent/level.plist", 1,
                           "cannot read /nonexistent/level.plist"},
                    BadRun{"Folder", "/tmp", 1, "cannot read /tmp"},
                    BadRun{"NotALevel", "PLAIN", 1, "not a level the game loads"},
                    BadRun{"MissingSolution", "LEVEL /nonexistent/solution.plist", 1, "cannot read"},
                    BadRun{"LargeLevel", "LARGE", 1, "1048592 bytes, more than the 1048576"},
                    BadRun{"LargeSolution", "LEVEL LARGE", 1, "1048592 bytes, more than the 1048576"},
                    BadRun{"NegativeSeconds", "--seconds -1 LEVEL", 1, "--seconds needs a number"},
                    BadRun{"SecondsNotANumber", "--seconds soon LEVEL", 1, "--seconds needs a number"},
                    BadRun{"NoLevel", "", 2, "usage: level-run"},
                    BadRun{"UnknownOption", "--fast 1 LEVEL", 2, "usage: level-run"}),
    [](const testing::TestParamInfo<BadRun>& info) { return std::string(info.param.what); });

} // namespace

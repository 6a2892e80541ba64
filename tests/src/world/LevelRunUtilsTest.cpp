/*
 * Plays whole levels from files, without a game around them. A level file is put in the test's
 * data directory, Load builds the world in the fixture's state, and LevelRunUtils::Run steps that
 * world until the goal is met or the given time is over. Key loading in SetUp has to come before
 * anything is enciphered or loaded. A state serves one level, so tests that play twice destroy the
 * world and make a new state in between. The later tests edit the plain text of one level,
 * encipher it again and check that loading refuses it or that the result still runs.
 */
#include "src/world/LevelRunFixture.h"

#include "crypto/KeyStore.h"
#include "lang/AESUtil.h"
#include "lang/Array.h"
#include "world/GamePhysicsUtils.h"
#include "world/GameState.h"
#include "world/LevelLayoutUtils.h"
#include "world/LevelRunUtils.h"
#include "world/base/ActionQueue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace zq
{
namespace
{

using test::ReadFile;

// Adds to the shared fixture the two ways these tests make a level file: copying a stored one that
// is already enciphered, or enciphering text made up by the test.
class LevelRun : public test::LevelRunFixture
{
protected:
    // The enciphered fixture as the level, and its solution when asked for.
    void PutFixture(const std::string& name, bool withSolution) const
    {
        // Despite its name this is a path without its ending, not a folder: for "goal_floor" it
        // yields goal_floor.plist and goal_floor_solution.plist in the fixtures directory.
        const std::string folder = std::string(LU4M_WORLD_FIXTURES_DIR) + "/" + name;
        PutLevel(folder + ".plist", withSolution ? folder + "_solution.plist" : "");
    }

    // Enciphers text with the file key that SetUp put in the KeyStore, the key that must also be
    // current when the level is loaded. Called before SetUp, it would use whatever key was set
    // earlier.
    static std::string Encipher(const std::string& plain)
    {
        lang::Array<unsigned char> bytes;
        for (const char c : plain)
        {
            // A plain char may be signed, so the cast keeps bytes above 127 as 128 to 255.
            bytes.add(static_cast<unsigned char>(c));
        }
        // The same array is input and output: the cipher text replaces the plain bytes.
        lang::AESUtil(lang::AESUtil::KEY_LENGTH_256).encrypt(crypto::KeyStore::getFileKey(), bytes, bytes);
        // Built from a range and not from a C string, because cipher text may hold zero bytes that
        // would end the string early.
        return std::string(bytes.begin(), bytes.end());
    }
};

// The fixture suite: one level per item behaviour and goal type, its solution and a limit of
// simulated seconds within which the solution must meet the goal.
struct Fixture
{
    // Names the level's files and also the test, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* name;
    float seconds;
};

// Each test of this class runs once for every Fixture in the list below, with and without the
// solution.
class FixtureLevel : public LevelRun, public testing::WithParamInterface<Fixture>
{
};

// The limit bounds the run as well as the expectation: a solution that would need 3.1 s of a 3 s
// limit ends with goalMet false.
TEST_P(FixtureLevel, SolutionMeetsTheGoalInTime)
{
    PutFixture(GetParam().name, true);
    ASSERT_TRUE(Load());
    const LevelRunResult result = LevelRunUtils::Run(*state, queue, GetParam().seconds);
    EXPECT_TRUE(result.goalMet);
    // A goal that was not met has a negative time, so this also ties the time to the flag.
    EXPECT_GT(result.goalTime, 0.0f);
    EXPECT_LE(result.goalTime, GetParam().seconds);
    // Exact comparison is meant here: both must be the time of the same last frame, with no frame
    // simulated after the goal.
    EXPECT_EQ(result.goalTime, result.simulated) << "the run ends with the goal";
}

// The counterpart of the test above. It proves that the solution does the work; a level that
// solves itself would pass the first test and say nothing about the item it is there for.
TEST_P(FixtureLevel, LevelWithoutTheSolutionDoesNotMeetTheGoal)
{
    PutFixture(GetParam().name, false);
    ASSERT_TRUE(Load());
    const LevelRunResult result = LevelRunUtils::Run(*state, queue, GetParam().seconds);
    EXPECT_FALSE(result.goalMet);
    EXPECT_LT(result.goalTime, 0.0f);
    // Time advances in whole frames, so the total may miss the limit by up to one frame.
    EXPECT_NEAR(result.simulated, GetParam().seconds, LevelRunUtils::FrameTime);
}

// The name function puts the fixture's name in place of the running index, so a failure reads as
// FixtureLevel.SolutionMeetsTheGoalInTime/goal_floor. The seconds are simulated time and not a
// limit on how long the test takes.
INSTANTIATE_TEST_SUITE_P(LevelRunUtils, FixtureLevel,
                         testing::Values(Fixture{"goal_touch_anything", 3.0f},
                                         Fixture{"goal_touch_item", 4.0f}, Fixture{"goal_floor", 3.0f},
                                         Fixture{"goal_broken", 3.0f}, Fixture{"goal_above", 6.0f},
                                         Fixture{"goal_contained", 5.0f}, Fixture{"goal_below", 3.0f},
                                         Fixture{"goal_right", 4.0f}, Fixture{"goal_left", 4.0f},
                                         Fixture{"bumper_kick", 3.0f}, Fixture{"boxing_glove_punch", 3.0f},
                                         Fixture{"seesaw_launch", 3.0f}, Fixture{"heavy_pile", 3.0f},
                                         Fixture{"helicopter_lift", 3.0f},
                                         Fixture{"goal_star_collect", 3.0f}, Fixture{"dart_pop", 3.0f},
                                         Fixture{"book_topple", 3.0f},
                                         Fixture{"rope_scissors_cut", 3.0f},
                                         Fixture{"rope_balloon_lift", 4.0f}, Fixture{"spring_throw", 3.0f},
                                         Fixture{"magnet_pull", 3.0f}, Fixture{"paper_plane_glide", 3.0f},
                                         Fixture{"slingshot_fire", 3.0f}, Fixture{"truck_drive", 3.0f}),
                         [](const testing::TestParamInfo<Fixture>& info)
                         { return std::string(info.param.name); });

// A rope from a hook over the pulley to a bucket of 0.5 kg: the bucket swings and bounces on the springy
// links, but only a rope that left the disc lets it down to the goal's 0.9 m.
TEST_F(LevelRun, PulleyCarriesABucketOnItsRope)
{
    // No solution is put beside it, as the pulley, rope and bucket must hold by themselves.
    PutFixture("pulley_bucket", false);
    ASSERT_TRUE(Load());
    // The goal works as an alarm here: meeting it is the failure, and the message then gives the
    // moment at which the bucket came down.
    const LevelRunResult result = LevelRunUtils::Run(*state, queue, 5.0f);
    EXPECT_FALSE(result.goalMet) << "down at " << result.goalTime << " s";
}

// Guards repeatability: playing a level again from the same files must give the same motion, down
// to every digit of the summary.
TEST_F(LevelRun, SameLevelAndSolutionEndInTheSamePoses)
{
    std::string summaries[2];
    for (std::string& summary : summaries)
    {
        PutFixture("heavy_pile", true);
        ASSERT_TRUE(Load());
        summary = LevelRunUtils::ToJson(LevelRunUtils::Run(*state, queue, 3.0f), state->world);
        // The bodies of the first round must go before the state that refers to them is replaced.
        // The state made after the last round is empty, and it is the one that TearDown cleans up.
        GamePhysicsUtils::DestroyWorld(state->world);
        state = std::make_unique<GameState>();
    }
    // Comparing the text covers the goal, the times, the stars and the pose of each item at once.
    EXPECT_EQ(summaries[0], summaries[1]);
}

// The level is loaded but not run, so the poses in the summary are the ones from the file and can
// be compared as exact text.
TEST_F(LevelRun, SummaryNamesEveryItemWithItsPose)
{
    PutFixture("goal_right", false);
    ASSERT_TRUE(Load());
    // The fields are goalMet, goalTime, simulated and stars. The goal time of -1 has to come out
    // as null.
    const LevelRunResult result{false, -1.0f, 0.5f, 0};
    const std::string summary = LevelRunUtils::ToJson(result, state->world);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // summary begins with the text.
    EXPECT_EQ(summary.rfind(
                  "{\"goalMet\": false, \"goalTime\": null, \"simulated\": 0.5, \"stars\": 0, \"items\": [", 0),
              0u)
        << summary;
    // The handle carries the type above its lowest 26 bits: 31 * 67108864 + 4096 = 2080378880.
    EXPECT_NE(summary.find("{\"type\": 31, \"handle\": 2080378880, \"x\": 0, \"y\": 0, \"angle\": 0}"),
              std::string::npos)
        << summary;
    // The closing brackets in the text make this the last item of the list. Its handle is 2 *
    // 67108864 + 4097 = 134221825, which again agrees with the type.
    EXPECT_NE(summary.find("{\"type\": 2, \"handle\": 134221825, \"x\": 1, \"y\": 2, \"angle\": 0}]}"),
              std::string::npos)
        << summary;
    // With the goal met the time is written as a number, and a world without items gives an empty
    // list. 1.25 is exact in binary, so no rounding digits can appear.
    const std::string met = LevelRunUtils::ToJson(LevelRunResult{true, 1.25f, 1.25f, 2}, WorldState());
    EXPECT_EQ(met, "{\"goalMet\": true, \"goalTime\": 1.25, \"simulated\": 1.25, \"stars\": 2, \"items\": []}");
}

// The star is collected by the ball that only the solution's shelf sends through it.
TEST_F(LevelRun, RunCountsTheGoalStarsCollected)
{
    PutFixture("goal_star_collect", false);
    ASSERT_TRUE(Load());
    // The run without the shelf shows that the star does not count by merely being in the level.
    EXPECT_EQ(LevelRunUtils::Run(*state, queue, 3.0f).stars, 0);
    // The second half needs a world without the bodies and the star count of the first.
    GamePhysicsUtils::DestroyWorld(state->world);
    state = std::make_unique<GameState>();

    PutFixture("goal_star_collect", true);
    ASSERT_TRUE(Load());
    EXPECT_EQ(LevelRunUtils::Run(*state, queue, 3.0f).stars, 1);
}

// Loading the item frames is all or nothing: a list that cannot be read, has no frames or has only
// some of them must return false.
TEST_F(LevelRun, FrameListWithoutEveryItemFrameIsRefused)
{
    // The last list is well formed but holds a single frame, whose width is -4.
    const char* const lists[] = {
        "",
        "not a property list",
        "<plist><dict><key>frames</key><dict/></dict></plist>",
        "<plist><dict><key>frames</key><dict><key>Ball</key><dict><key>frame</key>"
        "<string>{{0,0},{-4,8}}</string></dict></dict></dict></plist>",
    };
    for (const char* list : lists)
    {
        EXPECT_FALSE(LevelRunUtils::LoadItemTemplates(list)) << list;
    }
}

// Files that other players send: each is refused, or loads into a world that runs, and never
// reaches beyond the layout's fields.
struct HostileFile
{
    // How the edited text becomes the bytes of the file. The cut forms differ in where they cut:
    // before enciphering or after it.
    enum Form
    {
        // The edited text, not enciphered.
        Plain,
        // The file deciphers properly, so the edited value itself reaches the level loader.
        Enciphered,
        // Enciphered, the text ending where the edit would start.
        TextCut,
        // Enciphered, the last cipher block missing.
        CipherCut,
        Empty
    };

    // Used as the test's name, so only letters and digits.
    const char* what;
    // Applied to the plain text of a fixture level; an empty find replaces the whole text, unless the
    // replacement is empty too.
    const char* find;
    // Put in the place of the first match of find; a TextCut edit does not use it.
    const char* replace;
    Form form;
    // When false, both refusing and loading are accepted, and the test asks only that a loaded
    // level can be run.
    bool mustRefuse;
};

class HostileLevel : public LevelRun, public testing::WithParamInterface<HostileFile>
{
};

// Applies the edit to the first match only. A text that is not found comes back unchanged, which
// the caller's assertion reports, so an edit cannot silently stop testing anything after the
// fixture changes.
std::string Edited(std::string text, const HostileFile& edit)
{
    if (edit.find[0] == 0)
    {
        return edit.replace[0] == 0 ? text : edit.replace;
    }
    const size_t at = text.find(edit.find);
    if (at == std::string::npos)
    {
        return text;
    }
    // For a cut, everything from the match onwards is dropped, which leaves the property list
    // without its closing tags.
    return edit.form == HostileFile::TextCut ? text.substr(0, at)
                                             : text.replace(at, std::strlen(edit.find), edit.replace);
}

// Picks the bytes to write: the text as it is, the whole cipher text or a part of it.
std::string FileOf(const std::string& text, HostileFile::Form form, const std::string& enciphered)
{
    switch (form)
    {
    case HostileFile::Plain:
        return text;
    case HostileFile::CipherCut:
        // An AES block has 16 bytes, so the rest still consists of whole blocks and its length
        // alone does not give the cut away. The cipher text must have at least one block.
        return enciphered.substr(0, enciphered.size() - 16);
    case HostileFile::Empty:
        return "";
    // Enciphered and TextCut both end here, as Edited has already shortened the text for the
    // latter.
    default:
        return enciphered;
    }
}

// One test for both outcomes: the refusal is checked where it is required, and whatever loads is
// also run, since a bad value may do harm only once the world moves.
TEST_P(HostileLevel, IsRefusedOrRunsWithoutHarm)
{
    const HostileFile& edit = GetParam();
    // The readable source of the level, needed because the edits are made on plain text.
    const std::string source = ReadFile(test::SourcePath("tests/src/world/fixtures/goal_floor.xml"));
    ASSERT_FALSE(source.empty());
    const std::string text = Edited(source, edit);
    ASSERT_TRUE(text != source || edit.find[0] == 0) << "the edit must apply";
    write("level.plist", FileOf(text, edit.form, Encipher(text)));

    const bool loaded = Load();

    if (edit.mustRefuse)
    {
        EXPECT_FALSE(loaded);
        // A refused level must not leave some of its objects behind in the world.
        EXPECT_EQ(state->world.physicsObjects.count, 0);
    }
    if (loaded)
    {
        // The result is ignored on purpose: coming back from one simulated second is what is
        // tested.
        LevelRunUtils::Run(*state, queue, 1.0f);
    }
}

// Each entry changes one thing in a level of three items. The item type cases change the handle:
// 4097 leaves type 0, and -1409282047, read as the unsigned 2885685249, is 43 * 67108864 + 4097
// and so gives type 43. The attachment case names object 99. Counts that disagree with their
// lists, such as 100000 attachments, may load, but must then run.
INSTANTIATE_TEST_SUITE_P(
    LevelRunUtils, HostileLevel,
    testing::Values(
        HostileFile{"PlainText", "", "", HostileFile::Plain, true},
        HostileFile{"Empty", "", "", HostileFile::Empty, true},
        HostileFile{"LastBlockMissing", "", "", HostileFile::CipherCut, true},
        HostileFile{"NotAPropertyList", "", "garbage that is no XML at all", HostileFile::Enciphered, true},
        HostileFile{"CutInHalf", "<key>itemInfos_1</key>", "", HostileFile::TextCut, true},
        HostileFile{"TooManyItems", "<key>itemCount</key><integer>3</integer>",
                    "<key>itemCount</key><integer>127</integer>", HostileFile::Enciphered, true},
        HostileFile{"NewerFormat", "<key>version</key><integer>7</integer>",
                    "<key>version</key><integer>8</integer>", HostileFile::Enciphered, true},
        HostileFile{"ItemTypeNone", "<integer>134221825</integer>", "<integer>4097</integer>",
                    HostileFile::Enciphered, true},
        HostileFile{"ItemTypeBeyondTheLast", "<integer>134221825</integer>", "<integer>-1409282047</integer>",
                    HostileFile::Enciphered, true},
        HostileFile{
            "AttachedToAMissingObject", "<key>attachmentCount</key><integer>0</integer>",
            "<key>attachmentCount</key><integer>1</integer><key>attachments_0</key><dict><key>state</key>"
            "<integer>2</integer><key>objectIndex</key><integer>99</integer><key>index</key>"
            "<integer>0</integer></dict>",
            HostileFile::Enciphered, true},
        HostileFile{"NegativeToolboxCount", "<key>toolboxSlotCount</key><integer>0</integer>",
                    "<key>toolboxSlotCount</key><integer>-5</integer>", HostileFile::Enciphered, false},
        HostileFile{"HugeToolboxCount", "<key>toolboxSlotCount</key><integer>0</integer>",
                    "<key>toolboxSlotCount</key><integer>100000</integer>", HostileFile::Enciphered, false},
        HostileFile{"HugeAttachmentCount", "<key>attachmentCount</key><integer>0</integer>",
                    "<key>attachmentCount</key><integer>100000</integer>", HostileFile::Enciphered, false},
        HostileFile{
            "LongTitle", "<string>goal_floor</string>",
            "<string>"
            "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
            "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa</string>",
            HostileFile::Enciphered, false},
        HostileFile{
            "TooManyGoalHandles", "<key>itemHandles</key><array>",
            "<key>itemHandles</key><array><integer>1</integer><integer>2</integer><integer>3</integer>"
            "<integer>4</integer><integer>5</integer><integer>6</integer><integer>7</integer>"
            "<integer>8</integer><integer>9</integer><integer>10</integer>",
            HostileFile::Enciphered, false},
        HostileFile{"GoalCountBeyondItsList", "<key>itemCount</key><integer>1</integer>",
                    "<key>itemCount</key><integer>1000</integer>", HostileFile::Enciphered, false}),
    [](const testing::TestParamInfo<HostileFile>& info) { return std::string(info.param.what); });

} // namespace
} // namespace zq

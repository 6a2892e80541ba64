/*
 * Tests how far a solution's piece can be moved before the level is lost, and how often random
 * drops win. The first fixture reads a level and its solution into two layouts and calls
 * LevelProbe on them directly; tests that need another arrangement change a copy, so the shared
 * layouts stay as read. The second fixture starts the level-probe program instead and checks its
 * exit code, its JSON and its error text.
 */
#include "LevelProbe.h"

#include "src/world/LevelRunFixture.h"
#include "support/TempDir.h"

#include "crypto/KeyStore.h"
#include "lang/AESUtil.h"
#include "world/items/ItemType.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace
{

using tools::LevelProbe;
using tools::ProbePiece;
using tools::ProbeRun;
using zq::LevelLayout;

// A tennis ball falls from (1.0, 2.0) and must end right of x = 2.5; the solution's shelf under it,
// tilted, rolls it there.
const char* const Level = "tests/src/world/fixtures/goal_right.xml";
const char* const Solution = "tests/src/world/fixtures/goal_right_solution.xml";

class LevelProbeTest : public test::LevelRunFixture
{
protected:
    void SetUp() override
    {
        LevelRunFixture::SetUp();
        std::string error;
        // A fatal failure in SetUp() keeps the test body from running, so the tests can rely on
        // both layouts being filled.
        ASSERT_TRUE(LevelProbe::ReadLayout(test::SourcePath(Level), *level, error)) << error;
        ASSERT_TRUE(LevelProbe::ReadLayout(test::SourcePath(Solution), *solution, error)) << error;
    }

    // The solution's one piece, the shelf.
    int shelfIndex() const
    {
        // The index counts within the solution's items, which is how the refusal test uses it to
        // move the shelf.
        const std::vector<int> pieces = LevelProbe(*level, *solution, 10.0f).pieceIndices();
        EXPECT_EQ(1u, pieces.size());
        // The fallback keeps the index usable after a failed count, since the check above does not
        // stop the test.
        return pieces.empty() ? 0 : pieces[0];
    }

    std::unique_ptr<LevelLayout> level = std::make_unique<LevelLayout>();
    std::unique_ptr<LevelLayout> solution = std::make_unique<LevelLayout>();
    test::TempDir temp;
};

// Covers three kinds of input in turn: an enciphered copy of a plain file, an enciphered file that
// looks like XML at its first byte, and files that must be refused.
TEST_F(LevelProbeTest, ReadsPlainAndEncipheredFilesAlikeAndNamesWhatItCannotRead)
{
    const std::string plain = test::ReadFile(test::SourcePath(Solution));
    lang::Array<unsigned char> bytes;
    for (const char c : plain)
    {
        bytes.add(static_cast<unsigned char>(c));
    }
    // The array is both source and target, so the plain bytes are replaced by the enciphered ones.
    lang::AESUtil(lang::AESUtil::KEY_LENGTH_256).encrypt(crypto::KeyStore::getFileKey(), bytes, bytes);
    // The length is passed along because enciphered data may hold zero bytes, at which a plain C
    // string would end.
    const std::string enciphered =
        temp.write("solution.plist", std::string(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<size_t>(bytes.size())));

    const std::unique_ptr<LevelLayout> read = std::make_unique<LevelLayout>();
    std::string error;
    ASSERT_TRUE(LevelProbe::ReadLayout(enciphered, *read, error)) << error;
    ASSERT_EQ(solution->itemCount, read->itemCount);
    for (int i = 0; i < read->itemCount; ++i)
    {
        EXPECT_EQ(solution->items[i].handle, read->items[i].handle);
        EXPECT_EQ(solution->items[i].center.x, read->items[i].center.x);
    }

    // An enciphered file may open with the byte of "<" as well as any other: its first block follows
    // the key and the text's first bytes, here a run of white space before the declaration.
    const char* const blanks = " \t\r\n";
    lang::Array<unsigned char> angled;
    // Tries one padding after another until the first enciphered byte is "<". About one in 256
    // does, so the bound is far beyond what is needed. The size test comes first because the array
    // is empty before the first pass.
    for (unsigned seed = 1; seed < 100000 && (angled.size() == 0 || angled[0] != '<'); ++seed)
    {
        std::string padded;
        // Sixteen blanks fill exactly one AES block, so the padding alone makes up the first
        // block. Two bits of a running number pick each blank: seed 1 gives index 0, a space, and
        // then 1103527590 >> 16 = 16838, whose low two bits give index 2, a carriage return.
        for (unsigned bits = seed, i = 0; i < 16; ++i, bits = bits * 1103515245u + 12345u)
        {
            padded += blanks[(bits >> 16) & 3];
        }
        padded += plain;
        // The array still holds the enciphered bytes of the last attempt.
        angled.clear();
        for (const char c : padded)
        {
            angled.add(static_cast<unsigned char>(c));
        }
        lang::AESUtil(lang::AESUtil::KEY_LENGTH_256).encrypt(crypto::KeyStore::getFileKey(), angled, angled);
    }
    // Fails if the seeds ran out without a hit, in which case the file below would prove nothing.
    ASSERT_EQ('<', angled[0]);
    const std::string opening =
        temp.write("angled.plist", std::string(reinterpret_cast<const char*>(angled.data()),
                                               static_cast<size_t>(angled.size())));
    EXPECT_TRUE(LevelProbe::ReadLayout(opening, *read, error)) << error;
    EXPECT_EQ(solution->itemCount, read->itemCount);

    const std::string cases[] = {temp.write("garbage.plist", "not a level at all"),
                                 temp.write("bad.xml", "<?xml version=\"1.0\"?><plist><dict>"),
                                 temp.file("missing.xml")};
    for (const std::string& path : cases)
    {
        // Cleared so that the message of the case before cannot satisfy the check for the path.
        error.clear();
        EXPECT_FALSE(LevelProbe::ReadLayout(path, *read, error)) << path;
        EXPECT_NE(std::string::npos, error.find(path)) << error;
    }
}

TEST_F(LevelProbeTest, StoredSolutionWinsAndItsToleranceEndsAtTheFirstDistanceThatLoses)
{
    const LevelProbe probe(*level, *solution, 10.0f);
    const ProbeRun stored = probe.runSolution();
    EXPECT_TRUE(stored.placeable);
    EXPECT_TRUE(stored.goalMet);

    // Each distance gives one ring of eight shifted positions, and each position is counted as
    // won, lost or refused.
    const std::vector<ProbePiece> pieces = probe.measureTolerance({0.01f, 0.3f, 0.6f});
    ASSERT_EQ(1u, pieces.size());
    EXPECT_EQ(zq::ItemType::Shelf, pieces[0].type);
    ASSERT_EQ(3u, pieces[0].rings.size());
    EXPECT_EQ(8, pieces[0].rings[0].won);
    EXPECT_EQ(8, pieces[0].rings[1].won);
    // Moved 60 cm the shelf either lands in the ball's way, loses it, or cannot be put there.
    EXPECT_GT(pieces[0].rings[2].lost, 0);
    EXPECT_GT(pieces[0].rings[2].refused, 0);
    EXPECT_EQ(8, pieces[0].rings[2].won + pieces[0].rings[2].lost + pieces[0].rings[2].refused);
    // All eight shifts win at 0.01 and at 0.3 but not at 0.6, so 0.3 is the last distance that
    // holds. With a single piece the solution's tolerance is the same.
    EXPECT_FLOAT_EQ(0.3f, pieces[0].tolerance);
    EXPECT_FLOAT_EQ(0.3f, LevelProbe::tolerance(pieces));

    // Without the shelf the ball falls straight down.
    EXPECT_FALSE(LevelProbe(*level, *level, 10.0f).runSolution().goalMet);
}

TEST_F(LevelProbeTest, APieceTouchingAnythingIsRefusedAndNamesWhatItTouches)
{
    const int shelf = shelfIndex();
    struct Case
    {
        float x;
        float y;
        const char* touched;
    };
    // On the ball, under the floor's top, and through the left wall.
    const Case cases[] = {
        {1.0f, 2.0f, "touches 2 at"}, {1.5f, 0.0f, "touches 31 at"}, {0.0f, 1.0f, "touches 31 at"}};
    for (const Case& c : cases)
    {
        // Each case starts from a fresh copy of the solution, so one move does not carry over to
        // the next.
        const std::unique_ptr<LevelLayout> moved = std::make_unique<LevelLayout>(*solution);
        moved->items[shelf].center = {c.x, c.y};
        const ProbeRun result = LevelProbe(*level, *solution, 10.0f).run(*moved);
        EXPECT_FALSE(result.placeable) << c.x << ", " << c.y;
        // A refused layout also counts as not reaching the goal.
        EXPECT_FALSE(result.goalMet);
        // The number in the message is the type of the item touched: 2 for the ball, 31 for both
        // the floor and the wall.
        EXPECT_NE(std::string::npos, result.refusal.find(c.touched)) << result.refusal;
    }
}

TEST_F(LevelProbeTest, RandomDropsAreReproducibleBySeedAndCountTheRunsThatWin)
{
    // The player gets the shelf: some drops roll the ball right, most do not.
    const std::unique_ptr<LevelLayout> puzzle = std::make_unique<LevelLayout>(*level);
    puzzle->toolboxSlotCount = 1;
    puzzle->toolboxSlots[0] = {zq::ItemType::Shelf, 1};
    const LevelProbe probe(*puzzle, *solution, 10.0f);
    // The first argument is the number of trials and the second the seed, so the two calls must
    // agree.
    const tools::ProbeDrops first = probe.dropAtRandom(40, 7);
    const tools::ProbeDrops again = probe.dropAtRandom(40, 7);
    EXPECT_EQ(40, first.trials);
    EXPECT_EQ(first.wins, again.wins);
    EXPECT_EQ(0, first.incomplete);
    // The number of wins is not fixed here; it has to be equal in both calls and below the 40
    // trials.
    EXPECT_LT(first.wins, 40);

    // Nothing to drop: the level wins every time or never.
    const std::unique_ptr<LevelLayout> solved = std::make_unique<LevelLayout>(*level);
    // At x = 3.0 the ball starts right of the 2.5 it has to pass, so falling straight down wins
    // without a shelf.
    solved->items[1].center = {3.0f, 1.0f};
    EXPECT_EQ(5, LevelProbe(*solved, *solved, 10.0f).dropAtRandom(5, 1).wins);
    EXPECT_EQ(0, LevelProbe(*level, *level, 10.0f).dropAtRandom(5, 1).wins);
    // A result without trials gives a rate of zero and not the NaN of 0 divided by 0.
    EXPECT_DOUBLE_EQ(0.0, tools::ProbeDrops().rate());
}

// The command line: the measurements as JSON, and clear errors for what it cannot take.
class LevelProbeTool : public ::testing::Test
{
protected:
    // Returns the exit code, or -1 without a normal exit, and keeps both streams whole for the
    // checks that follow.
    int run(const std::string& arguments)
    {
        const std::string command = std::string(LU4M_BIN_DIR) + "/level-probe " + arguments;
        const int status =
            std::system((command + " >" + temp.file("out.txt") + " 2>" + temp.file("err.txt")).c_str());
        output = test::TempDir::read(temp.file("out.txt"));
        errors = test::TempDir::read(temp.file("err.txt"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    test::TempDir temp;
    std::string output;
    std::string errors;
};

TEST_F(LevelProbeTool, PrintsTheSolutionItsPiecesAndTheRandomDropsAsJson)
{
    // All eight shifts win at both distances, so the tolerance reported is the largest distance
    // asked for, 0.02. The level's toolbox offers nothing to drop, so none of the three trials
    // wins.
    ASSERT_EQ(0, run("--trials 3 --seconds 10 --distances 0.01,0.02 " + test::SourcePath(Level) + " " +
                     test::SourcePath(Solution)))
        << errors;
    EXPECT_EQ(0u, output.rfind("{\"solution\": {\"placeable\": true, \"goalMet\": true, \"stars\": 0}, "
                               "\"tolerance\": 0.02, \"pieces\": [{\"type\": 1, \"handle\": 67112962, ",
                               0))
        << output;
    EXPECT_NE(std::string::npos, output.find("{\"distance\": 0.01, \"won\": 8, \"lost\": 0, \"refused\": 0}"))
        << output;
    EXPECT_NE(std::string::npos, output.find("\"randomDrops\": {\"trials\": 3, \"wins\": 0, ")) << output;
}

TEST_F(LevelProbeTool, RefusesBadArgumentsWithAClearError)
{
    const std::string level = test::SourcePath(Level);
    // Status 2 goes with the usage text, for a missing level or an unknown option. Status 1 goes
    // with a message about one value or file.
    struct Case
    {
        std::string arguments;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"", 2, "usage: level-probe"},
        {"--colour red " + level, 2, "usage: level-probe"},
        {"--distances 0.02,0.01 " + level, 1, "--distances must ascend"},
        {"--distances 2 " + level, 1, "--distances needs a number"},
        {"--trials 1.5 " + level, 1, "--trials needs a whole number"},
        {"--seconds 0 " + level, 1, "--seconds needs a number"},
        {temp.file("missing.xml"), 1, "cannot read"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.status, run(c.arguments)) << c.arguments;
        EXPECT_NE(std::string::npos, errors.find(c.message)) << c.arguments << ": " << errors;
        // Whoever reads the JSON gets nothing at all from a refused call, rather than a part of
        // it.
        EXPECT_TRUE(output.empty()) << c.arguments;
    }
}

} // namespace

#include "LevelProbe.h"

#include "src/world/LevelRunFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

namespace
{

using tools::LevelProbe;
using tools::ProbeDrops;
using tools::ProbePiece;
using tools::ProbeRun;

// Random drops per level and their seed: the rates the shipped levels are held to are measured so.
const int DropTrials = 100;
const uint32_t DropSeed = 1;
// Seconds of simulation a set-up may take to meet its goal, as the solutions are held to.
const float RunSeconds = 20.0f;

// The most a level of each chapter may win by dropping its toolbox at random: the first chapter
// teaches and may be easy, later ones ask for a thought.
const double MostRandomWins[zq::LocationInfoUtils::ChapterCount] = {1.0, 0.20, 0.20, 0.20};

struct ShippedLevel
{
    int chapter;
    std::string name;
};

// Failures name the level, not its bytes.
void PrintTo(const ShippedLevel& level, std::ostream* out)
{
    *out << level.name;
}

std::vector<ShippedLevel> ShippedLevels()
{
    std::vector<ShippedLevel> levels;
    for (int chapter = 0; chapter < zq::LocationInfoUtils::ChapterCount; ++chapter)
    {
        for (const std::string& name : test::ChapterLevelNames(chapter))
        {
            levels.push_back({chapter, name});
        }
    }
    return levels;
}

std::string LevelPath(const ShippedLevel& level, const std::string& suffix)
{
    return test::SourcePath("assets/Levels/" + test::ChapterFolder(level.chapter) + "/" + level.name +
                            suffix + ".xml");
}

class ShippedLevelProbe : public test::LevelRunFixture
{
protected:
    // Reads the level and its solution as plain XML from the tree.
    void Read(const ShippedLevel& entry)
    {
        std::string error;
        ASSERT_TRUE(LevelProbe::ReadLayout(LevelPath(entry, ""), *level, error)) << error;
        ASSERT_TRUE(LevelProbe::ReadLayout(LevelPath(entry, "_solution"), *solution, error)) << error;
    }

    std::unique_ptr<zq::LevelLayout> level = std::make_unique<zq::LevelLayout>();
    std::unique_ptr<zq::LevelLayout> solution = std::make_unique<zq::LevelLayout>();
};

class ShippedLevelRun : public ShippedLevelProbe, public testing::WithParamInterface<ShippedLevel>
{
};

// A player drags pieces with a finger: the stored solution must be somewhere the game lets a piece
// stay, and must not depend on the last millimetre.
TEST_P(ShippedLevelRun, SolutionIsPlaceableAndWinsWithAnyPieceMovedACentimetre)
{
    Read(GetParam());
    const LevelProbe probe(*level, *solution, RunSeconds);
    const ProbeRun stored = probe.runSolution();
    ASSERT_TRUE(stored.placeable) << stored.refusal;
    EXPECT_TRUE(stored.goalMet);
    EXPECT_EQ(3, stored.stars);
    for (const ProbePiece& piece : probe.measureTolerance({0.01f}))
    {
        ASSERT_EQ(1u, piece.rings.size());
        EXPECT_EQ(0, piece.rings[0].lost) << "the piece of type " << piece.type << " at " << piece.x << ", "
                                          << piece.y << " loses when moved 1 cm";
        EXPECT_GT(piece.rings[0].won, 0) << "the piece of type " << piece.type << " cannot be moved at all";
    }
}

TEST_P(ShippedLevelRun, ToolboxDroppedAtRandomRarelyWins)
{
    const ShippedLevel& entry = GetParam();
    Read(entry);
    const ProbeDrops drops = LevelProbe(*level, *solution, RunSeconds).dropAtRandom(DropTrials, DropSeed);
    EXPECT_EQ(0, drops.incomplete);
    EXPECT_LE(drops.rate(), MostRandomWins[entry.chapter])
        << drops.wins << " of " << drops.trials << " drops win";
}

INSTANTIATE_TEST_SUITE_P(Chapters, ShippedLevelRun, testing::ValuesIn(ShippedLevels()),
                         [](const testing::TestParamInfo<ShippedLevel>& info) { return info.param.name; });

// The chapters grow harder: dropped at random, the last chapter's toolboxes win clearly less often
// than the first's, counted over the levels that give the player something to place.
TEST_F(ShippedLevelProbe, LastChapterWinsByChanceAtMostHalfAsOftenAsTheFirst)
{
    double means[2] = {0.0, 0.0};
    const int chapters[2] = {0, 3};
    for (int c = 0; c < 2; ++c)
    {
        std::vector<double> rates;
        for (const ShippedLevel& entry : ShippedLevels())
        {
            if (entry.chapter != chapters[c])
            {
                continue;
            }
            Read(entry);
            if (level->toolboxSlotCount == 0)
            {
                continue;
            }
            rates.push_back(
                LevelProbe(*level, *solution, RunSeconds).dropAtRandom(DropTrials, DropSeed).rate());
        }
        ASSERT_FALSE(rates.empty());
        means[c] = std::accumulate(rates.begin(), rates.end(), 0.0) / static_cast<double>(rates.size());
    }
    std::printf("random-win rate: first chapter %.1f %%, last chapter %.1f %%\n", 100.0 * means[0],
                100.0 * means[1]);
    EXPECT_LE(means[1], 0.5 * means[0]);
}

} // namespace

#include "src/world/LevelRunFixture.h"

#include "shell/DeviceParams.h"
#include "support/ThumbnailScreens.h"
#include "world/items/ItemType.h"
#include "world/levels/LevelLayout.h"
#include "world/levels/LocationInfo.h"
#include "world/progress/GameProgressUtils.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/SerializationUtils.h"
#include "world/progress/Storage.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace zq
{
namespace
{

using test::ChapterFolder;
using test::ChapterLevelNames;
using test::ReadFile;
using test::SourcePath;

// The text ids of the chapters' names, chapter by chapter.
const char* const ChapterNameIds[LocationInfoUtils::ChapterCount] = {
    "LOCATION_CLASSROOM", "LOCATION_BACKYARD", "LOCATION_ROOM", "LOCATION_TREEHOUSE"};

// Every chapter holds at least this many levels, so that the first three give the stars that open the
// fourth with room to spare.
const int MinLevelsPerChapter = 16;

struct ChapterLevel
{
    int chapter;
    int index;
    std::string name;
};

std::vector<ChapterLevel> AllChapterLevels()
{
    std::vector<ChapterLevel> levels;
    for (int chapter = 0; chapter < LocationInfoUtils::ChapterCount; ++chapter)
    {
        const std::vector<std::string> names = ChapterLevelNames(chapter);
        for (int i = 0; i < static_cast<int>(names.size()); ++i)
        {
            levels.push_back({chapter, i, names[static_cast<size_t>(i)]});
        }
    }
    return levels;
}

std::string EncipheredPath(int chapter, const std::string& file)
{
    return std::string(LU4M_CHAPTER_LEVELS_DIR) + "/" + ChapterFolder(chapter) + "/" + file + ".plist";
}

std::string TitleId(const std::string& name)
{
    std::string id = "LEVEL_";
    for (const char c : name)
    {
        id += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return id;
}

bool IsPlainName(const std::string& name)
{
    if (name.empty())
    {
        return false;
    }
    for (const char c : name)
    {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
        {
            return false;
        }
    }
    return true;
}

const LevelLayoutItem* FindItem(const LevelLayout& layout, Handle handle)
{
    for (int i = 0; i < layout.itemCount; ++i)
    {
        if (layout.items[i].handle == handle)
        {
            return &layout.items[i];
        }
    }
    return nullptr;
}

int CountOfType(const LevelLayout& layout, int type)
{
    int count = 0;
    for (int i = 0; i < layout.itemCount; ++i)
    {
        count += layout.items[i].type == type ? 1 : 0;
    }
    return count;
}

// The items a solution adds to its level: the pieces the player places.
std::vector<const LevelLayoutItem*> PlacedPieces(const LevelLayout& level, const LevelLayout& solution)
{
    std::vector<const LevelLayoutItem*> pieces;
    for (int i = 0; i < solution.itemCount; ++i)
    {
        if (FindItem(level, solution.items[i].handle) == nullptr)
        {
            pieces.push_back(&solution.items[i]);
        }
    }
    return pieces;
}

// What the player takes out of the toolbox for those pieces: a truck, a helicopter or a trapdoor brings
// its remote or lever along, so those come with it.
std::map<int, int> ToolboxNeeded(const LevelLayout& level, const LevelLayout& solution)
{
    std::map<int, int> needed;
    for (const LevelLayoutItem* piece : PlacedPieces(level, solution))
    {
        const bool broughtAlong =
            (piece->type == ItemType::RadioController || piece->type == ItemType::TrapdoorLever) &&
            FindItem(level, static_cast<Handle>(piece->itemData)) == nullptr &&
            FindItem(solution, static_cast<Handle>(piece->itemData)) != nullptr;
        if (!broughtAlong)
        {
            ++needed[piece->type];
        }
    }
    return needed;
}

std::map<int, int> ToolboxOf(const LevelLayout& layout)
{
    std::map<int, int> slots;
    for (int i = 0; i < layout.toolboxSlotCount; ++i)
    {
        slots[layout.toolboxSlots[i].type] += layout.toolboxSlots[i].amount;
    }
    return slots;
}

// The enciphered chapters laid out in a data directory as the game lays out a location's folder.
class ChapterFiles : public test::LevelRunFixture
{
protected:
    void SetUp() override
    {
        LevelRunFixture::SetUp();
        std::filesystem::copy(LU4M_CHAPTER_LEVELS_DIR, root(), std::filesystem::copy_options::recursive);
    }

    // Reads a level or solution of a chapter through the game's own reader.
    bool LoadLayout(int chapter, const std::string& file, LevelLayout& layout) const
    {
        return LevelLayoutUtils::LoadPlist((ChapterFolder(chapter) + "/" + file + ".plist").c_str(), layout,
                                           -1, false);
    }
};

TEST_F(ChapterFiles, EveryChapterListsItsLevelsUnderItsNameId)
{
    int stars[LocationInfoUtils::ChapterCount] = {};
    for (int chapter = 0; chapter < LocationInfoUtils::ChapterCount; ++chapter)
    {
        LocationInfo info;
        LocationInfoUtils::LoadFromDocs(info, ChapterFolder(chapter).c_str());
        EXPECT_STREQ(ChapterNameIds[chapter], info.name);
        EXPECT_GE(info.levelCount, MinLevelsPerChapter) << info.folder;
        EXPECT_EQ(ChapterLevelNames(chapter).size(), static_cast<size_t>(info.levelCount)) << info.folder;
        stars[chapter] = LocationInfoUtils::GetMaxStarCount(info);
    }
    // The stars of the chapters before each one open it.
    int collectable = 0;
    for (int chapter = 0; chapter < LocationInfoUtils::ChapterCount; ++chapter)
    {
        EXPECT_GE(collectable, StarsToUnlockLocation[chapter]) << "chapter " << chapter;
        collectable += stars[chapter];
    }
}

TEST_F(ChapterFiles, EveryLevelLoadsWithItsGoalStarsToolboxAndBackground)
{
    std::set<std::string> names;
    std::set<int> typesUsed;
    for (const ChapterLevel& entry : AllChapterLevels())
    {
        SCOPED_TRACE(entry.name);
        EXPECT_TRUE(IsPlainName(entry.name));
        EXPECT_TRUE(names.insert(entry.name).second) << "two levels share a name";

        const std::unique_ptr<LevelLayout> level = std::make_unique<LevelLayout>();
        const std::unique_ptr<LevelLayout> solution = std::make_unique<LevelLayout>();
        ASSERT_TRUE(LoadLayout(entry.chapter, entry.name, *level));
        ASSERT_TRUE(LoadLayout(entry.chapter, entry.name + "_solution", *solution));

        EXPECT_EQ(LevelLayout::CurrentVersion, level->version);
        EXPECT_EQ(TitleId(entry.name), level->title);
        EXPECT_EQ(TitleId(entry.name) + "_DESCRIPTION", level->description);
        EXPECT_EQ(entry.chapter, level->backgroundIndex);
        EXPECT_EQ(3, CountOfType(*level, ItemType::GoalStar));
        EXPECT_NE(0, level->goal.type);
        ASSERT_GT(level->goal.itemCount, 0);
        for (int i = 0; i < level->goal.itemCount; ++i)
        {
            EXPECT_NE(FindItem(*level, level->goal.items[i]), nullptr) << "goal item " << i;
        }

        // The solution is the level with the pieces added, and the toolbox holds at least those.
        for (int i = 0; i < level->itemCount; ++i)
        {
            const LevelLayoutItem* same = FindItem(*solution, level->items[i].handle);
            ASSERT_NE(same, nullptr) << "level item " << i;
            EXPECT_EQ(level->items[i].center.x, same->center.x);
            EXPECT_EQ(level->items[i].center.y, same->center.y);
            EXPECT_EQ(level->items[i].angle, same->angle);
        }
        std::map<int, int> toolbox = ToolboxOf(*level);
        for (const auto& [type, count] : ToolboxNeeded(*level, *solution))
        {
            EXPECT_GE(toolbox[type], count) << "the toolbox lacks pieces of type " << type;
        }
        EXPECT_EQ(ToolboxOf(*level), ToolboxOf(*solution));
        EXPECT_EQ(entry.chapter == 0 && entry.index == 0, PlacedPieces(*level, *solution).empty());

        for (int i = 0; i < solution->itemCount; ++i)
        {
            typesUsed.insert(solution->items[i].type);
        }
    }
    typesUsed.erase(ItemType::WorldBound);
    EXPECT_GE(typesUsed.size(), 25u);
}

// What a level gives the player to think about: the pieces its solution uses and the toolbox's total.
struct PieceCounts
{
    int used;
    int given;
};

PieceCounts CountPieces(const LevelLayout& level, const LevelLayout& solution)
{
    PieceCounts counts{0, 0};
    for (const auto& entry : ToolboxNeeded(level, solution))
    {
        counts.used += entry.second;
    }
    for (const auto& entry : ToolboxOf(level))
    {
        counts.given += entry.second;
    }
    return counts;
}

// From the second chapter on most toolboxes hold a piece more than the solution needs, so that the
// player chooses; the last two chapters combine pieces.
TEST_F(ChapterFiles, LaterChaptersOfferChoiceAndCombinePieces)
{
    struct ChapterDepth
    {
        int withChoice = 0;
        int withTwo = 0;
        int withThree = 0;
    };
    ChapterDepth chapters[LocationInfoUtils::ChapterCount];
    for (const ChapterLevel& entry : AllChapterLevels())
    {
        const std::unique_ptr<LevelLayout> level = std::make_unique<LevelLayout>();
        const std::unique_ptr<LevelLayout> solution = std::make_unique<LevelLayout>();
        ASSERT_TRUE(LoadLayout(entry.chapter, entry.name, *level)) << entry.name;
        ASSERT_TRUE(LoadLayout(entry.chapter, entry.name + "_solution", *solution)) << entry.name;
        const PieceCounts counts = CountPieces(*level, *solution);
        ChapterDepth& chapter = chapters[entry.chapter];
        chapter.withChoice += counts.given > counts.used ? 1 : 0;
        chapter.withTwo += counts.used >= 2 ? 1 : 0;
        chapter.withThree += counts.used >= 3 ? 1 : 0;
    }
    for (int chapter = 1; chapter < LocationInfoUtils::ChapterCount; ++chapter)
    {
        SCOPED_TRACE(ChapterFolder(chapter));
        EXPECT_GE(chapters[chapter].withChoice, 10);
        if (chapter >= 2)
        {
            EXPECT_GE(chapters[chapter].withTwo, 7);
            EXPECT_GE(chapters[chapter].withThree, 2);
        }
    }
}

// Every kind of item takes part somewhere, and every kind the player can place in own contraptions is
// also handed to the player by some level (a controller or lever comes with its truck, helicopter or
// trapdoor). The return area is no level's item: the level screen lays one under the floor of every
// level while the player sets it up.
TEST_F(ChapterFiles, EveryItemKindStandsInSomeLevelAndEveryPlaceableKindIsGiven)
{
    std::set<int> standing;
    std::set<int> given;
    for (const ChapterLevel& entry : AllChapterLevels())
    {
        const std::unique_ptr<LevelLayout> solution = std::make_unique<LevelLayout>();
        ASSERT_TRUE(LoadLayout(entry.chapter, entry.name + "_solution", *solution)) << entry.name;
        for (int i = 0; i < solution->itemCount; ++i)
        {
            standing.insert(solution->items[i].type);
        }
        for (const auto& entry : ToolboxOf(*solution))
        {
            given.insert(entry.first);
        }
    }
    for (int type = ItemType::None + 1; type < ItemType::Count; ++type)
    {
        if (type == ItemType::ReturnItemArea)
        {
            continue;
        }
        EXPECT_EQ(1u, standing.count(type)) << "no level holds an item of type " << type;
    }
    for (int chapter = 0; chapter < LocationInfoUtils::ChapterCount; ++chapter)
    {
        for (const bool bonus : {false, true})
        {
            for (const ItemType::Enum type : GameProgressUtils::GetChapterItems(chapter, bonus))
            {
                if (type != ItemType::GoalStar && type != ItemType::RadioController &&
                    type != ItemType::TrapdoorLever)
                {
                    EXPECT_EQ(1u, given.count(type)) << "no toolbox gives an item of type " << type;
                }
            }
        }
    }
}

// A level is its own idea: no two levels give the same toolbox among the same kinds of fixed items
// for the same kind of goal.
TEST_F(ChapterFiles, NoTwoLevelsShareToolboxFixedKindsAndGoal)
{
    std::map<std::string, std::string> seen;
    for (const ChapterLevel& entry : AllChapterLevels())
    {
        const std::unique_ptr<LevelLayout> level = std::make_unique<LevelLayout>();
        ASSERT_TRUE(LoadLayout(entry.chapter, entry.name, *level)) << entry.name;
        std::multiset<int> fixed;
        for (int i = 0; i < level->itemCount; ++i)
        {
            fixed.insert(level->items[i].type);
        }
        std::ostringstream key;
        key << "goal " << level->goal.type << " toolbox";
        for (const auto& slot : ToolboxOf(*level))
        {
            key << " " << slot.first << "x" << slot.second;
        }
        key << " fixed";
        for (const int type : fixed)
        {
            key << " " << type;
        }
        const auto inserted = seen.emplace(key.str(), entry.name);
        EXPECT_TRUE(inserted.second) << entry.name << " repeats " << inserted.first->second << ": "
                                     << key.str();
    }
}

// The first levels are taught by the tutorial hand: it carries the toolbox's shelves and books to where
// the solutions put them, and in level 6 turns the one piece into place.
struct TutorialTarget
{
    int level;
    int type;
    Vec2 position;
};

TEST_F(ChapterFiles, FirstLevelsPutTheirPiecesWhereTheTutorialCarriesThem)
{
    const TutorialTarget targets[] = {
        {1, ItemType::Shelf, {0.943f, 0.754f}}, {2, ItemType::Shelf, {1.63f, 0.29f}},
        {3, ItemType::Shelf, {1.329f, 0.335f}}, {3, ItemType::Shelf, {1.149f, 1.077f}},
        {4, ItemType::Shelf, {0.93f, 0.871f}},  {4, ItemType::Book, {2.41f, 1.32f}},
        {5, ItemType::Shelf, {1.6f, 1.25f}},    {6, ItemType::Shelf, {0.48f, 1.37f}},
    };
    const std::vector<std::string> names = ChapterLevelNames(0);
    ASSERT_GE(names.size(), 7u);
    for (int index = 1; index <= 6; ++index)
    {
        const std::string& name = names[static_cast<size_t>(index)];
        SCOPED_TRACE(name);
        const std::unique_ptr<LevelLayout> level = std::make_unique<LevelLayout>();
        const std::unique_ptr<LevelLayout> solution = std::make_unique<LevelLayout>();
        ASSERT_TRUE(LoadLayout(0, name, *level));
        ASSERT_TRUE(LoadLayout(0, name + "_solution", *solution));

        std::map<int, int> carried;
        std::vector<const LevelLayoutItem*> pieces = PlacedPieces(*level, *solution);
        for (const TutorialTarget& target : targets)
        {
            if (target.level != index)
            {
                continue;
            }
            ++carried[target.type];
            bool found = false;
            for (const LevelLayoutItem*& piece : pieces)
            {
                if (piece != nullptr && piece->type == target.type &&
                    std::fabs(piece->center.x - target.position.x) <= 0.01f &&
                    std::fabs(piece->center.y - target.position.y) <= 0.01f)
                {
                    found = true;
                    piece = nullptr;
                    break;
                }
            }
            EXPECT_TRUE(found) << "no piece of type " << target.type << " at " << target.position.x << ", "
                               << target.position.y;
        }
        EXPECT_EQ(carried, ToolboxOf(*level));
        if (index == 6)
        {
            ASSERT_EQ(1, level->toolboxSlotCount);
            EXPECT_EQ(1, level->toolboxSlots[0].amount);
            const std::vector<const LevelLayoutItem*> placed = PlacedPieces(*level, *solution);
            ASSERT_EQ(1u, placed.size());
            EXPECT_NEAR(-0.5425f, placed[0]->angle, 0.01f);
        }
    }
}

// The texts the chapter screens show: one row per text id with a text in every locale column.
TEST(ChapterTexts, EveryTitleDescriptionAndChapterNameHasATextInEveryLocale)
{
    std::istringstream table(ReadFile(SourcePath("assets/texts.tsv")));
    std::string line;
    ASSERT_TRUE(std::getline(table, line));
    EXPECT_EQ("id\ten_EN\tde_DE", line);
    std::map<std::string, std::vector<std::string>> texts;
    std::string first;
    while (std::getline(table, line))
    {
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, '\t');)
        {
            cells.push_back(cell);
        }
        ASSERT_FALSE(cells.empty()) << "empty row";
        first = first.empty() ? cells[0] : first;
        EXPECT_TRUE(texts.emplace(cells[0], std::vector<std::string>(cells.begin() + 1, cells.end())).second)
            << cells[0] << " twice";
    }
    EXPECT_EQ("LEVEL_SHARE_CONTRAPTION_DEFAULT", first);

    std::vector<std::string> ids(std::begin(ChapterNameIds), std::end(ChapterNameIds));
    for (const ChapterLevel& entry : AllChapterLevels())
    {
        ids.push_back(TitleId(entry.name));
        ids.push_back(TitleId(entry.name) + "_DESCRIPTION");
    }
    for (const std::string& id : ids)
    {
        const auto text = texts.find(id);
        ASSERT_NE(text, texts.end()) << id;
        ASSERT_EQ(2u, text->second.size()) << id;
        for (const std::string& cell : text->second)
        {
            EXPECT_FALSE(cell.empty()) << id;
        }
    }
}

// The width and height of a JPEG's frame and whether it is a baseline one, from the markers before its
// scan; false when the bytes are no JPEG that has a frame.
bool JpegFrame(const std::string& bytes, int& width, int& height, bool& baseline)
{
    size_t at = 2;
    if (bytes.compare(0, 2, "\xFF\xD8") != 0)
    {
        return false;
    }
    while (at + 4 <= bytes.size() && static_cast<unsigned char>(bytes[at]) == 0xFF)
    {
        const unsigned marker = static_cast<unsigned char>(bytes[at + 1]);
        const size_t length =
            static_cast<unsigned char>(bytes[at + 2]) * 256u + static_cast<unsigned char>(bytes[at + 3]);
        // The start-of-frame markers, all but those numbered 4, 8 and 12.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
        {
            if (at + 9 > bytes.size())
            {
                return false;
            }
            baseline = marker == 0xC0;
            height =
                static_cast<unsigned char>(bytes[at + 5]) * 256 + static_cast<unsigned char>(bytes[at + 6]);
            width =
                static_cast<unsigned char>(bytes[at + 7]) * 256 + static_cast<unsigned char>(bytes[at + 8]);
            return true;
        }
        at += 2 + length;
    }
    return false;
}

// The level list's pictures in every thumbnail size, where the game looks for them on each screen.
TEST(ChapterThumbnails, EachSizeHoldsOneBaselineJpegPerLevelOfThatSideAndNoTwoAlike)
{
    const std::vector<ChapterLevel> levels = AllChapterLevels();
    ASSERT_GE(levels.size(), static_cast<size_t>(LocationInfoUtils::ChapterCount * MinLevelsPerChapter));
    const lang::String profile = DeviceParams::AssetProfile;
    const int levelSide = DeviceParams::LevelThumbProfile;
    const int solutionSide = DeviceParams::SolutionThumbProfile;
    const std::string application = std::string(Storage::GetApplicationPath().c_str()) + "/";
    for (const test::ThumbnailScreen& c : test::ThumbnailScreens)
    {
        selectAssetProfile(c.width, c.height);
        const std::string folder =
            std::string(LU4M_ASSET_TREE) + "/Data/LevelThumbnails_" + std::to_string(c.side) + "/";
        std::set<std::string> files;
        std::set<std::string> pictures;
        for (const ChapterLevel& entry : levels)
        {
            const std::string path = SerializationUtils::AllocPathFromLevelThumbs(entry.name.c_str()).c_str();
            ASSERT_EQ(path.rfind(application, 0), 0u) << path;
            const std::string name = entry.name + "_" + std::to_string(c.side) + ".jpg";
            ASSERT_EQ(path.substr(application.size()),
                      "LevelThumbnails_" + std::to_string(c.side) + "/" + name);
            files.insert(name);
            const std::string bytes = ReadFile(folder + name);
            int width = 0;
            int height = 0;
            bool baseline = false;
            ASSERT_TRUE(JpegFrame(bytes, width, height, baseline)) << folder << name;
            EXPECT_TRUE(baseline) << name;
            EXPECT_EQ(c.side, width) << name;
            EXPECT_EQ(c.side, height) << name;
            EXPECT_TRUE(pictures.insert(bytes).second)
                << name << " shows what another level's thumbnail shows";
        }
        std::set<std::string> found;
        for (const auto& file : std::filesystem::directory_iterator(folder))
        {
            found.insert(file.path().filename().string());
        }
        EXPECT_EQ(files, found) << folder;
    }
    DeviceParams::AssetProfile = profile;
    DeviceParams::LevelThumbProfile = levelSide;
    DeviceParams::SolutionThumbProfile = solutionSide;
}

// Each level played as the level runner plays it: as shipped, and with its solution.
class ChapterLevelRun : public test::LevelRunFixture, public testing::WithParamInterface<ChapterLevel>
{
};

TEST_P(ChapterLevelRun, SolutionMeetsTheGoalWithThreeStarsWithinTwentySeconds)
{
    const ChapterLevel& entry = GetParam();
    PutLevel(EncipheredPath(entry.chapter, entry.name),
             EncipheredPath(entry.chapter, entry.name + "_solution"));
    ASSERT_TRUE(Load());
    const LevelRunResult result = LevelRunUtils::Run(*state, queue, 20.0f);
    EXPECT_TRUE(result.goalMet);
    EXPECT_EQ(3, result.stars);
}

// Nothing placed, a level must not solve itself; only the first level, which teaches the play button,
// does, with all its stars, at once.
TEST_P(ChapterLevelRun, LevelAsShippedMeetsItsGoalOnlyWhenItTeachesPlay)
{
    const ChapterLevel& entry = GetParam();
    PutLevel(EncipheredPath(entry.chapter, entry.name), "");
    ASSERT_TRUE(Load());
    if (entry.chapter == 0 && entry.index == 0)
    {
        const LevelRunResult result = LevelRunUtils::Run(*state, queue, 5.0f);
        EXPECT_TRUE(result.goalMet);
        EXPECT_EQ(3, result.stars);
    }
    else
    {
        EXPECT_FALSE(LevelRunUtils::Run(*state, queue, 30.0f).goalMet);
    }
}

INSTANTIATE_TEST_SUITE_P(Chapters, ChapterLevelRun, testing::ValuesIn(AllChapterLevels()),
                         [](const testing::TestParamInfo<ChapterLevel>& info) { return info.param.name; });

} // namespace
} // namespace zq

#include "world/LevelLayoutUtils.h"

#include "Containers/DataDictionary.h"
#include "src/world/items/PhysicsTestWorld.h"
#include "src/world/progress/SavedDataFixture.h"
#include "support/TempDir.h"
#include "world/GamePhysicsUtils.h"
#include "world/GameState.h"
#include "world/levels/LocationInfo.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/SerializationUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zq
{
namespace
{

Handle MakeHandle(int type, int serial, int slot)
{
    return static_cast<Handle>(type) << 26 | static_cast<Handle>(serial) << 12 | static_cast<Handle>(slot);
}

std::vector<std::string> KeysOf(const Containers::DataDictionary& dictionary)
{
    std::vector<std::string> keys;
    for (int i = 0; i < dictionary.GetKeys().size(); ++i)
    {
        keys.push_back(dictionary.GetKeys()[i].c_str());
    }
    return keys;
}

// A level of two tied items and two toolbox slots, every field away from its default.
LevelLayout SampleLayout()
{
    LevelLayout layout;
    std::strcpy(layout.title, "Sample");
    std::strcpy(layout.description, "Two tied items");
    std::strcpy(layout.authorName, "Ann");
    std::strcpy(layout.serverPath, "levels/12");
    layout.backgroundIndex = 3;
    layout.toolboxSlotCount = 2;
    layout.toolboxSlots[0] = {ItemType::Balloon, 2};
    layout.toolboxSlots[1] = {ItemType::Rope, -1};
    layout.itemCount = 2;
    LevelLayoutItem& hook = layout.items[0];
    hook.type = ItemType::Hook;
    hook.handle = MakeHandle(ItemType::Hook, 3, 0);
    hook.center = {1.25f, 2.5f};
    hook.angle = 0.5f;
    hook.flags = LevelLayoutItem::FlagFixed;
    hook.attachmentCount = 1;
    hook.attachments[0] = {2, 1, 0};
    LevelLayoutItem& truck = layout.items[1];
    truck.type = ItemType::Truck;
    truck.handle = MakeHandle(ItemType::Truck, 1, 1);
    truck.center = {0.75f, 0.125f};
    truck.angle = -0.3f;
    truck.flags = LevelLayoutItem::FlagFlipped;
    truck.ropeEndPos = {0.2f, -0.4f};
    truck.itemData = static_cast<int32_t>(MakeHandle(ItemType::RadioController, 1, 2));
    truck.attachmentCount = 2;
    truck.attachments[0] = {2, 0, 0};
    truck.attachments[1] = {1, 0, 1};
    layout.goal.type = 7;
    layout.goal.itemCount = 1;
    layout.goal.items[0] = hook.handle;
    layout.goal.secondItems[0] = truck.handle;
    layout.goal.timeLimit = 9;
    layout.goal.height = 1.5f;
    layout.goal.width = 2.25f;
    layout.goal.angle = 90.0f;
    layout.goal.negated = 1;
    layout.rewardId = 6;
    layout.tested = 1;
    layout.sharedPublicly = 1;
    return layout;
}

void ExpectSameLayout(const LevelLayout& expected, const LevelLayout& actual)
{
    EXPECT_EQ(expected.version, actual.version);
    EXPECT_STREQ(expected.title, actual.title);
    EXPECT_STREQ(expected.description, actual.description);
    EXPECT_STREQ(expected.authorName, actual.authorName);
    EXPECT_STREQ(expected.serverPath, actual.serverPath);
    EXPECT_EQ(expected.backgroundIndex, actual.backgroundIndex);
    ASSERT_EQ(expected.toolboxSlotCount, actual.toolboxSlotCount);
    EXPECT_EQ(0, std::memcmp(expected.toolboxSlots, actual.toolboxSlots,
                             sizeof(LevelLayoutToolboxSlot) * expected.toolboxSlotCount));
    ASSERT_EQ(expected.itemCount, actual.itemCount);
    EXPECT_EQ(0, std::memcmp(expected.items, actual.items, sizeof(LevelLayoutItem) * expected.itemCount));
    EXPECT_EQ(0, std::memcmp(&expected.goal, &actual.goal, offsetof(Goal, negated) + 1));
    EXPECT_EQ(expected.rewardId, actual.rewardId);
    EXPECT_EQ(expected.tested, actual.tested);
    EXPECT_EQ(expected.sharedPublicly, actual.sharedPublicly);
}

class LevelFiles : public test::SavedDataFixture
{
protected:
    void SetUp() override
    {
        SavedDataFixture::SetUp();
        PhysicsTestWorld::InitializeTemplates();
        for (const char* folder : {"Sandbox", "Downloaded", "Featured"})
        {
            std::filesystem::create_directory(path(folder));
        }
    }

    void TearDown() override
    {
        GamePhysicsUtils::DestroyWorld(state->world);
        SavedDataFixture::TearDown();
    }

    // The plain source of a fixture level, enciphered with the tests' key into the data directory.
    void Install(const std::string& fixture, const std::string& target)
    {
        const std::string text = test::TempDir::read(std::string(LU4M_SOURCE_DIR) +
                                                     "/tests/src/world/levels/" + fixture + ".plist");
        ASSERT_FALSE(text.empty()) << fixture;
        write(target, encipher(text));
    }

    bool Load(const std::string& fixture, LevelLayout& layout)
    {
        Install(fixture, "Downloaded/" + fixture + ".plist");
        return LevelLayoutUtils::LoadPlist(("Downloaded/" + fixture + ".plist").c_str(), layout, 4, false);
    }

    std::unique_ptr<GameState> state = std::make_unique<GameState>();
};

TEST_F(LevelFiles, SavedLevelHasTheKeysInTheirOrderAndReadsBackTheSame)
{
    const LevelLayout layout = SampleLayout();
    ASSERT_TRUE(LevelLayoutUtils::SavePlist("Sandbox/sample.plist", layout));

    const std::unique_ptr<Containers::DataDictionary> file(SerializationUtils::LoadDictionary(
        "Sandbox/sample.plist", false, SerializationUtils::MaxLevelFileBytes));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ((std::vector<std::string>{"version", "title", "description", "authorName", "serverPath",
                                        "backgroundIndex", "toolboxSlotCount", "toolboxSlots_0",
                                        "toolboxSlots_1", "itemCount", "itemInfos_0", "itemInfos_1", "goal",
                                        "rewardId", "tested", "sharedPublicly"}),
              KeysOf(*file));
    EXPECT_EQ((std::vector<std::string>{"type", "amount"}),
              KeysOf(*file->GetValueDictionary("toolboxSlots_1")));
    const Containers::DataDictionary& truck = *file->GetValueDictionary("itemInfos_1");
    EXPECT_EQ((std::vector<std::string>{"type", "handle", "center_x", "center_y", "angle", "flags",
                                        "ropeEndPos_x", "ropeEndPos_y", "itemData", "attachmentCount",
                                        "attachments_0", "attachments_1"}),
              KeysOf(truck));
    EXPECT_EQ((std::vector<std::string>{"state", "objectIndex", "index"}),
              KeysOf(*truck.GetValueDictionary("attachments_1")));
    const Containers::DataDictionary& goal = *file->GetValueDictionary("goal");
    EXPECT_EQ((std::vector<std::string>{"type", "itemCount", "itemHandles", "itemHandles2", "timeLimit",
                                        "height", "width", "angle", "negated"}),
              KeysOf(goal));
    EXPECT_EQ(9, goal.GetValueArray("itemHandles2")->Size());

    LevelLayout read;
    ASSERT_TRUE(LevelLayoutUtils::LoadPlist("Sandbox/sample.plist", read, 11, false));
    ExpectSameLayout(layout, read);
    EXPECT_EQ(11, read.levelIndex);
}

TEST_F(LevelFiles, SaveThatCannotReachTheDiskIsReported)
{
    EXPECT_FALSE(LevelLayoutUtils::SavePlist("Missing/sample.plist", SampleLayout()));
    EXPECT_FALSE(exists("Missing"));
}

TEST_F(LevelFiles, FullLevelIsAcceptedAndTheSavedItemCountKeptToIt)
{
    LevelLayout layout;
    layout.itemCount = LevelLayout::MaxItems;
    for (int i = 0; i < layout.itemCount; ++i)
    {
        layout.items[i].type = ItemType::TennisBall;
        layout.items[i].handle = MakeHandle(ItemType::TennisBall, 1, i);
    }
    ASSERT_TRUE(LevelLayoutUtils::SavePlist("Sandbox/full.plist", layout));
    LevelLayout read;
    ASSERT_TRUE(LevelLayoutUtils::LoadPlist("Sandbox/full.plist", read, 0, false));
    EXPECT_EQ(LevelLayout::MaxItems, read.itemCount);
}

// A shared file of many megabytes would take the memory of the whole game while it is parsed.
TEST_F(LevelFiles, LevelFileBeyondItsSizeCapIsRefused)
{
    const std::string text =
        test::TempDir::read(std::string(LU4M_SOURCE_DIR) + "/tests/src/world/levels/Hook.plist");
    const size_t dict = text.find("<dict>");
    ASSERT_NE(dict, std::string::npos);
    const std::string wrapping = "<key>padding</key><string></string>";
    const int cap = SerializationUtils::MaxLevelFileBytes;
    for (const int fileBytes : {cap, cap + 16})
    {
        SCOPED_TRACE(fileBytes);
        // The cipher pads a text one byte short of whole blocks with that one byte.
        const size_t plainBytes = static_cast<size_t>(fileBytes - 1);
        std::string padded = text;
        padded.insert(dict + 6, "<key>padding</key><string>" +
                                    std::string(plainBytes - text.size() - wrapping.size(), 'a') +
                                    "</string>");
        write("Sandbox/padded.plist", encipher(padded));
        LevelLayout layout;
        EXPECT_EQ(LevelLayoutUtils::LoadPlist("Sandbox/padded.plist", layout, 0, false), fileBytes <= cap);
    }
}

TEST_F(LevelFiles, OlderFormatRetypesTheRemoteControls)
{
    LevelLayout layout;
    ASSERT_TRUE(Load("Version6", layout));
    EXPECT_EQ(6, layout.version);
    EXPECT_EQ(ItemType::RadioController, layout.items[0].type);
    EXPECT_EQ(MakeHandle(ItemType::RadioController, 2, 0), layout.items[0].handle);
    EXPECT_EQ(MakeHandle(ItemType::Helicopter, 1, 1), static_cast<Handle>(layout.items[0].itemData));
    EXPECT_EQ(MakeHandle(ItemType::RadioController, 2, 0), static_cast<Handle>(layout.items[1].itemData));
    // A helicopter without a controller keeps no controller.
    EXPECT_EQ(0, layout.items[2].itemData);
    EXPECT_EQ(4, layout.levelIndex);

    LevelLayout newer;
    EXPECT_FALSE(Load("Version8", newer));
}

TEST_F(LevelFiles, KeysAFileMayLackKeepTheirDefaults)
{
    LevelLayout layout;
    ASSERT_TRUE(Load("WithoutOptionalKeys", layout));
    EXPECT_EQ(LevelLayout::CurrentVersion, layout.version);
    EXPECT_EQ(0, layout.rewardId);
    EXPECT_EQ(0, layout.tested);
    EXPECT_EQ(0, layout.sharedPublicly);
    EXPECT_EQ(2, layout.itemCount);
}

TEST_F(LevelFiles, HostileLevelIsRefusedAndLeavesTheLevelBeingPlayed)
{
    Install("Hook", "Sandbox/Hook.plist");
    ASSERT_TRUE(LevelLayoutUtils::LoadLevel(state.get(), "Sandbox/Hook", 0, false));
    const char* const hostile[] = {"ItemCount127",      "NegativeItemCount",          "ToolboxSlots65",
                                   "GoalTwelveHandles", "DuplicateHandles",           "ItemType43",
                                   "ThreeAttachments",  "AttachmentPartnerOutOfRange"};
    for (const char* fixture : hostile)
    {
        SCOPED_TRACE(fixture);
        LevelLayout layout;
        EXPECT_FALSE(Load(fixture, layout));
        EXPECT_FALSE(LevelLayoutUtils::LoadLevel(state.get(), (std::string("Downloaded/") + fixture).c_str(),
                                                 1, false));
        EXPECT_STREQ("Hanging rope", state->levelInfo.title);
        EXPECT_EQ(0, state->levelInfo.levelIndex);
        EXPECT_EQ(2, state->world.physicsObjects.count);
    }
}

TEST_F(LevelFiles, OverlongTextsAndHandleListsAreCutToTheirFields)
{
    LevelLayout layout;
    ASSERT_TRUE(Load("LongTexts", layout));
    // Two-byte characters: 31 of them fit the 63 bytes, and the cut never splits one.
    std::string title;
    for (int i = 0; i < 31; ++i)
    {
        title += "\xC3\xA9";
    }
    EXPECT_EQ(title, layout.title);
    EXPECT_EQ(255u, std::strlen(layout.description));
    EXPECT_EQ(62u, std::strlen(layout.authorName));
    EXPECT_EQ(127u, std::strlen(layout.serverPath));

    LevelLayout lists;
    ASSERT_TRUE(Load("GoalLongLists", lists));
    EXPECT_EQ(1, lists.goal.itemCount);
    EXPECT_EQ(MakeHandle(ItemType::Rope, 1, 1), lists.goal.items[0]);
    for (int k = 1; k < Goal::MaxItems; ++k)
    {
        EXPECT_EQ(MakeHandle(ItemType::Hook, 1, 0), lists.goal.items[k]) << k;
    }
}

TEST_F(LevelFiles, PathLikeNamesNeverBecomePaths)
{
    LevelLayout layout;
    ASSERT_TRUE(Load("PathLikeTexts", layout));
    EXPECT_STREQ("../../State/Profile0/GameProgress.bin", layout.title);

    Install("PathLikeLocation", "Downloaded/0_Location.plist");
    Install("Hook", "Sandbox/Hook.plist");
    LocationInfo location;
    LocationInfoUtils::LoadFromDocs(location, "Downloaded");
    ASSERT_EQ(1, location.levelCount);
    EXPECT_STREQ("Hook", location.levels[0]);
    std::strcpy(location.levels[0], "../Sandbox/Hook");
    EXPECT_FALSE(LevelLayoutUtils::LoadLevel(state.get(), LocationInfoUtils::CreateLevelPathName(location, 0),
                                             0, false));
    EXPECT_EQ(0, state->world.physicsObjects.count);
}

TEST_F(LevelFiles, SolutionStartsTheLevelUnderTheLevelsOwnLook)
{
    Install("Hook", "Sandbox/Hook.plist");
    Install("HookSolution", "Sandbox/Hook_solution.plist");
    ASSERT_TRUE(LevelLayoutUtils::LoadLevel(state.get(), "Sandbox/Hook", 2, false));
    EXPECT_EQ(3, state->world.physicsObjects.count);
    EXPECT_STREQ("Hanging rope", state->levelInfo.title);
    EXPECT_STREQ("Tester", state->levelInfo.authorName);
    EXPECT_EQ(1, state->levelInfo.backgroundIndex);
    EXPECT_EQ(2, state->levelInfo.levelIndex);
    EXPECT_NE(nullptr, state->world.physicsWorld);

    // A solution that cannot be read is no error: the level starts as it was made.
    write("Sandbox/Hook_solution.plist", "not enciphered");
    ASSERT_TRUE(LevelLayoutUtils::LoadLevel(state.get(), "Sandbox/Hook", 2, false));
    EXPECT_EQ(2, state->world.physicsObjects.count);
}

TEST_F(LevelFiles, LocationFoldersGiveTheLevelPaths)
{
    const struct
    {
        const char* folder;
        const char* path;
        bool inDataDirectory;
    } cases[] = {
        {"00_Classroom", "Data/Levels/00_Classroom/Hook", false},
        {"01_Backyard", "Data/Levels/01_Backyard/Hook", false},
        {"02_Room", "Data/Levels/02_Room/Hook", false},
        {"03_Treehouse", "Data/Levels/03_Treehouse/Hook", false},
        {"Sandbox", "Sandbox/Hook", true},
        {"Downloaded", "Downloaded/Hook", true},
        {"Featured", "Featured/Hook", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.folder);
        LocationInfo location;
        std::strcpy(location.folder, c.folder);
        ASSERT_TRUE(LocationInfoUtils::AddLevel(location, "Hook"));
        const lang::String pathName = LocationInfoUtils::CreateLevelPathName(location, 0);
        EXPECT_STREQ(c.path, pathName.c_str());
        if (c.inDataDirectory)
        {
            Install("Hook", std::string(c.folder) + "/Hook.plist");
            EXPECT_TRUE(LevelLayoutUtils::LoadLevel(state.get(), pathName, 0, false));
            EXPECT_EQ(2, state->world.physicsObjects.count);
        }
    }
}

} // namespace
} // namespace zq

/*
 * The report turns play into lines of JSON, and these tests fix that text character by character.
 * One part feeds delegate calls to a report and collects its lines; another dumps a live level's
 * items, toolbox and tutorial; the last describes an upload. Positions are computed with the
 * game's own conversions and then compared with the dump, so the expected text follows the layout
 * instead of repeating pixel numbers.
 */
#include "src/play/LevelPlay.h"

#include "engine/core/io/AppDataFixture.h"

#include "Containers/DataDictionary.h"
#include "play/LevelPlayReport.h"
#include "play/input/ScreenToWorld.h"
#include "play/toolbox/ToolboxUtils.h"
#include "world/LevelLayoutUtils.h"
#include "world/levels/LevelLayout.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zq
{
namespace
{

TEST(LevelPlayReport, WritesEachOverlayOnceUntilItChangesOrIsReset)
{
    std::vector<std::string> lines;
    // The callback holds a reference to the vector, which is therefore declared first and outlives
    // the report.
    LevelPlayReport report([&lines](const std::string& line) { lines.push_back(line); });
    report.SetFrame(3);
    report.ShowOverlay(GameOverlayType::Reset);
    report.ShowOverlay(GameOverlayType::DisplayGoals);
    // This repeat of the overlay just written adds no line, which is why ten calls after
    // construction, two of them frame changes, give seven lines.
    report.ShowOverlay(GameOverlayType::DisplayGoals);
    // The frame number stays in force until it is set again, so each later line carries 4.
    report.SetFrame(4);
    report.ShowOverlay(GameOverlayType::SetUpControls);
    report.GameStateChanged(GameScreenState::SetUp);
    report.ShowOverlay(GameOverlayType::Reset);
    // The same overlay was written before the reset, and the reset makes it new again.
    report.ShowOverlay(GameOverlayType::SetUpControls);
    report.LevelCompletionStarted();
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "{\"frame\":3,\"call\":\"ShowOverlay\",\"overlay\":-1}",
                         "{\"frame\":3,\"call\":\"ShowOverlay\",\"overlay\":1}",
                         "{\"frame\":4,\"call\":\"ShowOverlay\",\"overlay\":10}",
                         "{\"frame\":4,\"call\":\"GameStateChanged\",\"state\":2}",
                         "{\"frame\":4,\"call\":\"ShowOverlay\",\"overlay\":-1}",
                         "{\"frame\":4,\"call\":\"ShowOverlay\",\"overlay\":10}",
                         "{\"frame\":4,\"call\":\"LevelCompletionStarted\"}",
                     }));
}

class LevelPlayDump : public test::AppDataFixture
{
protected:
    LevelPlay play;
};

TEST_F(LevelPlayDump, DumpsTheScreenItemsAndToolboxAtTheirScriptPoints)
{
    play.NewLevel();
    const PhysicsObject& box = play.Add(ItemType::MediumBox, Vec2{1.0f, 0.5f});
    const Handle handle = box.handle;
    // The slot should appear in the dump as type 2 with a count of 2; its size of 5 is not among
    // the toolbox fields checked.
    play.state->world.toolbox.slots[0] = ToolboxSlot(ItemType::TennisBall, 5.0f, 2);
    play.state->world.toolbox.slotCount = 1;
    play.Start(GameMode::SharedLevel);
    const std::string dump = LevelPlayReport::Dump(9, *play.controller, *play.state);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The first item has type 31 because the room's bound was placed before the box.
    EXPECT_EQ(
        dump.rfind("{\"frame\":9,\"mode\":2,\"state\":2,\"touchMode\":0,\"undo\":{\"position\":0,\"last\":0},"
                   "\"goal\":{\"complete\":false,\"stars\":0},\"items\":[{\"type\":31,",
                   0),
        0u)
        << dump;
    // The conversion measures y from the bottom of the screen and the dump from the top, so the
    // expected value is 768 minus y.
    const Vec2 pixel = worldToScreen(play.state->world, Vec2{1.0f, 0.5f});
    char item[160];
    // Nine significant digits are enough to tell any two floats apart, while whole and simple
    // values stay short, such as 1 and 0.5.
    std::snprintf(
        item, sizeof item,
        "{\"type\":10,\"handle\":%d,\"x\":1,\"y\":0.5,\"angle\":0,\"fixed\":true,\"px\":%.9g,\"py\":%.9g}",
        static_cast<int>(handle), static_cast<double>(pixel.x), static_cast<double>(768.0f - pixel.y));
    EXPECT_NE(dump.find(item), std::string::npos) << dump;
    const Toolbox& toolbox = play.controller->getCurrentToolbox();
    const Vec2 slot = ToolboxUtils::GetCenterForSlot(toolbox, 0);
    char tray[120];
    // The horizontal place is the slot's centre shifted by the toolbox's position, but the
    // vertical one comes from the toolbox's position alone.
    std::snprintf(tray, sizeof tray, "\"toolbox\":[{\"type\":2,\"count\":2,\"px\":%.9g,\"py\":%.9g}],",
                  static_cast<double>(slot.x + toolbox.positionX),
                  static_cast<double>(768.0f - toolbox.positionY));
    EXPECT_NE(dump.find(tray), std::string::npos) << dump;
}

TEST_F(LevelPlayDump, TheTutorialShowsItsStepTheHandAndOnlyTheActiveHandSlots)
{
    play.NewLevel();
    play.Start(GameMode::SharedLevel);
    // The values are set after the start and no frame runs before the dump, so the game cannot
    // change them. All the fractions are exact in binary and print without rounding.
    TutorialState& tutorial = play.state->tutorialState;
    tutorial.active = true;
    tutorial.stepIndex = 4;
    tutorial.hand = Hand(Vec2{1.25f, 0.5f}, 0.75f, 0.0f, Hand::ImageTap);
    // Slot 3 is used, and the list still has a single entry: inactive slots are left out and no
    // index is written.
    HandSlot& slot = play.state->visualState.handSlots[3];
    slot.active = true;
    slot.kind = HandSlot::KindShelf;
    slot.position = Vec2{0.5f, 0.25f};
    slot.angle = -0.5f;
    slot.alpha = 0.5f;
    const std::string dump = LevelPlayReport::Dump(0, *play.controller, *play.state);
    const std::string tail = "\"tutorial\":{\"active\":true,\"step\":4,\"hand\":{\"x\":1.25,\"y\":0.5,"
                             "\"alpha\":0.75,\"image\":1},\"slots\":[{\"kind\":2,\"x\":0.5,\"y\":0.25,"
                             "\"angle\":-0.5,\"alpha\":0.5}]}}";
    // Stopping here keeps the subtraction below from wrapping round when the dump is shorter than
    // the expected tail.
    ASSERT_GE(dump.size(), tail.size());
    EXPECT_EQ(dump.substr(dump.size() - tail.size()), tail) << dump;
}

TEST(LevelPlayReport, AnUploadIsItsNamesAddressAndItemsWithTheBillboardsCounted)
{
    std::unique_ptr<LevelLayout> layout = std::make_unique<LevelLayout>();
    layout->itemCount = 3;
    layout->items[0].type = ItemType::Book;
    layout->items[1].type = ItemType::Billboard;
    layout->items[2].type = ItemType::Shelf;
    // The caller owns the dictionary that is returned. Its text form is what the upload carries,
    // so the item counts must be recovered from that text.
    const std::unique_ptr<Containers::DataDictionary> level(LevelLayoutUtils::GetDictionary(*layout));
    UploadLevelInfo upload;
    level->ToString(upload.levelText);
    upload.title = "A \"new\" level";
    upload.author = "Ada";
    upload.isPublic = true;
    upload.url = "http://127.0.0.1:1/android/u1";
    // The billboard is counted twice over, once among the three items and once by itself, and the
    // quotes in the title must come out escaped.
    EXPECT_EQ(LevelPlayReport::UploadEvent("LevelUploadCompleted", upload),
              "{\"event\":\"LevelUploadCompleted\",\"title\":\"A \\\"new\\\" level\",\"author\":\"Ada\","
              "\"public\":true,\"url\":\"http://127.0.0.1:1/android/u1\",\"items\":3,\"billboards\":1}");
}

} // namespace
} // namespace zq

/*
 * Each test plays a one-level chapter to its end and then looks at what completion left behind:
 * the analytics events in the host's log, the controller's verdict on improvement, the level's
 * status and the progress files. Starting a level already writes the location file, so the tests
 * delete it and clear the log between the start and the simulation. What is found afterwards then
 * comes from the completion alone.
 */
#include "src/play/LevelPlay.h"

#include "io/AppDataInputStream.h"
#include "io/AppDataOutputStream.h"
#include "support/ActivityFixture.h"
#include "support/HostLog.h"
#include "world/levels/LocationState.h"
#include "world/progress/LocationStateUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace zq
{
namespace
{

const char* const LocationFile = "State/Profile0/Classroom.plist";
const char* const ProgressFile = "State/Profile0/GameProgress.bin";

// A chapter level completed through the controller inside a host call, so that the analytics events
// reach the host's log, with the progress files in the host's data folder.
class LevelCompletion : public test::ActivityFixture
{
protected:
    void SetUp() override
    {
        ActivityFixture::SetUp();
        // The roots must point at the temporary folder before the fixture is loaded, because the
        // level is read through them.
        io::AppDataInputStream::setRootPath(data.path().c_str());
        io::AppDataOutputStream::setRootPath(data.path().c_str());
        // The profile's state folder, as the game creates it at start-up.
        std::filesystem::create_directories(data.path() + "/State/Profile0");
        ASSERT_TRUE(play.LoadFixture(data.path(), "goal_touch_anything", true));
        // The level is the first of the first chapter.
        LocationInfo& location = play.state->location;
        location.index = 0;
        std::strcpy(location.name, "Classroom");
        std::strcpy(location.folder, "00_Classroom");
        std::strcpy(location.levels[0], "level");
        location.levelCount = 1;
        play.state->locationState.currentLevel = 0;
        // This status is below Completed, so finishing the level counts as the first completion
        // unless a test raises it.
        play.state->locationState.levels[0].status = LocationState::Playable;
        play.state->levelInfo.levelIndex = 0;
    }

    void TearDown() override
    {
        // The roots are static and would otherwise carry over into tests that run later in the
        // same process.
        io::AppDataInputStream::setRootPath("");
        io::AppDataOutputStream::setRootPath("");
        ActivityFixture::TearDown();
    }

    bool Exists(const std::string& name) const { return std::filesystem::exists(data.path() + "/" + name); }
    void Remove(const std::string& name) const { std::filesystem::remove(data.path() + "/" + name); }

    // The completion events logged, each as its name and whether it was the first completion.
    static std::vector<std::string> CompletionEvents()
    {
        const std::string prefix = "FlurryAgent.onEvent ";
        std::vector<std::string> events;
        for (const std::string& line : test::hostLog(prefix + "Complete"))
        {
            // The name runs from the end of the prefix to the brace that opens the parameters, so
            // "FlurryAgent.onEvent Complete Chapter Level {FirstTimeCompleted=yes}" becomes
            // "Complete Chapter Level yes" once the suffix is added. An event without that
            // parameter gets no suffix.
            const std::string name = line.substr(prefix.size(), line.find(" {") - prefix.size());
            const bool yes = line.find("FirstTimeCompleted=yes") != std::string::npos;
            const bool no = line.find("FirstTimeCompleted=no") != std::string::npos;
            events.push_back(name + (yes ? " yes" : no ? " no" : ""));
        }
        return events;
    }

    void PlayToTheEnd()
    {
        play.Simulate();
        // At 1/60 s a frame, 1200 frames give the solution 20 seconds to reach the goal.
        ASSERT_TRUE(play.RunUntil(GameScreenState::Completed, 1200)) << "the solution meets the goal";
    }

    LevelPlay play;
};

TEST_F(LevelCompletion, AFirstCompletionCountsOnceAndWritesTheProgress)
{
    play.Start(GameMode::Chapter);
    ASSERT_TRUE(Exists(LocationFile)) << "starting a level marks it played";
    Remove(LocationFile);
    test::clearHostLog();
    PlayToTheEnd();
    // The unique event comes first and has no first-time flag, hence no suffix.
    EXPECT_EQ(CompletionEvents(),
              (std::vector<std::string>{"Complete Chapter Level (Unique)", "Complete Chapter Level yes"}));
    const std::vector<std::string> unique =
        test::hostLog("FlurryAgent.onEvent Complete Chapter Level (Unique)");
    ASSERT_EQ(unique.size(), 1u);
    EXPECT_NE(unique[0].find("Activations=1, LevelID=0000level, PlayDuration="), std::string::npos)
        << unique[0];
    // The closing brace pins the star count as the last parameter.
    EXPECT_NE(unique[0].find("Stars=0}"), std::string::npos) << unique[0];
    EXPECT_TRUE(play.controller->wasLevelImproved());
    EXPECT_GE(play.state->locationState.levels[0].status, LocationState::Completed);
    EXPECT_TRUE(Exists(LocationFile));
    EXPECT_TRUE(Exists(ProgressFile));
}

TEST_F(LevelCompletion, AWorseReplayKeepsTheProgressRecordButWritesTheLocation)
{
    // Stars are stored as an offset from Completed, so this stands for two stars, more than the
    // solution's run earns. It is set before the start so that the whole run sees the level as
    // already completed.
    play.state->locationState.levels[0].status = LocationState::Completed + 2;
    play.Start(GameMode::Chapter);
    Remove(LocationFile);
    test::clearHostLog();
    PlayToTheEnd();
    EXPECT_EQ(CompletionEvents(), (std::vector<std::string>{"Complete Chapter Level no"}));
    EXPECT_FALSE(play.controller->wasLevelImproved());
    EXPECT_EQ(LocationStateUtils::GetLevelStarCount(play.state->locationState, 0), 2)
        << "the better result stays";
    EXPECT_FALSE(Exists(ProgressFile)) << "no stars earned, so the progress file is left alone";
    EXPECT_TRUE(Exists(LocationFile)) << "the location's progress is written every time";
}

} // namespace
} // namespace zq

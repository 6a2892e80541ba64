// The reader of a location's progress file in a profile's state folder: the first input byte gives the
// location's level count, the rest is the file's property-list text, stored enciphered under the
// location's title. Every level ends up locked, playable or completed with its stars, no level past the
// list is completed, the counts the screens show stay within the list, and saving the state writes a
// file that loads back as the same state.

#include "support/DataDirectory.h"
#include "support/FuzzInput.h"
#include "support/FuzzTarget.h"
#include "support/require.h"
#include "world/levels/GoalState.h"
#include "world/levels/LocationInfo.h"
#include "world/levels/LocationState.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/LocationStateUtils.h"

#include <cstring>
#include <memory>
#include <string>

namespace
{

const char* const Title = "Classroom";

std::unique_ptr<zq::LocationInfo> Location(int levelCount)
{
    std::unique_ptr<zq::LocationInfo> info = std::make_unique<zq::LocationInfo>();
    std::strcpy(info->folder, "00_Classroom");
    std::strcpy(info->name, Title);
    for (int i = 0; i < levelCount; ++i)
    {
        zq::LocationInfoUtils::AddLevel(*info, ("level" + std::to_string(i)).c_str());
    }
    return info;
}

bool SameState(const zq::LocationState& a, const zq::LocationState& b)
{
    if (a.visited != b.visited || a.finished != b.finished)
    {
        return false;
    }
    for (int i = 0; i < zq::LocationInfo::MaxLevels; ++i)
    {
        if (a.levels[i].status != b.levels[i].status || a.levels[i].played != b.levels[i].played)
        {
            return false;
        }
    }
    return true;
}

void Check(const zq::LocationState& state, const zq::LocationInfo& info)
{
    for (int i = 0; i < zq::LocationInfo::MaxLevels; ++i)
    {
        const int status = state.levels[i].status;
        fuzz::require(status >= zq::LocationState::NoLevel && status <= zq::LocationState::CompletedAllStars,
                      "a level's status is one that exists");
        fuzz::require(i >= info.levelCount ? status < zq::LocationState::Completed
                                           : status >= zq::LocationState::Locked,
                      "listed levels have a status and levels past the list are not completed");
    }
    fuzz::require(zq::LocationStateUtils::GetCompletedLevelsCount(info, state) <= info.levelCount,
                  "no more levels completed than listed");
    fuzz::require(zq::LocationStateUtils::GetStarCount(info, state) <= 3 * info.levelCount,
                  "no more stars than three per level");
    zq::LocationStateUtils::CanPlayNextLevel(info, state);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FuzzInput input(data, size);
    const std::unique_ptr<zq::LocationInfo> info = Location(input.takeInt(0, zq::LocationInfo::MaxLevels));
    const fuzz::DataDirectory& directory = fuzz::DataDirectory::instance();
    directory.putEnciphered(std::string("State/Profile0/") + Title + ".plist", input.takeRest());
    const std::unique_ptr<zq::LocationState> state = std::make_unique<zq::LocationState>();
    zq::LocationStateUtils::Load(*state, *info, 0);
    Check(*state, *info);

    fuzz::require(zq::LocationStateUtils::Save(*state, *info, 0), "a loaded state saves");
    const std::unique_ptr<zq::LocationState> again = std::make_unique<zq::LocationState>();
    zq::LocationStateUtils::Load(*again, *info, 0);
    fuzz::require(SameState(*state, *again), "a saved state loads back as the same state");

    // Completing a level keeps the rules' bounds.
    zq::GoalState goal;
    goal.starsCollected = 3;
    zq::LocationStateUtils::MarkLevelAsDone(*state, goal, info->levelCount - 1, *info);
    Check(*state, *info);
    return 0;
}

/*
 * Merges two progress records level by level and writes both back. Levels are paired by looking up
 * each downloaded level in the featured list, so the two lists may hold them in different orders.
 * The data file lock is taken first and held until both saves are done.
 */
#include "screens/levels/SyncFeaturedAndWoCLocationStates.h"

#include "lang/ScopedLock.h"
#include "play/GameServices.h"
#include "world/GameState.h"
#include "world/levels/LocationInfo.h"
#include "world/levels/LocationState.h"
#include "world/progress/DataFileLock.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/LocationStateUtils.h"

#include <algorithm>

namespace UI
{

void SyncFeaturedAndWoCLocationStates(zq::LocationState& featuredState, const zq::LocationInfo& featured,
                                      zq::LocationState& downloadedState, const zq::LocationInfo& downloaded)
{
    const lang::ScopedLock held(zq::DataFileLock::Get());
    for (int k = 0; k < zq::LocationInfoUtils::GetLevelCount(downloaded); ++k)
    {
        const int j = zq::LocationInfoUtils::GetLevelIndex(featured, downloaded.levels[k]);
        // A level that is only downloaded keeps its own progress.
        if (j < 0)
        {
            continue;
        }
        zq::LocationState::Level& mine = downloadedState.levels[k];
        zq::LocationState::Level& theirs = featuredState.levels[j];
        // With a status of 1 here and 3 there, both records end up with 3.
        const int status = std::max(mine.status, theirs.status);
        const bool played = mine.played || theirs.played;
        mine.status = theirs.status = status;
        mine.played = theirs.played = played;
    }
    const GameServices* const app = GameServices::Find();
    const zq::GameState* const game = app != nullptr ? app->getGameState() : nullptr;
    // Without game services or a game state the progress is saved for profile 0.
    const int profile = game != nullptr ? game->settings.activeProfile : 0;
    zq::LocationStateUtils::Save(downloadedState, downloaded, profile);
    zq::LocationStateUtils::Save(featuredState, featured, profile);
}

} // namespace UI

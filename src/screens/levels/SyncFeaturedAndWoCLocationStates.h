#pragma once

namespace zq
{
struct LocationInfo;
struct LocationState;
} // namespace zq

namespace UI
{

// Keeps the progress of a level that is both featured and downloaded the same in both lists: each such
// level gets the better status (more stars) of the two and is played when either was. Both progress
// files are then saved for the active profile, the downloaded one first, whether or not anything changed.
void SyncFeaturedAndWoCLocationStates(zq::LocationState& featuredState, const zq::LocationInfo& featured,
                                      zq::LocationState& downloadedState, const zq::LocationInfo& downloaded);

} // namespace UI

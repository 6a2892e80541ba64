#pragma once

namespace zq
{

struct GoalState;
struct LocationInfo;
struct LocationState;

// The rules that complete levels and open the next ones, the counts the chapter and level screens show,
// and the location's progress file in the profile's state folder.
class LocationStateUtils
{
public:
    // Keeps the better result and opens the next row of four once three of the level's row are done.
    static void MarkLevelAsDone(LocationState& state, const GoalState& goal, int level,
                                const LocationInfo& info);
    static int GetCompletedLevelsCount(const LocationInfo& info, const LocationState& state);
    static int GetStarCount(const LocationInfo& info, const LocationState& state);
    // 0 to 3.
    static int GetLevelStarCount(const LocationState& state, int level);
    static bool IsLevelPlayed(const LocationState& state, int level);
    static void SetLevelPlayed(LocationState& state, int level);
    // The goal's stars beat the level's stored result.
    static bool WasLevelImproved(const LocationState& state, const GoalState& goal, int level);
    static bool CanPlayNextLevel(const LocationInfo& info, const LocationState& state);

    // True once the file is in place; on failure the previous file stays.
    static bool Save(const LocationState& state, const LocationInfo& info, int profile);
    // A missing or unreadable file gives the first row open and the rest locked.
    static void Load(LocationState& state, const LocationInfo& info, int profile);
};

} // namespace zq

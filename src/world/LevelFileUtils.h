#pragma once

#include "world/GameState.h"

#include <string>

namespace zq
{

// Level files named by a path, loaded as the game loads a level of its own folder, for the tools that
// play a level.
class LevelFileUtils
{
public:
    // Loads the level file, with the solution's pieces when a solution file is named (empty for none),
    // into the game state: the files are staged under the names the level loader looks for in a
    // temporary folder, which is the app-data root only while they load. False, with the reason in
    // error, when a file cannot be read, is larger than a level may be, or is not a level (or solution)
    // the game loads.
    static bool LoadLevelFiles(GameState& state, const std::string& level, const std::string& solution,
                               std::string& error);
};

} // namespace zq

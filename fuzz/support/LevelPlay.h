#pragma once

#include <string>

namespace fuzz
{

// The level screen's path for the world targets: the level staged as "level.plist" in the data directory,
// with "level_solution.plist" when there is one, is loaded into a new game state and, once the reader has
// accepted it, played for one frame in set-up and one in simulation. No pose in the world may then be
// non-finite.
class LevelPlay
{
public:
    static const char* const LevelFile;
    static const char* const SolutionFile;

    // The item templates of the world sprite page, built once.
    static void prepare();
    static void loadAndPlayOneFrame();
};

} // namespace fuzz

// The solution reader: a friend's or a stored solution of a level. The input is the solution's
// property-list text, stored enciphered beside a fixture level and loaded with it, as the game starts a
// level that has a solution, and played for one frame when the reader accepts it.

#include "support/DataDirectory.h"
#include "support/FuzzTarget.h"
#include "support/LevelPlay.h"

#include <string>

namespace
{

// A level with a solution plays the solution's items, so one level serves every input.
void StageLevel(const fuzz::DataDirectory& directory)
{
    static bool staged = false;
    if (!staged)
    {
        directory.putEnciphered(
            fuzz::LevelPlay::LevelFile,
            fuzz::DataDirectory::sourceFile("tests/src/world/fixtures/rope_balloon_lift.xml"));
        staged = true;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::LevelPlay::prepare();
    const fuzz::DataDirectory& directory = fuzz::DataDirectory::instance();
    StageLevel(directory);
    directory.putEnciphered(fuzz::LevelPlay::SolutionFile,
                            std::string(reinterpret_cast<const char*>(data), size));
    fuzz::LevelPlay::loadAndPlayOneFrame();
    return 0;
}

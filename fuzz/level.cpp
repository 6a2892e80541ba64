// The level reader as the game meets a downloaded or shared level: the input is the level's property-list
// text, stored enciphered as the game stores it, loaded into a new game state and, when the reader accepts
// it, played for one frame. No pose in the world of an accepted level may be non-finite.

#include "support/DataDirectory.h"
#include "support/FuzzTarget.h"
#include "support/LevelPlay.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::LevelPlay::prepare();
    const fuzz::DataDirectory& directory = fuzz::DataDirectory::instance();
    directory.putEnciphered(fuzz::LevelPlay::LevelFile,
                            std::string(reinterpret_cast<const char*>(data), size));
    directory.remove(fuzz::LevelPlay::SolutionFile);
    fuzz::LevelPlay::loadAndPlayOneFrame();
    return 0;
}

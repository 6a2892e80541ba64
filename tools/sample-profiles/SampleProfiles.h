#pragma once

#include <string>

namespace tools
{

// Players' saved data written into a data folder before a run of the game, as the game itself saves it,
// for the tools and tests that start the game at a given point. Each throws std::runtime_error, naming
// the file, when a file cannot be read or written.
class SampleProfiles
{
public:
    // The first chapter's progress: its opening comic seen and every level but the first completed with
    // every star, so that winning the first level completes the chapter. The level list comes from the
    // asset tree, whose keys file gives the file key.
    static void WriteFirstChapterNearlyDone(const std::string& assets, const std::string& dataDir);

    // An own level "name", listed alone among the own levels: the first chapter's level of that name from
    // a folder of enciphered chapter levels, under the title, tested or not.
    static void WriteOwnLevel(const std::string& chapterLevels, const std::string& dataDir,
                              const std::string& name, const std::string& chapterLevel, const std::string& title,
                              bool tested);
};

} // namespace tools

#pragma once

#include "Containers/DataDictionary.h"
#include "support/Picture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace e2e
{

using Lines = std::vector<std::string>;

// Script lines of a tap: a finger down at the frame and up three frames later.
std::string tapAt(int frame, int x, int y);
// The script line that holds the lines after it until the main menu has come up, however long start-up
// took; their frames count from the frame after (frame 242 of a run at 16.667 ms a frame).
std::string afterMainMenu();
// The script line that holds the lines after it until the data folder holds the file; their frames count
// from the first frame that starts with it there.
std::string afterDataFile(const std::string& name);

// The asset tree's keys into the key store, for the game's files the tests read and write.
bool loadAssetKeys();
// A property-list file of a folder, deciphered with the asset tree's keys.
bool loadPlist(const std::string& folder, const std::string& name, Containers::DataDictionary& into);

// The real host: a JVM running the host classes on the built library and asset tree, headless, on the data
// folder "data" of a temporary folder, with its log of the calls into Java and the sound it plays recorded
// to files.
class HostFixture : public ::testing::Test
{
protected:
    // The host's exit status; its output and log are kept.
    int runHost(const std::string& arguments, const std::string& assets = LU4M_ASSET_TREE);
    // Runs a script for the frames at a fixed 16.667 ms each, paced at 60 a second, so that what runs beside
    // the frames (transfers and their reports) keeps up with the game's clock as on a device.
    int runPacedScript(const std::string& script, int frames);

    // The script line of a screenshot of the frame into the temporary folder, and the picture it took.
    std::string shot(int frame, const std::string& name) const;
    test::Picture picture(const std::string& name) const;

    // The first line of the log from `from` on that starts with the prefix; -1 for none.
    int find(const std::string& prefix, int from = 0) const;
    // A property-list file of the data folder, deciphered with the asset tree's keys.
    bool loadDataFile(const std::string& name, Containers::DataDictionary& into) const;
    // The path of a file of the data folder.
    std::string dataFile(const std::string& name) const { return temp.file("data/" + name); }

    test::TempDir temp;
    // A servers file that LU4M_SERVERS names to the game; none when empty.
    std::string servers;
    // A command the host runs under (a measuring one), with its arguments; none when empty.
    std::string launcher;
    std::string output;
    Lines log;
};

} // namespace e2e

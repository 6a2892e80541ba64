/*
 * Builds all the game's sounds from a folder of small recipes and checks the resulting tree, the
 * errors for a wrong folder and the reuse of encoded clips from a cache. The first fixture writes
 * a valid recipe for each sound; the second adds a wrapper script around lame that counts its
 * runs. Tests change a recipe, a cache entry or the reported version between builds, then read the
 * count and the tree to see what was made again.
 */
#include "asset-build/sounds/SoundBuild.h"

#include "../BuildErrorMessage.h"
#include "support/TempDir.h"
#include "world/records/AudioId.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sys/stat.h>

namespace
{

using assetbuild::AssetTree;
using assetbuild::BuildCache;
using assetbuild::Mp3Encoder;
using assetbuild::SoundBuild;
using assetbuildtest::buildErrorOf;

const char* const BLIP = "effect\nlayer\n  pitch 880\n  length 0.05\n";
// Four beats at two a second, played ten times, last 20 seconds, the shortest music a recipe may
// give.
const char* const TUNE = "music\ntempo 120\nrepeat 10\nvoice\n  notes C4:2 E4:2\n";

// A recipe folder with a recipe for every sound of the game.
class Recipes : public testing::Test
{
protected:
    Recipes()
    {
        // This relies on the order of the ids: the music tracks come first, up to Music, and the
        // effects follow.
        for (int id = zq::AudioId::Theme; id < zq::AudioId::Count; ++id)
        {
            const std::string file = zq::AudioFilenames[id];
            // Dropping four characters takes off the ".mp3", so that put can add the recipe's own
            // extension.
            put(file.substr(0, file.size() - 4), id <= zq::AudioId::Music ? TUNE : BLIP);
        }
    }

    void put(const std::string& name, const std::string& recipe) { temp.write(name + ".sound", recipe); }
    // Builds a fresh tree, keeping the clips in the cache folder when it is given.
    std::string build(const std::string& lame = LU4M_LAME, const std::string& cache = "")
    {
        // A fresh tree keeps the files of an earlier build from hiding one that this build fails
        // to make. The result is the error's text, or "no error".
        tree = AssetTree();
        return buildErrorOf([&]
                            { SoundBuild::build(temp.path(), Mp3Encoder(lame), BuildCache(cache), tree); });
    }

    test::TempDir temp;
    AssetTree tree;
};

// The recipes with a stand-in for lame that counts the clips it encodes, with lame doing the work, and
// reports the version it is told to.
class CachedRecipes : public Recipes
{
protected:
    CachedRecipes()
    {
        // $0 is the script's own path, so its version and count files lie beside it. Each encoding
        // appends one newline to the count before the real lame takes over with the same
        // arguments; asking for the version is not counted.
        lame =
            scratch.write("lame", std::string("#!/bin/sh\n"
                                              "if [ \"$1\" = --version ]; then cat \"$0.version\"; exit; fi\n"
                                              "echo >> \"$0.count\"\n"
                                              "exec ") +
                                      LU4M_LAME + " \"$@\"\n");
        // The script is started as a program, so it needs the execute permission.
        chmod(lame.c_str(), 0755);
        scratch.write("lame.version", "LAME 3.100\n");
    }

    // The clips encoded since the last call.
    int encoded()
    {
        const std::string count = scratch.file("lame.count");
        // Each clip left one byte, so the file's size is the count, and a file that does not exist
        // means none.
        const int clips =
            std::filesystem::exists(count) ? static_cast<int>(test::TempDir::read(count).size()) : 0;
        // Without this the next call would count the same clips again.
        std::filesystem::remove(count);
        return clips;
    }

    std::string cachedBuild() { return build(lame, scratch.file("cache")); }

    // The cache's entries, one file per clip.
    std::vector<std::string> entries() const
    {
        // The order of a directory listing is unspecified, so a test may take some entry but
        // cannot tell which clip it holds.
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(scratch.file("cache")))
        {
            files.push_back(entry.path().string());
        }
        return files;
    }

    test::TempDir scratch;
    std::string lame;
};

TEST_F(Recipes, MakeEverySoundOfTheGameInItsFolder)
{
    ASSERT_EQ(build(), "no error");
    // One clip for each recipe the fixture wrote; a sound added to the game changes this number.
    ASSERT_EQ(tree.files().size(), 70u);
    EXPECT_EQ(tree.files().count("Music_low/Theme.mp3"), 1u);
    EXPECT_EQ(tree.files().count("Music_low/Music.mp3"), 1u);
    EXPECT_EQ(tree.files().count("Sounds_low/BalloonPop.mp3"), 1u);
    EXPECT_EQ(tree.files().count("Sounds_low/ResultScreenStar3.mp3"), 1u);
}

TEST_F(Recipes, MissingStrayOrMisplacedRecipeIsNamed)
{
    // Each step mends the mistake before it makes the next, since a build reports a single error
    // and an old one could hide the new.
    std::filesystem::remove(temp.file("BalloonPop.sound"));
    EXPECT_EQ(build(), temp.file("BalloonPop.sound") + ": the recipe of BalloonPop.mp3 is missing");
    put("BalloonPop", BLIP);
    put("BalloonPops", BLIP);
    EXPECT_EQ(build(), temp.file("BalloonPops.sound") + ": no sound of the game has this name");
    std::filesystem::remove(temp.file("BalloonPops.sound"));
    put("Theme", BLIP);
    EXPECT_EQ(build(), temp.file("Theme.sound") + ": a music track is made as \"music\"");
    put("Theme", TUNE);
    put("Spring", TUNE);
    EXPECT_EQ(build(), temp.file("Spring.sound") + ": a sound effect is made as \"effect\" or \"loop\"");
}

TEST_F(CachedRecipes, UnchangedBuildEncodesNothingAndGivesTheSameClips)
{
    ASSERT_EQ(cachedBuild(), "no error");
    // The tracks share one recipe and the effects another, so two clips are made.
    EXPECT_EQ(encoded(), 2);
    const std::map<std::string, std::string> first = tree.files();
    ASSERT_EQ(cachedBuild(), "no error");
    EXPECT_EQ(encoded(), 0);
    EXPECT_EQ(tree.files(), first);
    // Without a cache they are made again, the same.
    ASSERT_EQ(build(lame), "no error");
    EXPECT_EQ(encoded(), 2);
    EXPECT_EQ(tree.files(), first);
}

TEST_F(CachedRecipes, MakesAgainWhatChangedOrWasDamaged)
{
    const std::string BOOP = "effect\nlayer\n  pitch 440\n  length 0.05\n";
    // The encoded field is the number of clips the build after the change must make, out of the
    // two that the recipes need. A changed recipe leaves the other effects on their cached clip,
    // so it costs one.
    const struct
    {
        const char* change;
        std::function<void()> make;
        int encoded;
        // The one clip whose bytes change, if any.
        const char* changed;
    } cases[] = {
        {"a changed recipe", [&] { put("BalloonPop", BOOP); }, 1, "Sounds_low/BalloonPop.mp3"},
        {"a cut entry",
         [this]
         {
             // Every entry loses its last byte, so both clips must be made again.
             for (const std::string& entry : entries())
             {
                 std::filesystem::resize_file(entry, std::filesystem::file_size(entry) - 1);
             }
         },
         2, nullptr},
        {"a damaged byte",
         [this]
         {
             const std::string entry = entries().front();
             std::string bytes = test::TempDir::read(entry);
             // Flipping one bit keeps the file's length, so only a check of the contents can
             // notice it.
             bytes[bytes.size() / 2] ^= 1;
             std::ofstream(entry, std::ios::binary) << bytes;
         },
         1, nullptr},
        {"another encoder version", [this] { scratch.write("lame.version", "LAME 3.101\n"); }, 2, nullptr},
    };
    for (const auto& step : cases)
    {
        SCOPED_TRACE(step.change);
        // Each case starts from an empty cache, the plain recipe and the first version, so that no
        // case depends on the one before.
        std::filesystem::remove_all(scratch.file("cache"));
        put("BalloonPop", BLIP);
        scratch.write("lame.version", "LAME 3.100\n");
        ASSERT_EQ(cachedBuild(), "no error");
        // Drops the count of the first build, which would otherwise be added to that of the
        // changed one.
        encoded();
        const std::map<std::string, std::string> before = tree.files();
        step.make();
        ASSERT_EQ(cachedBuild(), "no error");
        EXPECT_EQ(encoded(), step.encoded);
        for (const auto& [file, bytes] : before)
        {
            // Bytes must stay equal for every file but the changed one, and must differ for that
            // one. The null test comes first because a string cannot be compared with a null
            // pointer.
            EXPECT_EQ(tree.files().at(file) == bytes, step.changed == nullptr || file != step.changed)
                << file;
        }
        // Made again, the entry is whole: the next build takes it.
        ASSERT_EQ(cachedBuild(), "no error");
        EXPECT_EQ(encoded(), 0);
    }
}

TEST_F(CachedRecipes, EncoderThatCannotTellItsVersionFails)
{
    // With this file gone, cat fails and the script's exit passes that failure on.
    std::filesystem::remove(scratch.file("lame.version"));
    EXPECT_EQ(cachedBuild(), lame + " cannot tell its version");
}

} // namespace

#include "asset-build/sounds/SoundBuild.h"

#include "../BuildErrorMessage.h"
#include "support/TempDir.h"
#include "world/records/AudioId.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

using assetbuild::AssetTree;
using assetbuild::Mp3Encoder;
using assetbuild::SoundBuild;
using assetbuildtest::buildErrorOf;

const char* const BLIP = "effect\nlayer\n  pitch 880\n  length 0.05\n";
const char* const TUNE = "music\ntempo 120\nrepeat 10\nvoice\n  notes C4:2 E4:2\n";

// A recipe folder with a recipe for every sound of the game.
class Recipes : public testing::Test
{
protected:
    Recipes()
    {
        for (int id = zq::AudioId::Theme; id < zq::AudioId::Count; ++id)
        {
            const std::string file = zq::AudioFilenames[id];
            put(file.substr(0, file.size() - 4), id <= zq::AudioId::Music ? TUNE : BLIP);
        }
    }

    void put(const std::string& name, const std::string& recipe) { temp.write(name + ".sound", recipe); }
    // Builds a fresh tree.
    std::string build()
    {
        tree = AssetTree();
        return buildErrorOf([this] { SoundBuild::build(temp.path(), Mp3Encoder(LU4M_LAME), tree); });
    }

    test::TempDir temp;
    AssetTree tree;
};

TEST_F(Recipes, MakeEverySoundOfTheGameInItsFolder)
{
    ASSERT_EQ(build(), "no error");
    ASSERT_EQ(tree.files().size(), 70u);
    EXPECT_EQ(tree.files().count("Music_low/Theme.mp3"), 1u);
    EXPECT_EQ(tree.files().count("Music_low/Music.mp3"), 1u);
    EXPECT_EQ(tree.files().count("Sounds_low/BalloonPop.mp3"), 1u);
    EXPECT_EQ(tree.files().count("Sounds_low/ResultScreenStar3.mp3"), 1u);
}

TEST_F(Recipes, MissingStrayOrMisplacedRecipeIsNamed)
{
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

} // namespace

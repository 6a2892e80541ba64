/*
 * Checks the asset tree made by the build and runs the asset-build tool itself. The first tests
 * read the finished tree: its exact list of files, the deciphering of its property lists, the
 * outline settings and the sound format. The later ones run the tool into a temporary folder and
 * compare exit code, printed output and written files with what the sources call for. The finished
 * tree also serves as the reference for a fresh build, so both must come from the same sources.
 */
#include "Containers/DataDictionary.h"
#include "asset-build/Files.h"
#include "asset-build/art/PictureManifest.h"
#include "asset-build/art/WorldPageManifest.h"
#include "asset-build/plists/PropertyListBuild.h"
#include "asset-build/plists/PropertyListFile.h"
#include "asset-build/sounds/SoundCheck.h"
#include "common/ToolOptions.h"
#include "support/TempDir.h"
#include "world/records/AudioId.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace
{

namespace fs = std::filesystem;

const std::string SOURCE = std::string(LU4M_SOURCE_DIR) + "/assets";
// The tree that the build target made from the project's sources.
const std::string TREE = std::string(LU4M_ASSET_TREE) + "/Data";
// The order matters: the stroke widths of the font settings test are listed in the same order and
// looked up by position.
const char* const PROFILES[] = {"480X320", "800X480", "1024X768", "2048X1536"};
const char* const FONTS[] = {"FONT_1", "FONT_2",          "FONT_3",    "FONT_3_OUTLINES",
                             "FONT_4", "FONT_4_OUTLINES", "NUMBERFONT"};

// Every file below root, by its path relative to it.
std::set<std::string> filesBelow(const std::string& root)
{
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
    {
        if (entry.is_regular_file())
        {
            // Uses forward slashes, as the expected names do. Folders are not listed, so an empty
            // one goes unnoticed.
            files.insert(entry.path().lexically_relative(root).generic_string());
        }
    }
    return files;
}

// Font settings end in .xml and are known by their folder, as in 1024X768/XML/Fonts.xml. The slash
// before XML means that the folder must lie below another one. Other lists are known by their
// extension.
bool isPropertyList(const std::string& path)
{
    return path.find("/XML/") != std::string::npos || fs::path(path).extension() == ".plist";
}

class AssetBuildTool : public testing::Test
{
protected:
    // Returns the exit code and leaves everything the tool printed in output, replacing that of
    // the run before. The arguments reach a shell unquoted, so it splits them at spaces.
    int run(const std::string& arguments)
    {
        const std::string command = std::string(LU4M_BIN_DIR) + "/asset-build " + arguments + " --lame " +
                                    LU4M_LAME + " >" + temp.file("out.txt") + " 2>&1";
        const int status = std::system(command.c_str());
        output = test::TempDir::read(temp.file("out.txt"));
        // system() gives a wait status, not the exit code. The -1 stands for a command that did
        // not exit normally and matches no code the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Each test gets a fixture of its own and so starts with a fresh folder.
    test::TempDir temp;
    std::string output;
};

TEST_F(AssetBuildTool, TreeHoldsTheFontsTextsArtPagesSoundsAndPropertyListsAndNothingElse)
{
    std::set<std::string> expected;
    for (const char* profile : PROFILES)
    {
        for (const char* font : FONTS)
        {
            expected.insert(std::string(profile) + "/" + font + ".dat");
            expected.insert(std::string(profile) + "/" + font + ".png");
        }
        expected.insert(std::string(profile) + "/XML/Fonts.xml");
        // A sheet with its page, a composite set alone, a picture list's pictures without a file of its own.
        for (const auto& entry : fs::directory_iterator(SOURCE + "/art"))
        {
            const std::string stem = entry.path().stem().string();
            if (entry.path().extension() == ".sheet")
            {
                expected.insert(std::string(profile) + "/" + stem + ".png");
            }
            // The else belongs to this check alone, so a sheet passes through both: its .png is
            // added above and its .dat below. A .pictures file adds just the files it lists.
            if (entry.path().extension() == ".pictures")
            {
                const std::string path = entry.path().string();
                for (const auto& picture :
                     assetbuild::PictureManifest::parse(path, assetbuild::Files::read(path)).pictures)
                {
                    expected.insert(std::string(profile) + "/" + picture.file);
                }
            }
            else if (entry.is_regular_file())
            {
                expected.insert(std::string(profile) + "/" + stem + ".dat");
            }
        }
    }
    for (int id = zq::AudioId::Theme; id < zq::AudioId::Count; ++id)
    {
        // Relies on the order of the ids: those from Theme up to and including Music are music,
        // the later ones are sounds.
        expected.insert(std::string(id <= zq::AudioId::Music ? "Music_low/" : "Sounds_low/") +
                        zq::AudioFilenames[id]);
    }
    // The property lists of the sources, as the game names them.
    for (const std::string& source : filesBelow(SOURCE))
    {
        // Without a slash this is the whole file name, so the next line tests for the slash
        // separately to leave out files lying directly in the source folder, such as texts.tsv.
        const std::string top = source.substr(0, source.find('/'));
        if (source.find('/') != std::string::npos && top != "config" && top != "sounds" && top != "art")
        {
            const std::string path = assetbuild::PropertyListBuild::treePath(source);
            // An empty path means that the source has no file of its own in the tree.
            if (!path.empty())
            {
                expected.insert(path);
            }
        }
    }
    expected.insert("Common/localization_android");
    // The level screen's pages: a texture each, with a frame list unless the page ships a source list.
    for (const auto& entry : fs::directory_iterator(SOURCE + "/art/world"))
    {
        if (entry.is_regular_file())
        {
            const std::string path = entry.path().string();
            const auto page = assetbuild::WorldPageManifest::parse(path, assetbuild::Files::read(path));
            for (const char* profile : PROFILES)
            {
                // A page made per profile appears once in each profile folder. Any other gives the
                // same name on all four rounds, which the set keeps once.
                const std::string stem = page.profiles ? std::string(profile) + "/" + page.page : page.page;
                expected.insert(stem + ".pvr");
                if (page.list.empty())
                {
                    expected.insert(stem + ".plist");
                }
            }
        }
    }
    // Each chapter level's thumbnail in every size.
    for (const auto& entry : fs::directory_iterator(SOURCE + "/Levels"))
    {
        Containers::DataDictionary list;
        // Each entry below Levels has to be a chapter folder with this list in it; anything else
        // ends the test here.
        ASSERT_TRUE(list.FromString(test::TempDir::read(entry.path().string() + "/0_Location.xml").c_str()))
            << entry.path();
        const Containers::DataDictionary* const levels = list.GetValueArray("levels");
        ASSERT_NE(levels, nullptr) << entry.path();
        for (int i = 0; i < levels->Size(); ++i)
        {
            for (const char* side : {"65", "98", "130", "175", "350"})
            {
                // The size appears in the folder and in the file name: classroom_press_play at 65
                // gives LevelThumbnails_65/classroom_press_play_65.jpg.
                expected.insert(std::string("LevelThumbnails_") + side + "/" +
                                levels->GetValueString(i).c_str() + "_" + side + ".jpg");
            }
        }
    }
    // The list above is partly made with the build's own parsers and path rule, so a mistake in
    // those could appear on both sides. These names are written out to pin down one result of
    // several of the rules.
    EXPECT_EQ(expected.count("LevelThumbnails_350/classroom_press_play_350.jpg"), 1u);
    EXPECT_EQ(expected.count("Common/Game/GameItems.plist"), 1u);
    EXPECT_EQ(expected.count("Common/Game/GameItems.pvr"), 1u);
    EXPECT_EQ(expected.count("Levels/00_Classroom/0_Location.plist"), 1u);
    EXPECT_EQ(expected.count("2048X1536/StickerBalloon.png"), 1u);
    // Equality fails on a missing file and on a leftover one alike.
    EXPECT_EQ(filesBelow(TREE), expected);
}

TEST_F(AssetBuildTool, EveryEncipheredFileDeciphersWithTheKeyAndParses)
{
    const lang::Array<unsigned char> key = tools::ToolOptions::useFileKey({SOURCE + "/config/keys.txt", ""});
    int count = 0;
    for (const std::string& file : filesBelow(TREE))
    {
        if (!isPropertyList(file))
        {
            continue;
        }
        ++count;
        const std::string text =
            assetbuild::PropertyListFile::decipher(file, test::TempDir::read(TREE + "/" + file), key);
        Containers::DataDictionary dictionary;
        EXPECT_TRUE(dictionary.FromString(text.c_str())) << file;
        // An empty dictionary would parse as well, so it must also hold something.
        EXPECT_GT(dictionary.Size(), 0) << file;
    }
    // The four profiles' Fonts.xml alone give 4, so lists outside the profile folders must have
    // been found too.
    EXPECT_GT(count, 4);
    // Shipped property lists are the sources' texts exactly.
    EXPECT_EQ(assetbuild::PropertyListFile::decipher(
                  "GameItems", test::TempDir::read(TREE + "/Common/Game/GameItems.plist"), key),
              test::TempDir::read(SOURCE + "/Common/Game/GameItems.plist"));
}

TEST_F(AssetBuildTool, FontSettingsGiveTheOutlinedFontsTheirOutlinesAtEachProfilesStroke)
{
    const lang::Array<unsigned char> key = tools::ToolOptions::useFileKey({SOURCE + "/config/keys.txt", ""});
    // One stroke per entry of PROFILES: at 1024X768, the third, FONT_3 has 2 and FONT_4 has 3.
    const int font3Strokes[] = {1, 1, 2, 4};
    const int font4Strokes[] = {1, 2, 3, 6};
    for (size_t p = 0; p < 4; ++p)
    {
        const std::string path = TREE + "/" + PROFILES[p] + "/XML/Fonts.xml";
        Containers::DataDictionary settings;
        ASSERT_TRUE(settings.FromString(
            assetbuild::PropertyListFile::decipher(path, test::TempDir::read(path), key).c_str()));
        const Containers::DataDictionary* fonts = settings.GetValueDictionary("Fonts");
        ASSERT_NE(fonts, nullptr);
        // Only the first element names std::pair. It fixes the element type, and the braces after
        // it are converted to that.
        for (const auto& [font, stroke] : {std::pair{"FONT_3", font3Strokes[p]}, {"FONT_4", font4Strokes[p]}})
        {
            const Containers::DataDictionary* entry = fonts->GetValueDictionary(font);
            ASSERT_NE(entry, nullptr) << font;
            EXPECT_EQ(entry->GetValueString("OutlineFont"), (std::string(font) + "_OUTLINES").c_str());
            EXPECT_EQ(entry->GetValueInteger("OutlineOffsetX"), stroke) << PROFILES[p] << " " << font;
            EXPECT_EQ(entry->GetValueInteger("OutlineOffsetY"), stroke) << PROFILES[p] << " " << font;
        }
    }
}

TEST_F(AssetBuildTool, EverySoundDecodesAt16000Hz16BitMonoAndIsHeard)
{
    for (int id = zq::AudioId::Theme; id < zq::AudioId::Count; ++id)
    {
        const bool music = id <= zq::AudioId::Music;
        const std::string path = TREE + (music ? "/Music_low/" : "/Sounds_low/") + zq::AudioFilenames[id];
        const assetbuild::SoundCheck::Decoded sound =
            assetbuild::SoundCheck::decode(path, test::TempDir::read(path));
        EXPECT_EQ(sound.sampleRate, 16000) << path;
        EXPECT_EQ(sound.channels, 1) << path;
        EXPECT_EQ(sound.bitsPerSample, 16) << path;
        double energy = 0.0;
        int loudest = 0;
        for (const std::int16_t sample : sound.samples)
        {
            // Summed as double, because the squares of a few loud samples already exceed an int.
            energy += static_cast<double>(sample) * sample;
            // As an int, a sample of -32768 has the magnitude 32768, which 16 bits cannot hold.
            loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
        }
        // This 16000 is a level, about half of the 16-bit full scale, and not the sample rate. A
        // file without samples fails here with 0.
        EXPECT_GT(loudest, 16000) << path;
        // The root of the mean square measures loudness over the whole length, so a silent file
        // with a single loud click passes the peak check but not this one.
        EXPECT_GT(std::sqrt(energy / static_cast<double>(sound.samples.size())), 1000.0) << path;
        // At one channel, samples divided by the rate give the length: 320000 samples last 20
        // seconds.
        const double seconds = static_cast<double>(sound.samples.size()) / 16000;
        if (music)
        {
            EXPECT_GE(seconds, 20.0) << path;
            EXPECT_LE(seconds, 40.0) << path;
        }
        else
        {
            EXPECT_LT(seconds, 5.0) << path;
        }
    }
}

TEST_F(AssetBuildTool, FreshBuildGivesTheSameBytesAndAgainWritesOnlyWhatChanged)
{
    // A copy of the sources, so that a level can change; the thumbnails are drawn from a tree named Data.
    fs::copy(SOURCE, temp.file("assets"), fs::copy_options::recursive);
    const std::string build = "--source " + temp.file("assets") + " --out " + temp.file("tree/Data") +
                              " --cache " + temp.file("cache") + " --level-play " + LU4M_BIN_DIR +
                              "/level-play";
    ASSERT_EQ(run(build), 0) << output;
    const std::set<std::string> files = filesBelow(TREE);
    ASSERT_EQ(filesBelow(temp.file("tree/Data")), files);
    for (const std::string& file : files)
    {
        // Compared inside EXPECT_TRUE so that a difference prints the file's name and not the
        // bytes of two binary files.
        EXPECT_TRUE(test::TempDir::read(TREE + "/" + file) ==
                    test::TempDir::read(temp.file("tree/Data/" + file)))
            << file;
    }
    const std::string other = temp.file("tree/Data/LevelThumbnails_175/classroom_press_play_175.jpg");
    // Taken between the first and second build. Equal bytes would not show whether a file was
    // written again, but its time does.
    const auto stamp = fs::last_write_time(temp.file("tree/Data/Music_low/Theme.mp3"));
    const auto otherStamp = fs::last_write_time(other);
    ASSERT_EQ(run(build), 0) << output;
    EXPECT_NE(output.find(": 0 files written, " + std::to_string(files.size()) + " unchanged"),
              std::string::npos)
        << output;
    EXPECT_EQ(fs::last_write_time(temp.file("tree/Data/Music_low/Theme.mp3")), stamp);

    // A level whose item moves: its file and its five thumbnails are written again, nothing else.
    const std::string level = temp.file("assets/Levels/00_Classroom/classroom_bridge.xml");
    std::string text = test::TempDir::read(level);
    const std::string item = "<integer>671092740</integer><key>center_x</key><real>1.9</real>";
    // Must stop the test, since replacing at a position that was not found would throw.
    ASSERT_NE(text.find(item), std::string::npos);
    text.replace(text.find(item), item.size(),
                 "<integer>671092740</integer><key>center_x</key><real>1.6</real>");
    temp.write("assets/Levels/00_Classroom/classroom_bridge.xml", text);
    ASSERT_EQ(run(build), 0) << output;
    // Six is the level's file plus its five thumbnails. The total stays the same because no file
    // is added or dropped.
    EXPECT_NE(output.find(": 6 files written, " + std::to_string(files.size() - 6) + " unchanged, 0 removed"),
              std::string::npos)
        << output;
    for (const char* side : {"65", "98", "130", "175", "350"})
    {
        const std::string thumbnail =
            std::string("LevelThumbnails_") + side + "/classroom_bridge_" + side + ".jpg";
        // The new thumbnails must differ from the reference, which shows that they were drawn
        // again from the moved item and not taken from the cache.
        EXPECT_FALSE(test::TempDir::read(TREE + "/" + thumbnail) ==
                     test::TempDir::read(temp.file("tree/Data/" + thumbnail)))
            << thumbnail;
    }
    // The thumbnail of another level in the same chapter has kept its time through both later
    // builds.
    EXPECT_EQ(fs::last_write_time(other), otherStamp);
}

TEST_F(AssetBuildTool, EnciphersWithTheKeysFileItIsGiven)
{
    const std::string keys = test::TempDir::read(SOURCE + "/config/keys.txt");
    // 11 is the length of the label "file_key = ", so this is where the key's 64 digits begin.
    // Only those are exchanged and the rest of the file is kept.
    const size_t at = keys.find("file_key = ") + 11;
    const std::string otherKeys = keys.substr(0, at) + std::string(64, '7') + keys.substr(at + 64);
    ASSERT_EQ(run("--source " + SOURCE + " --out " + temp.file("tree") + " --keys " +
                  temp.write("keys.txt", otherKeys)),
              0)
        << output;
    const std::string file = test::TempDir::read(temp.file("tree/1024X768/XML/Fonts.xml"));
    // Finding a known font name shows that the given key deciphers the file; the check below shows
    // that the result is not what the project's own key gives.
    EXPECT_NE(assetbuild::PropertyListFile::decipher("Fonts.xml", file,
                                                     tools::ToolOptions::decodeKey(std::string(64, '7')))
                  .find("FONT_3_OUTLINES"),
              std::string::npos);
    EXPECT_NE(file, test::TempDir::read(TREE + "/1024X768/XML/Fonts.xml"));
}

TEST_F(AssetBuildTool, TextTableWithAMissingCellFailsTheBuildNamingTheId)
{
    fs::copy(SOURCE, temp.file("assets"), fs::copy_options::recursive);
    const std::string texts = test::TempDir::read(SOURCE + "/texts.tsv");
    const long line = std::count(texts.begin(), texts.end(), '\n') + 1;
    // The row has an id and one text, so the cell of the second locale, de_DE, is missing.
    temp.write("assets/texts.tsv", texts + "CHAPTER_NAME_9\tAttic\n");
    EXPECT_EQ(run("--source " + temp.file("assets") + " --out " + temp.file("tree")), 1);
    EXPECT_NE(output.find("texts.tsv:" + std::to_string(line) + ": CHAPTER_NAME_9 has no de_DE text"),
              std::string::npos)
        << output;
    // The faulty table must stop the build before it creates the output folder.
    EXPECT_FALSE(fs::exists(temp.file("tree")));
}

TEST_F(AssetBuildTool, SourceFileThatIsNoPropertyListFailsTheBuild)
{
    fs::copy(SOURCE, temp.file("assets"), fs::copy_options::recursive);
    // Common is one of the folders whose files are taken for property lists, so a plain text there
    // is an error and is not passed over.
    temp.write("assets/Common/notes.txt", "not a property list\n");
    EXPECT_EQ(run("--source " + temp.file("assets") + " --out " + temp.file("tree")), 1);
    EXPECT_NE(output.find("Common/notes.txt: not a property list"), std::string::npos) << output;
}

TEST_F(AssetBuildTool, RefusesIncompleteArguments)
{
    // The output folder is missing. Exit code 2 stands for arguments that cannot be used, 1 for a
    // build that fails.
    EXPECT_EQ(run("--source " + SOURCE), 2);
    EXPECT_NE(output.find("usage: asset-build"), std::string::npos);
    // An option the tool does not know is refused even when the required ones are present.
    EXPECT_EQ(run("--source " + SOURCE + " --out " + temp.file("tree") + " --colour red"), 2);
    // level-play reads the game's data from a folder named Data only.
    EXPECT_EQ(run("--source " + SOURCE + " --out " + temp.file("tree") + " --level-play " + LU4M_BIN_DIR +
                  "/level-play"),
              1);
    EXPECT_NE(output.find("asset-build: " + temp.file("tree") +
                          ": level-play finds the game's data only in a folder named Data"),
              std::string::npos)
        << output;
}

} // namespace

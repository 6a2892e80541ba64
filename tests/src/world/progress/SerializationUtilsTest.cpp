/*
 * Checks the paths built for assets and saved data, the chapter by chapter caching of level names,
 * and above all the progress file. That file is a 4-byte tag, a 4-byte version and a 2048-byte
 * record, enciphered together. The tests save and load through SerializationUtils and compare the
 * result with files and records they build themselves. They also damage files on purpose and kill
 * child processes in the middle of a save, to show that the file on disk stays whole.
 */
#include "world/progress/SerializationUtils.h"

#include "SavedDataFixture.h"
#include "io/AppDataOutputStream.h"
#include "shell/DeviceParams.h"
#include "world/base/Crc32.h"
#include "world/items/ItemType.h"
#include "world/progress/AppConfig.h"
#include "world/progress/GameProgress.h"
#include "world/progress/Storage.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using zq::GameProgress;
using zq::SerializationUtils;

// Relative to the data directory; the same file that save and load below reach through profile 0.
const char* const ProgressPath = "State/Profile0/GameProgress.bin";

TEST(SerializationUtilsPaths, BuildTheAssetAndDataDirectoryPaths)
{
    const lang::String profile = zq::DeviceParams::AssetProfile;
    const int thumbSize = zq::DeviceParams::LevelThumbProfile;
    zq::DeviceParams::AssetProfile = "800X480";
    zq::DeviceParams::LevelThumbProfile = 128;
    // The paths are built while the table is initialised, so the changed profile settings are
    // needed only up to its end. They are put back before the first check.
    const struct
    {
        lang::String path;
        const char* expected;
    } cases[] = {
        {Storage::GetApplicationPath(), "Data"},
        {SerializationUtils::AllocStateFilePath("GameProgress.bin", 2), "State/Profile2/GameProgress.bin"},
        {SerializationUtils::AllocPathFromDocs("Sandbox", "mine"), "Sandbox/mine"},
        {SerializationUtils::AllocSolutionsFilePath("s.plist"), "Solutions/s.plist"},
        {SerializationUtils::AllocSandboxFilePath("s.plist"), "Sandbox/s.plist"},
        {SerializationUtils::AllocDownloadedFilePath("s.plist"), "Downloaded/s.plist"},
        {SerializationUtils::AllocPathFromBundle("Levels/a"), "Data/Levels/a"},
        {SerializationUtils::AllocPathFromBundleAssets(true, "Fonts"), "Data/Common/Fonts"},
        {SerializationUtils::AllocPathFromBundleAssets(false, "Fonts"), "Data/800X480/Fonts"},
        {SerializationUtils::AllocPathFromLevelThumbs("Level3"), "Data/LevelThumbnails_128/Level3_128.jpg"},
    };
    zq::DeviceParams::AssetProfile = profile;
    zq::DeviceParams::LevelThumbProfile = thumbSize;
    for (const auto& c : cases)
    {
        EXPECT_STREQ(c.expected, c.path.c_str());
    }
}

TEST(SerializationUtilsTitles, PreCachingWalksTheFourChaptersAndStartsOver)
{
    // Without the host's assets every chapter is empty: one call per chapter.
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_FALSE(zq::SerializationUtils::PreCacheLevelNames());
        EXPECT_FALSE(zq::SerializationUtils::PreCacheLevelNames());
        EXPECT_FALSE(zq::SerializationUtils::PreCacheLevelNames());
        EXPECT_TRUE(zq::SerializationUtils::PreCacheLevelNames());
    }
}

// A record with something in every kind of field.
GameProgress sampleRecord(int seed)
{
    GameProgress record;
    record.ownLevels.unlocked = 1;
    record.locations[0].unlocked = 1;
    // The seed changes the stars here and the item below: seed 0 gives 31 stars and item 42, seed
    // 5 gives 36 stars and item 37. Records of different seeds therefore never compare equal.
    record.locations[1].stars = 31 + seed;
    record.locations[3].allStars = 1;
    record.items[zq::ItemType::Balloon].unlocked = 1;
    record.items[42 - seed].unlocked = 1;
    record.featuredLevelsUnlocked = 1;
    return record;
}

// Compares every byte, the checksum word included. A loaded record equals one built in memory only
// if loading does not leave the file's checksum in it.
bool sameRecord(const GameProgress& a, const GameProgress& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Lowest byte first, whatever the host's byte order: 4 becomes 04 00 00 00. The cast to unsigned
// makes the shift well defined for negative values.
std::string int32Bytes(int32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
    {
        bytes[i] = static_cast<char>(static_cast<uint32_t>(value) >> (8 * i));
    }
    return bytes;
}

// The plain text of a progress file of the given version, with its checksum word as the writer puts it.
std::string plainFile(int32_t version, const GameProgress& progress)
{
    GameProgress record = progress;
    // The checksum covers the whole record with its own word in it, so the word must be 0 while
    // the sum is taken.
    record.checksum = 0;
    record.checksum = zq::crc32(&record, sizeof record);
    // The header takes 8 bytes, so byte n of the record stands at 8 + n in the plain text; the
    // tests below use this to change single fields.
    return "wzgp" + int32Bytes(version) + std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// Saves and loads the record of profile 0, under the test key and folders of the base fixture.
class GameProgressFile : public test::SavedDataFixture
{
protected:
    std::set<std::string> namesIn(const std::string& folder) const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path(folder)))
        {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    bool save(const GameProgress& record)
    {
        return SerializationUtils::Save(record, zq::AppConfig::GameProgressFile, 0);
    }
    bool load(GameProgress& record)
    {
        return SerializationUtils::Load(record, zq::AppConfig::GameProgressFile, 0);
    }
};

TEST_F(GameProgressFile, DefaultRecordIsTheEncipheredTagVersionAndChecksummedRecord)
{
    const GameProgress saved;
    ASSERT_TRUE(save(saved));
    const std::string file = content(ProgressPath);
    // The plain text of 4 + 4 + 2048 = 2056 bytes is padded to whole 16-byte cipher blocks: 129 *
    // 16 = 2064.
    EXPECT_EQ(2064u, file.size());
    const std::string plain = decipher(file);
    ASSERT_EQ(2056u, plain.size());
    EXPECT_EQ("wzgp", plain.substr(0, 4));
    EXPECT_EQ(int32Bytes(4), plain.substr(4, 4));
    const std::string zeros(2048, '\0');
    // The default record is all zeros while its checksum is taken, so the word at offset 1952 must
    // be the CRC of 2048 zero bytes.
    EXPECT_EQ(int32Bytes(static_cast<int32_t>(zq::crc32(zeros.data(), 2048))), plain.substr(8 + 1952, 4));
    // Everything around the checksum word is zero: 1952 bytes before it and 92 after it, 2044 in
    // all.
    EXPECT_EQ(std::string(2048 - 4, '\0'), plain.substr(8, 1952) + plain.substr(8 + 1956));

    // Loading starts from a filled record, so a field that the load failed to overwrite would
    // show.
    GameProgress loaded = sampleRecord(0);
    ASSERT_TRUE(load(loaded));
    EXPECT_TRUE(sameRecord(saved, loaded));
    // The folder holds the one file, so a successful save leaves no temporary file behind.
    EXPECT_EQ(std::set<std::string>{"GameProgress.bin"}, namesIn("State/Profile0"));
}

TEST_F(GameProgressFile, SavedRecordLoadsBackEqualAndSavesToTheSameBytes)
{
    const GameProgress saved = sampleRecord(1);
    ASSERT_TRUE(save(saved));
    const std::string first = content(ProgressPath);
    GameProgress loaded;
    ASSERT_TRUE(load(loaded));
    EXPECT_TRUE(sameRecord(saved, loaded));
    ASSERT_TRUE(save(loaded));
    // The bytes can match because neither the cipher text nor the checksum depends on anything but
    // the key and the record.
    EXPECT_EQ(first, content(ProgressPath));
}

// The record in memory starts afresh, so the previous profile's progress cannot reach this profile's
// file; a version 3 file whose checksum fails is kept as read, to be written again as version 4.
TEST_F(GameProgressFile, RefusedFileResetsTheRecordAndLeavesTheFileOnDisk)
{
    std::string tamperedVersion3 = plainFile(3, sampleRecord(2));
    // Flips one bit of record byte 36 after the checksum was taken, so the sum no longer fits;
    // asRead gets the same flip in memory.
    tamperedVersion3[8 + 36] ^= 1;
    GameProgress asRead = sampleRecord(2);
    reinterpret_cast<unsigned char*>(&asRead)[36] ^= 1;
    std::string wrongTag = plainFile(4, sampleRecord(2));
    wrongTag[0] = 'r';
    // Each case stops the load at a different point. The 5-byte and 3-byte texts decipher but are
    // shorter than the 8-byte header, and 100 bytes are not a multiple of 16.
    const struct
    {
        const char* what;
        std::string file;
        GameProgress expected;
    } cases[] = {
        {"tampered version 3", encipher(tamperedVersion3), asRead},
        {"16-byte file", encipher(std::string(5, 'w')), GameProgress()},
        {"wrong tag", encipher(wrongTag), GameProgress()},
        {"not whole cipher blocks", std::string(100, 'x'), GameProgress()},
        {"empty file", "", GameProgress()},
        {"header alone cut short", encipher("wzg"), GameProgress()},
    };
    for (const auto& c : cases)
    {
        write(ProgressPath, c.file);
        // Seed 3 differs from the seed 2 inside the files, so both leftover old progress and
        // wrongly accepted file content would be noticed.
        GameProgress progress = sampleRecord(3);
        EXPECT_FALSE(load(progress)) << c.what;
        EXPECT_TRUE(sameRecord(c.expected, progress)) << c.what;
        // A refused load must neither delete nor rewrite the file.
        EXPECT_EQ(c.file, content(ProgressPath)) << c.what;
    }
    EXPECT_EQ(16u, encipher(std::string(5, 'w')).size());
}

TEST_F(GameProgressFile, MissingFileIsRefusedWithANewRecord)
{
    GameProgress progress = sampleRecord(0);
    EXPECT_FALSE(load(progress));
    EXPECT_TRUE(sameRecord(GameProgress(), progress));
}

TEST_F(GameProgressFile, OnlyVersionThreeChecksumsAreCompared)
{
    const GameProgress record = sampleRecord(4);
    std::string tampered = plainFile(4, record);
    // Record byte 20 is the low byte of sharedLevels.stars, which was 0, so the field reads 7. The
    // checksum is left as it was, and version 4 must load all the same.
    tampered[8 + 20] = 7;
    GameProgress expected = record;
    expected.sharedLevels.stars = 7;

    const struct
    {
        const char* what;
        std::string plain;
        GameProgress expected;
    } cases[] = {
        {"version 3", plainFile(3, record), record},
        {"version 4 changed after writing", tampered, expected},
    };
    for (const auto& c : cases)
    {
        write(ProgressPath, encipher(c.plain));
        GameProgress loaded;
        EXPECT_TRUE(load(loaded)) << c.what;
        EXPECT_TRUE(sameRecord(c.expected, loaded)) << c.what;
    }
}

TEST_F(GameProgressFile, ShortRecordKeepsTheDefaultsOfWhatItLacks)
{
    // Cuts the file after the first 40 bytes of the record, which still hold the two unlocked
    // flags set below but not the stars and items further on.
    const std::string plain = plainFile(4, sampleRecord(0)).substr(0, 8 + 40);
    write(ProgressPath, encipher(plain));
    // The fields of seed 5 must not survive: what the file lacks comes from a new record, not from
    // the one passed in.
    GameProgress loaded = sampleRecord(5);
    ASSERT_TRUE(load(loaded));
    GameProgress expected;
    expected.ownLevels.unlocked = 1;
    expected.locations[0].unlocked = 1;
    EXPECT_TRUE(sameRecord(expected, loaded));
}

TEST_F(GameProgressFile, FailedSaveIsReportedAndKeepsTheOldFile)
{
    ASSERT_TRUE(save(sampleRecord(0)));
    const std::string old = content(ProgressPath);
    // The temporary file cannot be created where a directory of its name stands.
    std::filesystem::create_directory(path(std::string(ProgressPath) + ".tmp"));
    EXPECT_FALSE(save(sampleRecord(1)));
    EXPECT_EQ(old, content(ProgressPath));
    // The fixture creates folders for profiles 0 to 5, so there is no folder for profile 9 to save
    // into.
    EXPECT_FALSE(SerializationUtils::Save(sampleRecord(1), zq::AppConfig::GameProgressFile, 9));
}

// The child process is killed by the signal it sends itself, after it wrote half a file.
TEST_F(GameProgressFile, KillBeforeTheReplacementLeavesTheOldFile)
{
    ASSERT_TRUE(save(sampleRecord(0)));
    const std::string old = content(ProgressPath);
    const pid_t child = fork();
    ASSERT_NE(-1, child);
    if (child == 0)
    {
        io::AppDataOutputStream stream(ProgressPath);
        // 1000 of the 2064 bytes, written through the same stream class; the check below finds
        // them under the .tmp name.
        stream.write(old.data(), 1000);
        // SIGKILL cannot be caught, so no destructor runs and the stream is never closed. The
        // _exit is reached only if the signal could not be sent, and the WIFSIGNALED check then
        // fails.
        raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    // The child must be gone before its files are examined.
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(exists(std::string(ProgressPath) + ".tmp"));
    EXPECT_EQ(old, content(ProgressPath));
    GameProgress loaded;
    ASSERT_TRUE(load(loaded));
    EXPECT_TRUE(sameRecord(sampleRecord(0), loaded));

    // The half-written temporary file must not stand in the way of the next save, which uses the
    // same name and leaves none behind.
    ASSERT_TRUE(save(sampleRecord(1)));
    ASSERT_TRUE(load(loaded));
    EXPECT_TRUE(sameRecord(sampleRecord(1), loaded));
    EXPECT_FALSE(exists(std::string(ProgressPath) + ".tmp"));
}

// A child that saves two records in turn is killed at varying moments; the file is always one of them.
TEST_F(GameProgressFile, KillAtAnyMomentLeavesTheOldOrTheNewFile)
{
    ASSERT_TRUE(save(sampleRecord(0)));
    for (int round = 0; round < 12; ++round)
    {
        // The pipe tells the parent that the child has finished its first save, so the kill falls
        // into the saving loop and not into the child's start.
        int ready[2];
        ASSERT_EQ(0, pipe(ready));
        const pid_t child = fork();
        ASSERT_NE(-1, child);
        if (child == 0)
        {
            close(ready[0]);
            const char started = 1;
            // The loop has no end of its own; the parent's signal stops it.
            for (int i = 0;; ++i)
            {
                SerializationUtils::Save(sampleRecord(i % 2), zq::AppConfig::GameProgressFile, 0);
                // The global write is named in full because the fixture has a write of its own
                // that would hide it.
                if (i == 0 && ::write(ready[1], &started, 1) != 1)
                {
                    _exit(1);
                }
            }
        }
        // With the parent's copy of the write end closed, the read returns 0 instead of waiting
        // forever if the child dies early.
        close(ready[1]);
        char started = 0;
        ASSERT_EQ(1, ::read(ready[0], &started, 1));
        close(ready[0]);
        // The delay grows from 0 to 7700 microseconds over the 12 rounds, to hit different steps
        // of a save.
        usleep(static_cast<useconds_t>(round * 700));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));

        GameProgress loaded;
        ASSERT_TRUE(load(loaded)) << "round " << round;
        // Either record is right, as the moment of the kill decides which save was the last to
        // complete.
        EXPECT_TRUE(sameRecord(sampleRecord(0), loaded) || sameRecord(sampleRecord(1), loaded))
            << "round " << round;
    }
}

} // namespace

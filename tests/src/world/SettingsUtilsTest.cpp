/*
 * Checks how settings travel between a Settings value and Settings.plist. Most tests write a file,
 * either through SettingsUtils::Save or as a hand-made dictionary with chosen entries, then load
 * it and compare the fields. Load works on top of the values the caller already has, so tests set
 * fields beforehand to see which ones a missing, wrong or unreadable entry leaves alone. The tests
 * share no file contents and each makes its own.
 */
#include "world/SettingsUtils.h"

#include "Containers/DataDictionary.h"
#include "src/world/progress/SavedDataFixture.h"
#include "world/progress/SerializationUtils.h"
#include "world/progress/Settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace
{

using Containers::DataDictionary;
using zq::Settings;
using zq::SettingsUtils;

// Compares field by field so that a failure names the field, with the slot number added for
// profiles.
void expectSameSettings(const Settings& expected, const Settings& actual)
{
    EXPECT_EQ(expected.profileCount, actual.profileCount);
    EXPECT_EQ(expected.soundEffectsOn, actual.soundEffectsOn);
    EXPECT_EQ(expected.musicOn, actual.musicOn);
    EXPECT_EQ(expected.autosubmitSolutions, actual.autosubmitSolutions);
    EXPECT_EQ(expected.lastTimeNewsChecked, actual.lastTimeNewsChecked);
    EXPECT_EQ(expected.activeProfile, actual.activeProfile);
    // Unused slots are compared too, as they are stored like the active ones.
    for (int i = 0; i < Settings::MaxProfiles; ++i)
    {
        EXPECT_EQ(expected.profiles[i].active, actual.profiles[i].active) << i;
        EXPECT_STREQ(expected.profiles[i].name, actual.profiles[i].name) << i;
        EXPECT_EQ(expected.profiles[i].avatarIndex, actual.profiles[i].avatarIndex) << i;
        EXPECT_EQ(expected.profiles[i].legalMyLevelsShown, actual.profiles[i].legalMyLevelsShown) << i;
    }
}

class SettingsFile : public test::SavedDataFixture
{
protected:
    // A settings file made of the top-level entries given and profile dictionaries of one entry each.
    void writeSettings(DataDictionary& dictionary)
    {
        // A failed assertion in a helper leaves only the helper; the test itself goes on, and is
        // still marked as failed.
        ASSERT_TRUE(zq::SerializationUtils::SaveDictionary(dictionary, "Settings.plist"));
    }

    // Makes a profile that lacks all keys but one. It is created with new and passed on to
    // AddValueDictionary, and the callers do not delete it.
    static DataDictionary* profileWith(const char* key, int value)
    {
        auto* const profile = new DataDictionary();
        profile->AddValueInteger(key, value);
        return profile;
    }
};

// Loading without a file has a side effect: it writes the defaults. The test then reads that file
// as a dictionary, to pin down the stored format and not only the round trip.
TEST_F(SettingsFile, FirstRunWritesTheDefaultsAndReadsThemBack)
{
    Settings settings;
    SettingsUtils::Load(settings);
    ASSERT_TRUE(exists("Settings.plist"));
    expectSameSettings(Settings(), settings);

    // The caller owns the dictionary that is returned, hence the unique_ptr.
    const std::unique_ptr<DataDictionary> file(zq::SerializationUtils::LoadDictionary(
        "Settings.plist", false, zq::SerializationUtils::MaxSettingsFileBytes));
    ASSERT_TRUE(file);
    // The order counts as well, since the keys are compared by position.
    const char* const keys[] = {"soundEffectsOn", "musicOn",    "autosubmitSolutions", "lastTimeNewsChecked",
                                "activeProfile",  "profiles_0", "profiles_1",          "profiles_2",
                                "profiles_3",     "profiles_4", "profiles_5"};
    // Five single values and six profiles. profileCount is not among the keys and so is not
    // stored.
    ASSERT_EQ(11, file->Size());
    for (int i = 0; i < 11; ++i)
    {
        EXPECT_STREQ(keys[i], file->GetKeys()[i].c_str());
    }
    const DataDictionary* const first = file->GetValueDictionary("profiles_0");
    ASSERT_EQ(4, first->Size());
    EXPECT_STREQ("active", first->GetKeys()[0].c_str());
    EXPECT_STREQ("name", first->GetKeys()[1].c_str());
    EXPECT_STREQ("avatarIndex", first->GetKeys()[2].c_str());
    EXPECT_STREQ("legalMyLevelsShown", first->GetKeys()[3].c_str());
    EXPECT_TRUE(first->GetValueBool("active"));
    EXPECT_STREQ("Splendy Vemo", first->GetValueString("name").c_str());
    EXPECT_EQ(0, first->GetValueInteger("avatarIndex"));
    // Slots without a player are written out too, inactive and with -1 as their avatar.
    EXPECT_FALSE(file->GetValueDictionary("profiles_5")->GetValueBool("active"));
    EXPECT_EQ(-1, file->GetValueDictionary("profiles_5")->GetValueInteger("avatarIndex"));
}

// Changes values away from their defaults, so that a field forgotten in saving or loading shows up
// as a difference.
TEST_F(SettingsFile, ChangedSettingsSurviveSaveAndLoad)
{
    Settings saved;
    saved.autosubmitSolutions = true;
    // A fraction of .25 is exact in binary, so the value can be compared without a tolerance after
    // the trip through the file.
    saved.lastTimeNewsChecked = 1234567.25;
    // Set before the name, because SetPlayerName takes no slot number.
    saved.activeProfile = 3;
    saved.profiles[3].active = true;
    // The last two bytes are one accented letter in UTF-8, to show that names outside ASCII
    // survive the file.
    SettingsUtils::SetPlayerName(saved, "Ana \xC3\xA9");
    saved.profiles[3].avatarIndex = 4;
    saved.profiles[3].legalMyLevelsShown = true;
    SettingsUtils::SetAudioState(saved, false);
    ASSERT_TRUE(SettingsUtils::Save(saved));

    Settings loaded;
    SettingsUtils::Load(loaded);
    expectSameSettings(saved, loaded);
    EXPECT_STREQ("Ana \xC3\xA9", SettingsUtils::GetPlayerName(loaded).c_str());
    // Slot 0 is active by default and slot 3 was made active above.
    EXPECT_EQ(2, SettingsUtils::GetActiveProfileCount(loaded));
}

// The limit is 66 bytes, not characters, and it holds for names from a file as well as for names
// set by the player.
TEST_F(SettingsFile, LongNamesAreCutToTheFieldAtACharacterBoundary)
{
    DataDictionary dictionary;
    auto* const profile = new DataDictionary();
    profile->AddValueString("name", std::string(100, 'n').c_str());
    dictionary.AddValueDictionary("profiles_1", profile);
    writeSettings(dictionary);

    Settings settings;
    SettingsUtils::Load(settings);
    // Of the 100 letters the first 66 are kept.
    EXPECT_EQ(std::string(66, 'n'), settings.profiles[1].name);
    // The file has no entry for slot 0, so its default name stays.
    EXPECT_STREQ("Splendy Vemo", settings.profiles[0].name);

    // 65 bytes and a two-byte character: the character does not fit and is dropped whole.
    SettingsUtils::SetPlayerName(settings, (std::string(65, 'a') + "\xC3\xA9").c_str());
    // 65 + 2 = 67 bytes is one too many. Cutting at 66 would leave half a character, so the name
    // ends at 65.
    EXPECT_EQ(std::string(65, 'a'), SettingsUtils::GetPlayerName(settings).c_str());
}

TEST_F(SettingsFile, MissingKeysKeepTheirFieldsAndAMissingNameEmptiesTheName)
{
    DataDictionary dictionary;
    dictionary.AddValueBool("musicOn", false);
    // The profile has an avatar but no name and no active flag, which shows the two different
    // rules for missing keys.
    dictionary.AddValueDictionary("profiles_0", profileWith("avatarIndex", 7));
    writeSettings(dictionary);

    Settings settings;
    SettingsUtils::Load(settings);
    EXPECT_EQ(0, settings.activeProfile);
    EXPECT_TRUE(settings.profiles[0].active);
    EXPECT_EQ(7, settings.profiles[0].avatarIndex);
    // The name is the exception: once its profile is in the file, a missing name clears the
    // default.
    EXPECT_STREQ("", settings.profiles[0].name);
    EXPECT_FALSE(SettingsUtils::AudioEnabled(settings));
    SettingsUtils::SetAudioState(settings, true);
    EXPECT_TRUE(SettingsUtils::AudioEnabled(settings));
    SettingsUtils::SetAudioState(settings, false);
    EXPECT_FALSE(SettingsUtils::AudioEnabled(settings));
}

// An active profile outside the slots, and a news time that is no number, which would keep the news
// from ever being checked again.
TEST_F(SettingsFile, StoredValuesOutsideTheirRangeAreNotTaken)
{
    // Each case stores one bad value. The slots run from 0 to 5, so -1 and 6 are the nearest
    // values outside on either side.
    const struct
    {
        const char* what;
        std::function<void(DataDictionary&)> store;
    } cases[] = {
        {"profile -1", [](DataDictionary& d) { d.AddValueInteger("activeProfile", -1); }},
        {"profile 6", [](DataDictionary& d) { d.AddValueInteger("activeProfile", 6); }},
        {"profile 1000", [](DataDictionary& d) { d.AddValueInteger("activeProfile", 1000); }},
        {"news time NaN", [](DataDictionary& d) { d.AddValueDouble("lastTimeNewsChecked", std::nan("")); }},
        {"news time infinite", [](DataDictionary& d) { d.AddValueDouble("lastTimeNewsChecked", HUGE_VAL); }},
        {"news time minus infinite",
         [](DataDictionary& d) { d.AddValueDouble("lastTimeNewsChecked", -HUGE_VAL); }},
    };
    for (const auto& c : cases)
    {
        // A new dictionary for each case keeps the bad values from adding up in one file.
        DataDictionary dictionary;
        c.store(dictionary);
        writeSettings(dictionary);
        Settings settings;
        // Neither 2 nor 12.5 comes from the file, so finding them afterwards shows that a bad
        // value is skipped and not replaced or pulled into range.
        settings.activeProfile = 2;
        settings.lastTimeNewsChecked = 12.5;
        SettingsUtils::Load(settings);
        EXPECT_EQ(2, settings.activeProfile) << c.what;
        EXPECT_EQ(12.5, settings.lastTimeNewsChecked) << c.what;
    }
}

// Unlike a missing file, an unreadable one is not replaced by the defaults: its contents stay on
// disk as they were.
TEST_F(SettingsFile, UnreadableFileLeavesTheSettingsAndTheFile)
{
    write("Settings.plist", "not a settings file");
    Settings settings;
    settings.lastTimeNewsChecked = 5.0;
    SettingsUtils::Load(settings);
    EXPECT_EQ(5.0, settings.lastTimeNewsChecked);
    EXPECT_EQ("not a settings file", content("Settings.plist"));
}

// A save that fails must return false and leave the last good file whole.
TEST_F(SettingsFile, FailedSaveIsReportedAndKeepsTheOldFile)
{
    ASSERT_TRUE(SettingsUtils::Save(Settings()));
    const std::string old = content("Settings.plist");
    // A directory now occupies the name of the temporary file, so no file can be written there and
    // the save fails before Settings.plist is touched.
    std::filesystem::create_directory(path("Settings.plist.tmp"));
    Settings changed;
    changed.autosubmitSolutions = true;
    EXPECT_FALSE(SettingsUtils::Save(changed));
    EXPECT_EQ(old, content("Settings.plist"));
}

} // namespace

/*
 * Copies a Settings object to and from a property-list dictionary on disk, and reads or changes a
 * few of its fields. Load takes over a top-level key only when it is present, so a missing one
 * keeps what the caller's object already held. Both directions get the profile keys from
 * ProfileKey, and ReadProfile expects the entry keys that Save writes, so a key has to change in
 * both places. The player name functions index the profiles by activeProfile, which has to stay
 * from 0 to MaxProfiles - 1.
 */
#include "world/SettingsUtils.h"

#include "Containers/DataDictionary.h"
#include "io/AppData.h"
#include "lang/Format.h"
#include "lang/Throwable.h"
#include "world/GameState.h"
#include "world/base/TextFieldUtils.h"
#include "world/progress/SerializationUtils.h"
#include "world/progress/Settings.h"

#include <cmath>
#include <memory>

namespace zq
{

namespace
{

const char* const SettingsFile = "Settings.plist";

// Slot 0 gives "profiles_0" and slot 2 gives "profiles_2". Load and Save both use this, so after a
// change of the pattern profiles already stored are no longer found.
lang::String ProfileKey(int slot)
{
    return lang::Format("{0}_{1}", "profiles", slot).format();
}

// An error while checking counts as a missing file, so the exception does not reach Load's caller.
bool SettingsFileExists()
{
    try
    {
        return io::AppData::Exists(SettingsFile);
    }
    catch (const lang::Throwable&)
    {
        return false;
    }
}

void ReadProfile(const Containers::DataDictionary& dictionary, Settings::Profile& profile)
{
    if (dictionary.ContainsKey("active"))
    {
        profile.active = dictionary.GetValueBool("active");
    }
    // Unlike the other keys, a missing name clears the field instead of keeping the old one.
    TextFieldUtils::Copy(profile.name, Settings::NameBytes,
                         dictionary.ContainsKey("name") ? dictionary.GetValueString("name").c_str() : "");
    if (dictionary.ContainsKey("avatarIndex"))
    {
        profile.avatarIndex = dictionary.GetValueInteger("avatarIndex");
    }
    if (dictionary.ContainsKey("legalMyLevelsShown"))
    {
        profile.legalMyLevelsShown = dictionary.GetValueBool("legalMyLevelsShown");
    }
}

} // namespace

void SettingsUtils::Load(Settings& settings)
{
    // Writing first gives the read below a file to find, and what it reads back is what the caller
    // passed in.
    if (!SettingsFileExists())
    {
        Save(settings);
    }
    const std::unique_ptr<Containers::DataDictionary> dictionary(
        SerializationUtils::LoadDictionary(SettingsFile, false, SerializationUtils::MaxSettingsFileBytes));
    if (!dictionary)
    {
        return;
    }
    if (dictionary->ContainsKey("soundEffectsOn"))
    {
        settings.soundEffectsOn = dictionary->GetValueBool("soundEffectsOn");
    }
    if (dictionary->ContainsKey("musicOn"))
    {
        settings.musicOn = dictionary->GetValueBool("musicOn");
    }
    if (dictionary->ContainsKey("autosubmitSolutions"))
    {
        settings.autosubmitSolutions = dictionary->GetValueBool("autosubmitSolutions");
    }
    // A time that is not a number would keep the news from ever being checked again.
    if (dictionary->ContainsKey("lastTimeNewsChecked") &&
        std::isfinite(dictionary->GetValueDouble("lastTimeNewsChecked")))
    {
        settings.lastTimeNewsChecked = dictionary->GetValueDouble("lastTimeNewsChecked");
    }
    // The active profile indexes the profile slots, so a stored value outside them is not taken.
    if (dictionary->ContainsKey("activeProfile"))
    {
        const int active = dictionary->GetValueInteger("activeProfile");
        // Both -1 and MaxProfiles itself are refused, and the previous activeProfile stays.
        if (active >= 0 && active < Settings::MaxProfiles)
        {
            settings.activeProfile = active;
        }
    }
    // A slot whose entry comes back null keeps its present contents.
    for (int slot = 0; slot < Settings::MaxProfiles; ++slot)
    {
        const Containers::DataDictionary* const profile = dictionary->GetValueDictionary(ProfileKey(slot));
        if (profile)
        {
            ReadProfile(*profile, settings.profiles[slot]);
        }
    }
}

bool SettingsUtils::Save(const Settings& settings)
{
    Containers::DataDictionary dictionary;
    dictionary.AddValueBool("soundEffectsOn", settings.soundEffectsOn);
    dictionary.AddValueBool("musicOn", settings.musicOn);
    dictionary.AddValueBool("autosubmitSolutions", settings.autosubmitSolutions);
    dictionary.AddValueDouble("lastTimeNewsChecked", settings.lastTimeNewsChecked);
    dictionary.AddValueInteger("activeProfile", settings.activeProfile);
    for (int slot = 0; slot < Settings::MaxProfiles; ++slot)
    {
        const Settings::Profile& profile = settings.profiles[slot];
        std::unique_ptr<Containers::DataDictionary> entry(new Containers::DataDictionary());
        entry->AddValueBool("active", profile.active);
        entry->AddValueString("name", profile.name);
        entry->AddValueInteger("avatarIndex", profile.avatarIndex);
        entry->AddValueBool("legalMyLevelsShown", profile.legalMyLevelsShown);
        // release() ends the unique_ptr's hold, so this function no longer frees the entry once it
        // is handed to the dictionary.
        dictionary.AddValueDictionary(ProfileKey(slot), entry.release());
    }
    return SerializationUtils::SaveDictionary(dictionary, SettingsFile);
}

int SettingsUtils::GetActiveProfileCount(const Settings& settings)
{
    int count = 0;
    for (const Settings::Profile& profile : settings.profiles)
    {
        count += profile.active ? 1 : 0;
    }
    return count;
}

lang::String SettingsUtils::GetPlayerName(const Settings& settings)
{
    return settings.profiles[settings.activeProfile].name;
}

void SettingsUtils::SetPlayerName(Settings& settings, const lang::String& name)
{
    TextFieldUtils::Copy(settings.profiles[settings.activeProfile].name, Settings::NameBytes, name.c_str());
}

bool SettingsUtils::AudioEnabled(const Settings& settings)
{
    return settings.soundEffectsOn && settings.musicOn;
}

void SettingsUtils::SetAudioState(Settings& settings, bool on)
{
    // After a call with false the effects flag is false and the music flag true, so AudioEnabled
    // gives false; after a call with true both are set and it gives true. The two functions
    // therefore agree whatever the music flag was before.
    settings.soundEffectsOn = on;
    settings.musicOn = true;
}

bool SettingsUtils::AudioEnabled(const GameState& state)
{
    return AudioEnabled(state.settings);
}

void SettingsUtils::SetAudioState(GameState& state, bool on)
{
    SetAudioState(state.settings, on);
}

} // namespace zq

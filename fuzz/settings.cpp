// The settings reader: the input is "Settings.plist" as property-list text, stored enciphered in the data
// directory. The settings keep the active profile among the profile slots, every name inside its field
// and a news time that is a number. Saved, they load back with the same values, and once their names are
// as the writer writes them, as the same settings.

#include "world/progress/Settings.h"
#include "support/DataDirectory.h"
#include "support/FuzzTarget.h"
#include "support/require.h"
#include "world/SettingsUtils.h"

#include <cmath>
#include <cstring>
#include <string>

namespace
{

bool SameSettings(const zq::Settings& a, const zq::Settings& b, bool withNames)
{
    if (a.soundEffectsOn != b.soundEffectsOn || a.musicOn != b.musicOn ||
        a.autosubmitSolutions != b.autosubmitSolutions || a.lastTimeNewsChecked != b.lastTimeNewsChecked ||
        a.activeProfile != b.activeProfile)
    {
        return false;
    }
    for (int i = 0; i < zq::Settings::MaxProfiles; ++i)
    {
        const zq::Settings::Profile& p = a.profiles[i];
        const zq::Settings::Profile& q = b.profiles[i];
        if (p.active != q.active || (withNames && std::strcmp(p.name, q.name) != 0) ||
            p.avatarIndex != q.avatarIndex || p.legalMyLevelsShown != q.legalMyLevelsShown)
        {
            return false;
        }
    }
    return true;
}

void Check(const zq::Settings& settings)
{
    fuzz::require(settings.activeProfile >= 0 && settings.activeProfile < zq::Settings::MaxProfiles,
                  "the active profile is a profile slot");
    fuzz::require(std::isfinite(settings.lastTimeNewsChecked), "the news time is a number");
    for (const zq::Settings::Profile& profile : settings.profiles)
    {
        fuzz::require(std::memchr(profile.name, 0, sizeof profile.name) != nullptr,
                      "a name ends inside its field");
    }
    fuzz::require(zq::SettingsUtils::GetActiveProfileCount(settings) <= zq::Settings::MaxProfiles,
                  "no more active profiles than slots");
    zq::SettingsUtils::GetPlayerName(settings);
    zq::SettingsUtils::AudioEnabled(settings);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::DataDirectory& directory = fuzz::DataDirectory::instance();
    directory.putEnciphered("Settings.plist", std::string(reinterpret_cast<const char*>(data), size));
    zq::Settings settings;
    zq::SettingsUtils::Load(settings);
    Check(settings);
    fuzz::require(zq::SettingsUtils::Save(settings), "loaded settings save");
    zq::Settings saved;
    zq::SettingsUtils::Load(saved);
    fuzz::require(SameSettings(settings, saved, false), "saved settings load back with the same values");
    fuzz::require(zq::SettingsUtils::Save(saved), "settings save again");
    zq::Settings again;
    zq::SettingsUtils::Load(again);
    fuzz::require(SameSettings(saved, again, true), "saved settings load back as the same settings");
    return 0;
}

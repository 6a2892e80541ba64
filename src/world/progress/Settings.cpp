/*
 * Builds the settings a new player starts with: every slot is emptied first, then slot 0 is filled
 * to match activeProfile 0.
 */
#include "world/progress/Settings.h"

#include "world/base/TextFieldUtils.h"

#include <cstring>

namespace zq
{

const char* const SettingsParams::DefaultPlayerName = "Splendy Vemo";

Settings::Settings()
    : profileCount(MaxProfiles), soundEffectsOn(true), musicOn(true), autosubmitSolutions(false),
      lastTimeNewsChecked(0.0), activeProfile(0)
{
    for (Profile& profile : profiles)
    {
        profile.active = false;
        // Clearing the whole array leaves no stray bytes behind a short name.
        std::memset(profile.name, 0, sizeof profile.name);
        profile.avatarIndex = -1;
        profile.legalMyLevelsShown = false;
    }
    profiles[0].active = true;
    TextFieldUtils::Copy(profiles[0].name, NameBytes, SettingsParams::DefaultPlayerName);
    profiles[0].avatarIndex = 0;
}

} // namespace zq

#pragma once

#include <cstdint>

namespace zq
{

// Built-in values of the player settings.
struct SettingsParams
{
    static const char* const DefaultPlayerName;
};

// What the player chooses outside the levels: audio, automatic submission of solutions, the last news
// check and up to six player profiles. Stored whole in "Settings.plist".
struct Settings
{
    static const int MaxProfiles = 6;
    // A zero-terminated name of up to 66 bytes.
    static const int NameBytes = 67;

    struct Profile
    {
        // The slot is in use.
        bool active;
        char name[NameBytes];
        int32_t avatarIndex;
        // The legal notice of the own-levels screen was shown.
        bool legalMyLevelsShown;
    };

    // Always MaxProfiles.
    int32_t profileCount;
    // The one audio switch; see SettingsUtils::SetAudioState.
    bool soundEffectsOn;
    bool musicOn;
    bool autosubmitSolutions;
    double lastTimeNewsChecked;
    int32_t activeProfile;
    Profile profiles[MaxProfiles];

    // Audio on, profile 0 active under the default name with avatar 0, the other slots unused.
    Settings();
};

} // namespace zq

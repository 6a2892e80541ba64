#pragma once

#include "lang/String.h"

namespace zq
{

struct GameState;
struct Settings;

// Reads and writes the settings file "Settings.plist" and answers questions about the settings.
class SettingsUtils
{
public:
    // Writes the current settings first when the file is missing; a file that cannot be read leaves the
    // settings as they are.
    static void Load(Settings& settings);
    // True once the new file has replaced the old one; on failure the old file stays.
    static bool Save(const Settings& settings);

    static int GetActiveProfileCount(const Settings& settings);
    static lang::String GetPlayerName(const Settings& settings);
    // Cut to the name field at a character boundary.
    static void SetPlayerName(Settings& settings, const lang::String& name);

    // Sound effects and music both on.
    static bool AudioEnabled(const Settings& settings);
    // The game's one audio switch: it sets the sound effects and always turns music on.
    static void SetAudioState(Settings& settings, bool on);
    // The same for the game state's settings.
    static bool AudioEnabled(const GameState& state);
    static void SetAudioState(GameState& state, bool on);
};

} // namespace zq

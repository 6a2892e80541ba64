/*
 * Flips the sound setting in the game state, writes it to the settings file and brings the audio
 * system into line.
 */
#include "screens/menus/SoundSwitch.h"

#include "lang/Debug.h"
#include "play/resources/AudioSystemUtils.h"
#include "world/GameState.h"
#include "world/SettingsUtils.h"

namespace UI
{

bool SoundSwitch::Flip(zq::GameState& game, zq::AudioSystem* audio)
{
    // The state to change to, used for both the setting and the sound.
    const bool on = !zq::SettingsUtils::AudioEnabled(game);
    zq::SettingsUtils::SetAudioState(game, on);
    const bool saved = zq::SettingsUtils::Save(game.settings);
    // A failed write is only logged: the new setting holds in memory, and the caller learns of the
    // failure from the result.
    if (!saved)
    {
        lang::Debug::printf("Settings.plist: the sound setting could not be saved\n");
    }
    if (audio)
    {
        if (on)
        {
            zq::AudioSystemUtils::Unmute(*audio);
        }
        else
        {
            zq::AudioSystemUtils::Mute(*audio);
        }
    }
    return saved;
}

} // namespace UI

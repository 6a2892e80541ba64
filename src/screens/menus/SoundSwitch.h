#pragma once

namespace zq
{
struct AudioSystem;
struct GameState;
} // namespace zq

namespace UI
{

// The sound switch of the screens that offer one: the setting flipped and saved at once, and the sound
// muted or unmuted to match.
class SoundSwitch
{
public:
    // False when the settings file could not be written; the sound follows the new setting all the same.
    static bool Flip(zq::GameState& game, zq::AudioSystem* audio);
};

} // namespace UI

#pragma once

#include "play/resources/AudioSystem.h"
#include "world/SoundPlayer.h"

namespace zq
{

// Plays the world's sounds as tracked effects through the game's audio system.
class EffectSoundPlayer : public SoundPlayer
{
public:
    explicit EffectSoundPlayer(AudioSystem& audioSystem) : audio(audioSystem) {}

    void PlaySound(int soundId, float volume, const Vec2& position) override;

private:
    AudioSystem& audio;
};

} // namespace zq

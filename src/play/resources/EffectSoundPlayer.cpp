/*
 * Forwards each world sound to the sound system, adding the audio system it plays through.
 */
#include "play/resources/EffectSoundPlayer.h"

#include "play/resources/SoundSystemUtils.h"

namespace zq
{

void EffectSoundPlayer::PlaySound(int soundId, float volume, const Vec2& position)
{
    SoundSystemUtils::Play(soundId, volume, position, audio);
}

} // namespace zq

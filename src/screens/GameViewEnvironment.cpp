/*
 * Answers the views' questions about screen size, anchor correction, button sounds and version
 * from the game's own parameters and systems. It holds no state, so a changed parameter shows at
 * the next call.
 */
#include "screens/GameViewEnvironment.h"

#include "play/resources/SoundSystemUtils.h"
#include "shell/GameParams.h"
#include "world/progress/Version.h"
#include "world/records/AudioId.h"

namespace UI
{

namespace
{

constexpr float ButtonSoundVolume = 0.2f;

} // namespace

UISize GameViewEnvironment::NativeScreenSize() const
{
    return {static_cast<float>(zq::GameParams::NativeScreenWidth),
            static_cast<float>(zq::GameParams::NativeScreenHeight)};
}

UIPoint GameViewEnvironment::AnchorAspectCorrection() const
{
    return {zq::GameParams::AnchorAspectCorrectionFactor[0], zq::GameParams::AnchorAspectCorrectionFactor[1]};
}

void GameViewEnvironment::PlayButtonSound(ButtonSound sound, zq::AudioSystem& audio)
{
    // Any sound other than SOUND_PRESS plays the release sound, at the same volume.
    const int id = sound == SOUND_PRESS ? zq::AudioId::UIButtonPush : zq::AudioId::UIButtonRelease;
    zq::SoundSystemUtils::Play(id, ButtonSoundVolume, {0, 0}, audio);
}

lang::String GameViewEnvironment::VersionText() const
{
    return zq::Version::Get();
}

} // namespace UI

/*
 * Sets the state before Init: silent, unmuted and without an output.
 */
#include "play/resources/AudioSystem.h"

namespace zq
{

AudioSystem::AudioSystem() : output(nullptr), masterVolume(1.0f), playing() {}

} // namespace zq

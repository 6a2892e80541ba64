/*
 * Starts disabled, so play requests are ignored until enabled is set.
 */
#include "play/resources/BackgroundMusic.h"

namespace zq
{

BackgroundMusic::BackgroundMusic()
    : enabled(false), state(Stopped), current(AudioId::None), requested(AudioId::None)
{
}

} // namespace zq

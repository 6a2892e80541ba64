#include "play/resources/SoundRenderer.h"

namespace zq
{

void SoundRenderer::Render(WorldState&, const GameResources&, AudioSystem&) {}

void SoundRenderer::StopLoopingSounds(WorldState&, AudioSystem&) {}

} // namespace zq

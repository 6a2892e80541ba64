#include "play/render/GameRenderer.h"

namespace zq
{

void GameRenderer::Render(const GameRenderState&, GraphicsDevice&, const WorldState&, const VisualWorldState&,
                          const Toolbox&, const GameResources&)
{
}

} // namespace zq

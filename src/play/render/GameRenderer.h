#pragma once

#include "play/effects/VisualWorldState.h"
#include "play/render/GameRenderState.h"
#include "play/render/GraphicsDevice.h"
#include "play/resources/GameResources.h"
#include "play/toolbox/Toolbox.h"
#include "world/items/WorldState.h"

namespace zq
{

// Draws one frame of the level screen from the frame driver's render state.
class GameRenderer
{
public:
    // Draws nothing yet: the world's pictures are not drawn so far.
    static void Render(const GameRenderState& state, GraphicsDevice& device, const WorldState& world,
                       const VisualWorldState& visual, const Toolbox& toolbox,
                       const GameResources& resources);
};

} // namespace zq

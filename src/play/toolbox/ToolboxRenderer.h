#pragma once

#include "play/render/GraphicsDevice.h"
#include "play/render/SpriteRenderer.h"
#include "play/resources/GameResources.h"
#include "play/toolbox/ToolboxRenderState.h"
#include "world/records/Toolbox.h"

namespace zq
{

struct GameState;

// Draws the toolbox from the UI elements page: the tray's tiles and end cap laid out to the left of the
// button as far as the tray is pulled out, the slots' icons with their count badges clipped to the
// strip, then the button over it, all in native screen pixels around the button's centre.
class ToolboxRenderer
{
public:
    // Sets and restores its own model-view matrix; reads only the toolbox and the resources.
    static void Render(const GameState* gameState, const Toolbox& toolbox, const ToolboxRenderState& state,
                       GraphicsDevice& device, const GameResources& resources);
};

// The tray's background: tiles of the UI elements page laid leftwards from the button's centre over the
// eject length, each the middle 90 % of its frame and the last cut to what remains of the length, added
// to the caller's batch; a batch too full for the next tile is drawn and emptied first.
void renderBackground(SpriteRenderer::Vertices& vertices, SpriteRenderer::Indices& indices,
                      const SpritePage& uiPage, float ejectLength, GraphicsDevice& device);

// The UI elements frame of the badge that shows a count: counts above 30 show the 30 badge, negative
// counts none (-1).
int spriteIdFromAmount(int count);

} // namespace zq

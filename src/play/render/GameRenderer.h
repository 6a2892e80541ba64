#pragma once

#include "play/render/GameRenderState.h"
#include "play/render/GraphicsDevice.h"
#include "play/render/SpritePage.h"
#include "play/resources/GameResources.h"
#include "world/base/HandleManager.h"
#include "world/base/math/Rect.h"
#include "world/items/WorldState.h"
#include "world/physics/PhysicsObject.h"
#include "world/records/Toolbox.h"
#include "world/records/VisualWorldState.h"

namespace zq
{

// Draws one frame of the level screen with the GL directly, on the context the UI shares: the location
// background, the items in their fixed layer order, the foregrounds, the goal markers and particles,
// the toolbox tray, and over everything the handled item with its marks and the tutorial hand's
// pictures. Items are drawn through one shared sprite batch, one flush per item layer. A sheet stays
// bound from one draw to the next; every entry below unbinds it once at its end, so that the engine's
// state cache, which the widgets draw through, holds the truth.
class GameRenderer
{
public:
    // The whole frame: clear, world, tray, selection, hand slots. Leaves the matrices set to the world
    // camera and the colour opaque white.
    static void Render(const GameRenderState& state, GraphicsDevice& device, const WorldState& world,
                       const VisualWorldState& visual, const Toolbox& toolbox,
                       const GameResources& resources);
    // The frame's first part: the clear and the world layers under the world camera.
    static void RenderLevel(const GameRenderState& state, GraphicsDevice& device, const WorldState& world,
                            const VisualWorldState& visual, const GameResources& resources);
    // The rest, over the level: the tray, the selection and the hand slots; the UI may have drawn in
    // between. Leaves the matrices set to the world camera and the colour opaque white.
    static void RenderOverlays(const GameRenderState& state, GraphicsDevice& device, const WorldState& world,
                               const VisualWorldState& visual, const Toolbox& toolbox,
                               const GameResources& resources);
    // The world layers only, with the current matrices.
    static void RenderWorld(const GameRenderState& state, GraphicsDevice& device, const WorldState& world,
                            const VisualWorldState& visual, const GameResources& resources);
    // The camera, a dark blue clear and the world layers, without tray, marks or hand slots, into the
    // current framebuffer.
    static void RenderWorldForScreenshot(const WorldState& world, const VisualWorldState& visual,
                                         GraphicsDevice& device, const GameResources& resources);
    // The world into a framebuffer slot of the device, at the size of a 1024 x 768 screen scaled to the
    // width of the current viewport; the slot before is made current again.
    static void RenderWorldToFrameBuffer(const WorldState& world, const VisualWorldState& visual, int slot,
                                         GraphicsDevice& device, const GameResources& resources);

    // One object's back layer (pass 1) or front layer (pass 0).
    static void RenderItemLayer(const PhysicsObject& object, int pass, const HandleManager& handles,
                                const VisualWorldState& visual, GraphicsDevice& device,
                                const SpritePage& page, const GameRenderState& state);
    static void RenderAttachmentPoints(const PhysicsObject& object, GraphicsDevice& device,
                                       const SpritePage& page, const GameRenderState& state);

    // The level's drawing area in virtual screen units for the current screen.
    static Rect WorldViewport();
};

} // namespace zq

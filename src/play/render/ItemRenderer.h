#pragma once

#include "play/render/GameRenderState.h"
#include "play/render/GraphicsDevice.h"
#include "play/render/SpriteBatch.h"
#include "play/render/SpritePage.h"
#include "world/base/HandleManager.h"
#include "world/base/math/Vec2.h"
#include "world/physics/PhysicsObject.h"
#include "world/records/VisualWorldState.h"

namespace zq
{

// Draws one physics object from frames of the items page: the sprites of a layer go into the batch in
// the object's own frame and are drawn in one flush under its transform, tinted when it is fixed under
// the spotlight or a ghost; ropes and the zip line's cable are strips in world coordinates.
class ItemRenderer
{
public:
    static constexpr int BackPass = 1;
    static constexpr int FrontPass = 0;

    // Draws nothing for an object that is not valid, whose type has no layer in the pass, or whose
    // record is gone (except the book, which shows its missing-record frame).
    static void RenderLayer(const PhysicsObject& object, int pass, const HandleManager& handles,
                            const VisualWorldState& visual, GraphicsDevice& device, const SpritePage& page,
                            const GameRenderState& state, SpriteBatch& batch);
    // The pins of snapped and attached points, other than pipe ends; none for ropes, dolls and zip lines.
    static void RenderAttachmentPoints(const PhysicsObject& object, GraphicsDevice& device,
                                       const SpritePage& page, const GameRenderState& state,
                                       SpriteBatch& batch);
    // Draws and empties the batch under the object's transform moved by the offset, with its tint.
    static void Flush(const PhysicsObject& object, const Vec2& offset, GraphicsDevice& device,
                      const SpritePage& page, const GameRenderState& state, SpriteBatch& batch);
    // The texture environment that mixes the texture with the fixed-item orange, the texture keeping
    // weight (1 - t) / 2 + 1 / 2 at spotlight strength t; ModulateTexture undoes it.
    static void SpotlightTexture(float strength);
    static void ModulateTexture();
    // Whether the object shows the spotlight's tint or the ghost's.
    static bool Spotlit(const PhysicsObject& object, const GameRenderState& state);
    static bool Ghost(const PhysicsObject& object);
};

} // namespace zq

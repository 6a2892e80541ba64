/*
 * Collects quads in a batch and draws the toolbox in three passes: tray and end cap, clipped slot
 * contents, then the button. The batch is drawn between passes because the scissor applies when
 * quads are drawn, not when they are added. The passes share one pair of vertex and index arrays
 * and a model-view matrix moved to the button's centre, so tray positions are negative x values.
 * The free functions for the background and the badge frames need no toolbox.
 */
#include "play/toolbox/ToolboxRenderer.h"

#include "gr/GLFunctions.h"
#include "play/render/SpriteRenderer.h"
#include "play/toolbox/ToolboxUtils.h"
#include "shell/GameParams.h"
#include "world/items/ItemInfos.h"
#include "world/records/CountedArrayStorage.h"

#include <algorithm>
#include <cmath>

namespace zq
{

namespace
{

const int ButtonFrame = 71;
const int ButtonSymbolFrame = 72;
const int TileFrame = 75;
const int EndCapFrame = 76;
const int BatchSize = 1024;
// The badges of 0, 1, 2..7, 8..17, 18..27 and 28..30 lie in these runs of frames.
const int HighestBadgeCount = 30;

// The part of a tile's width that is laid: its edges are shaded to end a tray, not to join tiles.
const float TileUsedWidth = 0.9f;
const float EndCapUsedWidth = 0.95f;
// Badges sit this far up the tray, as a share of the tile's height.
const float BadgeHeightOnTray = 0.43f;

using VertexStorage = CountedArrayStorage<SpriteVertex, BatchSize>;
using IndexStorage = CountedArrayStorage<unsigned short, BatchSize>;

// A batch of quads over the UI elements page that draws itself whenever another quad would not fit.
class Batch
{
public:
    // Only references are kept, so the arrays, page and device must outlive the batch, and two
    // batches over the same arrays add to the same quads.
    Batch(SpriteRenderer::Vertices& batchVertices, SpriteRenderer::Indices& batchIndices,
          const SpritePage& uiPage, GraphicsDevice& graphicsDevice)
        : vertices(batchVertices), indices(batchIndices), page(uiPage), device(graphicsDevice)
    {
    }

    bool Has(int frame) const { return frame >= 0 && frame < page.frames.count; }
    const Rect& Source(int frame) const { return page.frames.elements[frame].rect; }
    // The absolute value makes the size independent of the direction in which the frame's edges
    // are stored.
    float Width(int frame) const { return std::fabs(Source(frame).right - Source(frame).left); }
    float Height(int frame) const { return std::fabs(Source(frame).top - Source(frame).bottom); }

    void Centered(int frame, const Vec2& position)
    {
        if (Has(frame))
        {
            MakeRoom();
            SpriteRenderer::AddQuadCenteredAt(vertices, indices, frame, position, page, 1.0f);
        }
    }

    void CenteredPart(const Rect& source, const Vec2& position)
    {
        MakeRoom();
        SpriteRenderer::AddQuadCenteredAtWithSrcRect(vertices, indices, position, source, page, 1.0f);
    }

    void Scaled(int frame, const Vec2& position, float scale)
    {
        if (Has(frame))
        {
            MakeRoom();
            SpriteRenderer::AddQuadCenteredAtWithScale(vertices, indices, frame, position, Vec2{scale, scale},
                                                       page, 1.0f, false);
        }
    }

    void Draw()
    {
        SpriteRenderer::Render(vertices, indices, page.texture, BlendingType::PremultipliedAlpha, device);
    }

private:
    void MakeRoom()
    {
        // A quad takes 4 vertices and 6 indices. With room for 1024 of each the indices run out
        // first: 170 quads use 1020, and the next one causes a draw. This relies on drawing to
        // empty both arrays.
        if (vertices.count + 4 > vertices.capacity || indices.count + 6 > indices.capacity)
        {
            Draw();
        }
    }

    SpriteRenderer::Vertices& vertices;
    SpriteRenderer::Indices& indices;
    const SpritePage& page;
    GraphicsDevice& device;
};

// The end cap beyond the tiles, its right edge at the tiles' left end.
void AddEndCap(Batch& batch, float eject)
{
    if (batch.Has(EndCapFrame))
    {
        const Rect& cap = batch.Source(EndCapFrame);
        const float centre = (cap.left + cap.right) / 2.0f;
        const float width = batch.Width(EndCapFrame);
        // Keeps the frame from its left edge to 95 % of its width, dropping the strip that would
        // meet the tiles. For a frame 100 wide and an eject length of 200, the part is 95 wide and
        // centred at -247.5, so it covers -295 to -200.
        const Rect used{cap.top, cap.bottom, centre - width / 2.0f,
                        centre + (EndCapUsedWidth - 0.5f) * width};
        batch.CenteredPart(used, Vec2{-(eject + EndCapUsedWidth / 2.0f * width), 0.0f});
    }
}

// The strip from X - E to X over the screen's height, in the window's pixels for its orientation.
void ScissorStrip(float x, float eject)
{
    // A negative size is an error for glScissor, so the strip is at least 0 wide.
    const int strip = static_cast<int>(std::max(eject, 0.0f));
    const int width = GameParams::NativeScreenWidth;
    const int height = GameParams::NativeScreenHeight;
    const int left = static_cast<int>(x - eject);
    const int fromRight = static_cast<int>(static_cast<float>(width) - x);
    const gr::GLFunctions& gl = gr::GLFunctions::load();
    // glScissor counts from the window's lower left corner and knows nothing of the model-view
    // matrix. In orientations 1 and 3 the strip therefore runs along the window's y axis, and in 1
    // and 2 it is measured from the screen's right edge. With a width of 480, x at 400 and an
    // eject length of 150, it starts at 250 from the left or 80 from the right.
    switch (GameParams::Orientation)
    {
    case 1:
        gl.glScissor(0, fromRight, height, strip);
        break;
    case 2:
        gl.glScissor(fromRight, 0, strip, height);
        break;
    case 3:
        gl.glScissor(0, left, height, strip);
        break;
    default:
        gl.glScissor(left, 0, strip, height);
        break;
    }
}

void AddSlots(Batch& batch, const Toolbox& toolbox)
{
    const float eject = toolbox.ejectLength;
    // Rounding down here and up for the end keeps slots that are only partly in view; the scissor
    // cuts them. The limits keep the indices within the filled slots, whatever the scroll
    // position.
    const int first = std::max(static_cast<int>(std::floor(toolbox.screenToUniform(toolbox.scroll))), 0);
    const int last = std::min(static_cast<int>(std::ceil(toolbox.screenToUniform(eject + toolbox.scroll))),
                              toolbox.slotCount);
    const float badgeY = batch.Has(TileFrame) ? BadgeHeightOnTray * batch.Height(TileFrame) : 0.0f;
    for (int i = first; i < last; ++i)
    {
        const ToolboxSlot& slot = toolbox.slots[i];
        const int icon = ItemInfos[slot.type].toolboxFrameIndex;
        const Vec2 centre = ToolboxUtils::GetCenterForSlot(toolbox, i);
        batch.Centered(icon, centre);
        // A single item, or none, shows no badge.
        const int badge = slot.count > 1 ? spriteIdFromAmount(slot.count) : -1;
        if (badge >= 0 && batch.Has(badge) && batch.Has(icon))
        {
            // The badge hangs over the icon's left edge by a fifth of its own width. With the icon
            // 60 wide and centred at -100 and the badge 20 wide, x is -100 - 30 - 6 = -136, so the
            // badge ends at -126 and the icon begins at -130.
            const float x = centre.x - 0.5f * batch.Width(icon) - 0.3f * batch.Width(badge);
            batch.Centered(badge, Vec2{x, badgeY - 0.5f * batch.Height(badge)});
        }
    }
}

} // namespace

void renderBackground(SpriteRenderer::Vertices& vertices, SpriteRenderer::Indices& indices,
                      const SpritePage& uiPage, float ejectLength, GraphicsDevice& device)
{
    Batch batch(vertices, indices, uiPage, device);
    // The width is checked as well because the number of tiles comes from dividing by it.
    if (!batch.Has(TileFrame) || batch.Width(TileFrame) <= 0.0f)
    {
        return;
    }
    const Rect& tile = batch.Source(TileFrame);
    const float centre = (tile.left + tile.right) / 2.0f;
    const float w = TileUsedWidth * batch.Width(TileFrame);
    const Rect used{tile.top, tile.bottom, centre - w / 2.0f, centre + w / 2.0f};
    // With a frame 100 wide, w is 90, and an eject length of 200 makes 2.22 tiles: two whole ones
    // centred at -45 and -135, and a remainder 20 wide.
    const float tiles = ejectLength > 0.0f ? ejectLength / w : 0.0f;
    const int whole = static_cast<int>(std::floor(tiles));
    for (int k = 0; k < whole; ++k)
    {
        batch.CenteredPart(used, Vec2{-w / 2.0f - static_cast<float>(k) * w, 0.0f});
    }
    const float f = tiles - static_cast<float>(whole);
    if (f > 0.0f)
    {
        // The remainder is cut from the middle of the frame, like the whole tiles. In the example
        // above it is centred at 10 - 200 = -190 and covers -200 to -180, ending exactly at the
        // eject length.
        const Rect part{tile.top, tile.bottom, centre - f * w / 2.0f, centre + f * w / 2.0f};
        batch.CenteredPart(part, Vec2{f * w / 2.0f - ejectLength, 0.0f});
    }
}

void ToolboxRenderer::Render(const GameState*, const Toolbox& toolbox, const ToolboxRenderState&,
                             GraphicsDevice& device, const GameResources& resources)
{
    const gr::GLFunctions& gl = gr::GLFunctions::load();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    gl.glLoadIdentity();
    gl.glTranslatef(toolbox.positionX, toolbox.positionY, 0.0f);

    VertexStorage vertices;
    IndexStorage indices;
    Batch batch(vertices, indices, resources.uiElementsPage, device);
    // Works on the same arrays as the batch here, so the end cap is appended to the tiles still
    // waiting there.
    renderBackground(vertices, indices, resources.uiElementsPage, toolbox.ejectLength, device);
    AddEndCap(batch, toolbox.ejectLength);
    // Must come before the scissor is switched on: the end cap lies beyond the strip and would be
    // clipped away.
    batch.Draw();

    GLint previousBox[4] = {0, 0, 0, 0};
    // The scissor box is global state, so the caller's is kept and put back after the slots.
    gl.glGetIntegerv(GL_SCISSOR_BOX, previousBox);
    gl.glEnable(GL_SCISSOR_TEST);
    ScissorStrip(toolbox.positionX, toolbox.ejectLength);
    AddSlots(batch, toolbox);
    // Draws the slots while the strip still applies; left waiting, they would go out unclipped
    // with the button.
    batch.Draw();
    gl.glScissor(previousBox[0], previousBox[1], previousBox[2], previousBox[3]);
    gl.glDisable(GL_SCISSOR_TEST);

    batch.Scaled(ButtonFrame, Vec2{0.0f, 0.0f}, toolbox.buttonScale);
    batch.Scaled(ButtonSymbolFrame, Vec2{0.0f, 0.0f}, toolbox.buttonScale);
    batch.Draw();
    // The current colour is not part of the matrix stack, so it is set to white separately for
    // whatever is drawn next.
    gl.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    gl.glPopMatrix();
}

int spriteIdFromAmount(int count)
{
    if (count < 0)
    {
        return -1;
    }
    // The frames are not in the order of the counts, so each run has its own base: 5 gives 65 + 3
    // = 68, 12 gives 44, 23 gives 56, and 95 is shown as 30 with frame 64.
    const int shown = std::min(count, HighestBadgeCount);
    if (shown == 0)
    {
        return 50;
    }
    if (shown == 1)
    {
        return 61;
    }
    if (shown <= 7)
    {
        return 65 + (shown - 2);
    }
    if (shown <= 17)
    {
        return 40 + (shown - 8);
    }
    if (shown <= 27)
    {
        return 51 + (shown - 18);
    }
    return 62 + (shown - 28);
}

} // namespace zq

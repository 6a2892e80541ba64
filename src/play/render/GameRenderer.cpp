/*
 * Paints a frame of the game with fixed-function GL, back to front: background, items, radio
 * waves, foreground pieces, goal markers and particles, then the toolbox, the handled item and the
 * hand slots. The camera turns depth writes off, so the order of calls decides what covers what.
 * Positions are in metres and WorldCamera maps them to the screen, so it has to run before
 * DrawWorld. Sprites of items, waves and markers go through one shared batch. The level and the
 * overlays can be drawn in one call or separately, as each sets up the camera for itself.
 */
#include "play/render/GameRenderer.h"

#include "gr/EGL_State.h"
#include "gr/GLFunctions.h"
#include "play/render/ItemRenderer.h"
#include "play/render/PrimitiveDrawUtils.h"
#include "play/render/SpriteBatch.h"
#include "play/render/SpriteRenderer.h"
#include "play/render/VisibilitySortingUtils.h"
#include "play/toolbox/ToolboxRenderer.h"
#include "shell/GameParams.h"
#include "world/base/Field.h"
#include "world/base/math/ColorUtils.h"
#include "world/base/math/GameMath.h"
#include "world/items/GameItemCollectionUtils.h"
#include "world/items/ItemInfos.h"
#include "world/items/ItemType.h"
#include "world/items/WorldStateUtils.h"
#include "world/items/bodies/PhysicsObjectTemplates.h"
#include "world/items/machines/RadioController.h"
#include "world/items/machines/Truck.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace zq
{

namespace
{

const float DegreesPerRadian = 57.29579f;
// How far below the world origin the location pictures start.
const float PictureDrop = -0.432f;
const uint32_t NormalTint = 0xFFA4C8EE;
const uint32_t AlertTint = 0xFFE04400;

// Frames of the items page.
const int SimulationRingFrame = 100;
const int FlipMarkFrame = 44;
const int SpotlightMarkFrame = 58;
const int SetUpRingFrame = 139;
const int WaveFrame = 146;

// Types with a layer behind other items, in painting order. Membership also decides when pins are
// drawn: HasBackLayer searches this table, so adding a type moves its pins to the back pass.
// Billboard is in neither of the other rows, so it is drawn in this pass alone.
const int BackRow[] = {
    ItemType::Billboard, ItemType::Pulley,    ItemType::Shelf,         ItemType::ZipLine,
    ItemType::Pipe,      ItemType::Pipe90,    ItemType::LaundryBasket, ItemType::Bucket,
    ItemType::Scissors,  ItemType::Slingshot, ItemType::Truck,
};
// Painting order of the front layers: a later type covers an earlier one, so moving an entry
// changes what overlaps on screen.
const int FrontRow[] = {
    ItemType::Hook,       ItemType::BoxingGlove,   ItemType::Rope,
    ItemType::Scissors,   ItemType::TrapdoorLever, ItemType::Balloon,
    ItemType::BouncyBall, ItemType::TennisBall,    ItemType::BowlingBall,
    ItemType::SoccerBall, ItemType::BilliardsBall, ItemType::Pinball,
    ItemType::Book,       ItemType::ZipLine,       ItemType::RadioController,
    ItemType::Bumper,     ItemType::Spring,        ItemType::Dart,
    ItemType::Skateboard, ItemType::FishBowl,      ItemType::Helicopter,
    ItemType::PiggyBank,  ItemType::Doll,          ItemType::PaperPlane,
    ItemType::Slingshot,  ItemType::Magnet,        ItemType::Pulley,
    ItemType::Trapdoor,   ItemType::Seesaw,        ItemType::MediumBox,
    ItemType::SmallBox,   ItemType::GoalStar,      ItemType::Pipe,
    ItemType::Pipe90,     ItemType::Shelf,
};
// Painted after the whole front row, each type sorted within itself. Bucket, Truck and
// LaundryBasket already had their back layer painted from BackRow; HangingLamp is drawn only here,
// so its pins are drawn here too.
const int SortedRow[] = {ItemType::HangingLamp, ItemType::Bucket, ItemType::Truck, ItemType::LaundryBasket};

// Per location background: the hanging piece's and the floor piece's frames of the foregrounds page,
// -1 none.
struct Foreground
{
    int hanging;
    int floor;
};
// Indexed by location: location 2 has no pieces, and location 3 hangs frame 3 and stands frame 2
// on the floor. ForegroundCount has to match the number of rows.
const Foreground Foregrounds[] = {{-1, 0}, {-1, 1}, {-1, -1}, {3, 2}};
const int ForegroundCount = 4;

SpriteBatch& Batch()
{
    // Built on first use and kept between frames. All callers share it, so sprites for two
    // different draws must not be gathered at the same time.
    static SpriteBatch batch;
    return batch;
}

const gr::GLFunctions& GL()
{
    return gr::GLFunctions::load();
}

bool HasBackLayer(int type)
{
    return std::find(std::begin(BackRow), std::end(BackRow), type) != std::end(BackRow);
}

bool IsFixed(const PhysicsObject& object)
{
    return (object.flags & PhysicsObject::FlagFixed) != 0;
}

bool HasFrame(const SpritePage& page, int frame)
{
    return frame >= 0 && frame < page.frames.count;
}

float FrameWidth(const SpritePage& page, int frame)
{
    const Rect& r = page.frames.elements[frame].rect;
    return r.right - r.left;
}

float FrameHeight(const SpritePage& page, int frame)
{
    const Rect& r = page.frames.elements[frame].rect;
    return r.top - r.bottom;
}

void RotateOrientation()
{
    // Quarter turns clockwise: 2 gives -180 degrees, and values outside 1 to 3 leave the picture
    // upright. Callers apply it to the projection before glOrthof, so it turns the finished
    // picture and not the world.
    const int orientation = GameParams::Orientation;
    if (orientation >= 1 && orientation <= 3)
    {
        GL().glRotatef(-90.0f * static_cast<float>(orientation), 0.0f, 0.0f, 1.0f);
    }
}

// A picture over the destination, its top at the destination's first y edge; source in texture pixels.
void TexturedRect(GraphicsDevice& device, const Rect& dest, const Rect& source, const Texture& texture,
                  BlendingType::Enum blending, const Color& color = Color{1.0f, 1.0f, 1.0f, 1.0f})
{
    // A missing texture draws nothing, and the size test also keeps the divisions below from
    // dividing by zero.
    if (texture.name == 0 || texture.width <= 0 || texture.height <= 0)
    {
        return;
    }
    device.SetState(GraphicsState{color, false, false, blending});
    const float w = static_cast<float>(texture.width);
    const float h = static_cast<float>(texture.height);
    const float positions[] = {dest.left, dest.top,    0.0f, dest.right, dest.top,    0.0f,
                               dest.left, dest.bottom, 0.0f, dest.right, dest.bottom, 0.0f};
    // In source rectangles top is the larger number, yet the picture's upper edge takes
    // source.bottom. For a whole picture 512 high, with top 512 and bottom 0, the upper edge
    // samples v = 0 and the lower edge v = 1.
    const float coordinates[] = {source.left / w, source.bottom / h, source.right / w, source.bottom / h,
                                 source.left / w, source.top / h,    source.right / w, source.top / h};
    PrimitiveDrawUtils::DrawQuad(positions, coordinates, texture);
    // The current colour outlives the draw, so it goes back to white to keep this tint off
    // whatever is drawn next.
    GL().glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

// A frame of a page centred on the origin, k metres per pixel.
void CentredFrame(GraphicsDevice& device, const SpritePage& page, int frame, float k, const Color& color)
{
    if (!HasFrame(page, frame))
    {
        return;
    }
    const float hw = FrameWidth(page, frame) * k / 2.0f;
    const float hh = FrameHeight(page, frame) * k / 2.0f;
    TexturedRect(device, Rect{hh, -hh, -hw, hw}, page.frames.elements[frame].rect, page.texture,
                 BlendingType::PremultipliedAlpha, color);
}

void WorldCamera(const GameRenderState& state, const Camera& camera)
{
    const gr::GLFunctions& gl = GL();
    gl.glDepthMask(GL_FALSE);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    RotateOrientation();
    gl.glOrthof(state.viewport.left, state.viewport.right, state.viewport.bottom, state.viewport.top, -100.0f,
                100.0f);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    // GL applies these steps to a point from the last to the first: floor shift in metres, metres
    // to pixels, camera centre taken off in pixels, zoom, then the move to the screen's middle.
    // With zoom 1, 0.01 metres per pixel, no floor shift and the camera at the origin, a point 1 m
    // to the right lands 100 units right of that middle.
    gl.glTranslatef(GameParams::LetterBoxFrameWidth + 512.0f, 319.0f, 0.0f);
    gl.glScalef(camera.zoom, camera.zoom, 1.0f);
    gl.glTranslatef(-camera.center.x, -camera.center.y, 0.0f);
    gl.glScalef(1.0f / state.pixelToMeters, 1.0f / state.pixelToMeters, 1.0f);
    // Divided by the zoom because the zoom above multiplies it again, so the shift on screen is
    // the same at any zoom. At zoom 2, a shift of 0.5 m is entered as 0.25 m and doubled back.
    gl.glTranslatef(0.0f, state.floorOffset / camera.zoom, 0.0f);
}

// The UI shares the context: its clip leaves the scissor test on and it may select another unit.
void TakeOverFromUI()
{
    const gr::GLFunctions& gl = GL();
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glClientActiveTexture(GL_TEXTURE0);
    gl.glDisable(GL_SCISSOR_TEST);
}

// The render state of a frame without toolbox, marks or hand slots.
GameRenderState PlainState(const WorldState& world, const Rect& viewport)
{
    GameRenderState state;
    state.viewport = viewport;
    state.pixelToMeters = WorldStateUtils::GetPixelToMetersFactor(world);
    // The callers of this function draw the world part alone, so the toolbox values set here put
    // no toolbox in their pictures.
    state.toolboxAnimationValue = 1.0f;
    state.drawToolbox = true;
    state.floorOffset = state.pixelToMeters * GameParams::FloorHeightInPixels;
    state.selectedObject = -1;
    state.manipulationScale = 1.0f;
    return state;
}

// The background and, while a new one slides in, the one before it beside it.
void DrawBackground(const GameRenderState& state, GraphicsDevice& device, const GameResources& resources)
{
    const SpritePage& page = resources.backgroundPage;
    if (page.texture.width <= 0 || !HasFrame(page, 0))
    {
        return;
    }
    // Metres per texture pixel, chosen so that the full texture width spans the field.
    // DrawForegrounds computes the same scale, which keeps its pieces in line with this picture.
    const float k = Field::Width / static_cast<float>(page.texture.width);
    const float w = FrameWidth(page, 0);
    const float h = FrameHeight(page, 0);
    const float s = state.backgroundSlide * state.pixelToMeters;
    const Rect source{h, 0.0f, 0.0f, w};
    const gr::GLFunctions& gl = GL();
    gl.glPushMatrix();
    gl.glTranslatef(0.0f, PictureDrop, 0.0f);
    TexturedRect(device, Rect{k * h, 0.0f, s, s + k * w}, source, page.texture, BlendingType::Opaque);
    if (state.backgroundSlide != 0.0f)
    {
        // With a positive slide the new picture stands right of its place, so the old one goes one
        // field width to its left; a negative slide mirrors this. The old texture is drawn with
        // the new page's source rectangle and scale, so both need the same layout.
        const float left = s + (state.backgroundSlide > 0.0f ? -Field::Width : Field::Width);
        TexturedRect(device, Rect{k * h, 0.0f, left, left + k * w}, source,
                     resources.previousBackgroundTexture, BlendingType::Opaque);
    }
    gl.glPopMatrix();
}

void DrawForegroundPieces(GraphicsDevice& device, const SpritePage& page, int location, float k, float left,
                          float top)
{
    // An unknown location gets no pieces instead of an index outside the table.
    if (location < 0 || location >= ForegroundCount)
    {
        return;
    }
    const Foreground& pieces = Foregrounds[location];
    // The hanging piece is painted first, so the floor piece covers it where the two meet.
    for (const int frame : {pieces.hanging, pieces.floor})
    {
        if (!HasFrame(page, frame))
        {
            continue;
        }
        const float w = k * FrameWidth(page, frame);
        const float h = k * FrameHeight(page, frame);
        // The hanging piece's top edge meets the top of the background picture.
        const float bottom = frame == pieces.hanging ? top - h : 0.0f;
        TexturedRect(device, Rect{bottom + h, bottom, left, left + w}, page.frames.elements[frame].rect,
                     page.texture, BlendingType::PremultipliedAlpha);
    }
}

void DrawForegrounds(const GameRenderState& state, GraphicsDevice& device, const GameResources& resources)
{
    const SpritePage& background = resources.backgroundPage;
    const int width = background.texture.width;
    // The pieces take their scale from the background texture, so without one there is nothing to
    // size them by.
    if (width <= 0)
    {
        return;
    }
    const float k = Field::Width / static_cast<float>(width);
    const float top = HasFrame(background, 0) ? k * FrameHeight(background, 0) : 0.0f;
    const float s = state.backgroundSlide * state.pixelToMeters;
    const gr::GLFunctions& gl = GL();
    gl.glPushMatrix();
    gl.glTranslatef(0.0f, PictureDrop, 0.0f);
    DrawForegroundPieces(device, resources.foregroundsPage, resources.currentBackgroundIndex, k, s, top);
    if (state.backgroundSlide != 0.0f)
    {
        // The old location's pieces use the same offset as its picture in DrawBackground, so the
        // two move together.
        DrawForegroundPieces(device, resources.foregroundsPage, resources.previousBackgroundIndex, k,
                             s + (state.backgroundSlide > 0.0f ? -Field::Width : Field::Width), top);
    }
    gl.glPopMatrix();
}

// Where a marker's picture sits beside its position: half the picture's height away for the arrows.
Vec2 MarkerOffset(int kind, float d)
{
    switch (kind)
    {
    case 2:
        return {d, 0.0f};
    case 3:
        return {-d, 0.0f};
    case 4:
    case 8:
        return {0.0f, d};
    case 5:
        return {0.0f, -d};
    default:
        return {0.0f, 0.0f};
    }
}

int MarkerFrame(int kind, int i)
{
    // Kinds 2 to 5 and 8 share frames 6 to 9 for steps 0 to 3 and then part: step 4 is frame 11
    // for kinds 2 to 5 and frame 13 for kind 8. An unknown kind gives -1, which AddMarker rejects
    // through HasFrame.
    switch (kind)
    {
    case 1:
        return 15 + i;
    case 2:
    case 3:
    case 4:
    case 5:
        return i <= 3 ? 6 + i : 7 + i;
    case 6:
        return 20 + i;
    case 7:
        return i;
    case 8:
        return i <= 3 ? 6 + i : 9 + i;
    default:
        return -1;
    }
}

void AddMarker(const GoalMarker& marker, int frame, float scale, const SpritePage& page, float k)
{
    if (!HasFrame(page, frame))
    {
        return;
    }
    SpriteBatch& batch = Batch();
    // Computed from the unscaled height, so a pulsing scale grows the picture about its own centre
    // and does not push it away from the marker's position.
    const Vec2 offset = MarkerOffset(marker.kind, 0.5f * k * FrameHeight(page, frame));
    SpriteRenderer::AddQuadWithAnchorPointWithRotationAndMirror(
        batch.vertices, batch.indices, frame,
        {FrameWidth(page, frame) / 2.0f, FrameHeight(page, frame) / 2.0f},
        {marker.position.x + offset.x, marker.position.y + offset.y}, marker.angle, {scale, scale},
        marker.kind == 7, page, k);
}

void FlushMarkers(GraphicsDevice& device, const SpritePage& page, float alpha)
{
    SpriteBatch& batch = Batch();
    batch.CheckLimit();
    // With premultiplied alpha, fading has to scale the colour along with the alpha; lowering
    // alpha alone would make the marker glow over what lies behind it.
    GL().glColor4f(alpha, alpha, alpha, alpha);
    SpriteRenderer::Render(batch.vertices, batch.indices, page.texture, BlendingType::PremultipliedAlpha,
                           device);
}

void DrawMarkers(const GameRenderState& state, GraphicsDevice& device, const VisualWorldState& visual,
                 const SpritePage& page)
{
    // The stored count may exceed the array, so it is cut to the array's size before indexing.
    const int count = std::min(visual.markerCount, static_cast<int32_t>(VisualWorldState::MaxMarkers));
    for (int m = 0; m < count; ++m)
    {
        const GoalMarker& marker = visual.markers[m];
        if (marker.visible != 0 && marker.frame >= 0)
        {
            AddMarker(marker, MarkerFrame(marker.kind, marker.frame), 1.0f, page, state.pixelToMeters);
        }
    }
    FlushMarkers(device, page, 1.0f);
}

// The pulsing outlines and glows of the shown goal markers.
void DrawMarkerHighlights(const GameRenderState& state, GraphicsDevice& device,
                          const VisualWorldState& visual, const SpritePage& page)
{
    // Highlights go only to the first shownCount markers, so the count is held within both the
    // markers that exist and the array.
    const int count = std::min(std::min(visual.shownCount, visual.markerCount),
                               static_cast<int32_t>(VisualWorldState::MaxMarkers));
    if (count <= 0)
    {
        return;
    }
    const float k = state.pixelToMeters;
    const float outline = visual.presentationValue1;
    const float glow = visual.presentationValue2;
    const float pulse = visual.presentationValue3;
    // Adds one frame for each visible marker among these and then flushes. Opacity is set through
    // the current colour for a whole flush, so layers of different opacity cannot share one.
    const auto layer = [&](int (*frameOf)(int kind, float glow), float alpha)
    {
        for (int m = 0; m < count; ++m)
        {
            const GoalMarker& marker = visual.markers[m];
            if (marker.visible != 0)
            {
                AddMarker(marker, frameOf(marker.kind, glow), pulse, page, k);
            }
        }
        FlushMarkers(device, page, alpha);
    };
    // Painted only while the markers are enlarged, at full opacity. Kind 6 joins in only while its
    // glow is above zero; kind 1 has no frame in this or the other two layers.
    if (pulse > 1.0f)
    {
        layer(
            [](int kind, float glowAlpha)
            {
                return kind >= 2 && kind <= 5 ? 12
                       : kind == 6            ? (glowAlpha > 0.0f ? 25 : -1)
                       : kind == 7            ? 5
                       : kind == 8            ? 14
                                              : -1;
            },
            1.0f);
    }
    if (glow > 0.0f)
    {
        layer([](int kind, float) { return kind == 6 ? 24 : -1; }, glow);
    }
    // Kind 6 is left out here because the glow layer above is its own; the arrows and kinds 7 and
    // 8 fade with the outline value instead.
    if (outline > 0.0f)
    {
        layer(
            [](int kind, float) {
                return kind >= 2 && kind <= 5 ? 11 : kind == 7 ? 4 : kind == 8 ? 13 : -1;
            },
            outline);
    }
    // FlushMarkers leaves the faded colour current, which would dim the draws that follow.
    GL().glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

// Calls visit(record, object) for every record of the type whose physics object exists.
template <typename Visit> void ForEachObject(int type, const WorldState& world, Visit visit)
{
    const int count = world.items.count[type];
    const GameItem* first =
        GameItemCollectionUtils::GetStartOfType(world.items, static_cast<ItemType::Enum>(type));
    // Record sizes differ between types, so the walk goes by bytes: with a record size of 96, the
    // third record starts 192 bytes in. Stepping a GameItem pointer would land inside a record.
    // Reading through GameItem relies on every record beginning with one.
    const int stride = ItemInfos[type].recordSize;
    if (first == nullptr || stride <= 0)
    {
        return;
    }
    const uint8_t* record = reinterpret_cast<const uint8_t*>(first);
    for (int i = 0; i < count; ++i, record += stride)
    {
        // Records whose index lies outside the object array are passed over, so visitors get a
        // valid object and need no check of their own.
        const int index = reinterpret_cast<const GameItem*>(record)->physicsObjectIndex;
        if (index >= 0 && index < world.physicsObjects.count)
        {
            visit(record, world.physicsObjects.objects[index]);
        }
    }
}

// The handled item is drawn over everything instead, unless it is fixed.
bool DrawnInLayer(const PhysicsObject& object, const GameRenderState& state)
{
    // Skipping it here is what prevents a double image, since DrawOverlays paints the handled item
    // itself. With nothing selected the index is -1, so objects with a valid index all stay in
    // their layers.
    return object.index != state.selectedObject || IsFixed(object);
}

// Draws the objects of one type in one pass; each object's pins follow its first drawn layer.
void DrawType(int type, int pass, const GameRenderState& state, GraphicsDevice& device,
              const WorldState& world, const VisualWorldState& visual, const SpritePage& page)
{
    // True in exactly one of the two passes, so pins are not painted twice. Pulley is in BackRow
    // and gets its pins in the back pass, under its front layer; Balloon has only a front layer
    // and gets them there.
    const bool drawPoints = (pass == ItemRenderer::BackPass) == HasBackLayer(type);
    ForEachObject(type, world,
                  [&](const uint8_t*, const PhysicsObject& object)
                  {
                      if (!DrawnInLayer(object, state))
                      {
                          return;
                      }
                      GameRenderer::RenderItemLayer(object, pass, world.handleManager, visual, device, page,
                                                    state);
                      if (drawPoints)
                      {
                          GameRenderer::RenderAttachmentPoints(object, device, page, state);
                      }
                  });
}

// Items that hang in front of one another, in visibility order.
void DrawSortedType(int type, const GameRenderState& state, GraphicsDevice& device, const WorldState& world,
                    const VisualWorldState& visual, const SpritePage& page)
{
    // A downloaded level can fill the whole world with one type.
    VisibilityItem items[PhysicsObjectCollection::MaxObjects];
    // Filled in step with items, so one index from the sort finds both the sorted entry and its
    // object.
    const PhysicsObject* objects[PhysicsObjectCollection::MaxObjects];
    int order[PhysicsObjectCollection::MaxObjects];
    int n = 0;
    // Lamps face down and the others up: at angle 0 the facing below is (0, -1) for a lamp and (0,
    // 1) for a bucket. A quarter turn to the left makes the bucket's (-1, 0).
    const float facingY = type == ItemType::HangingLamp ? -1.0f : 1.0f;
    ForEachObject(
        type, world,
        [&](const uint8_t*, const PhysicsObject& object)
        {
            if (n < PhysicsObjectCollection::MaxObjects && DrawnInLayer(object, state))
            {
                const Vec2 facing{-std::sin(object.angle) * facingY, std::cos(object.angle) * facingY};
                items[n] = VisibilityItem{object.handle, object.position, object.size, facing};
                objects[n++] = &object;
            }
        });
    // Fills order with indexes into items; the object at order[0] is painted first and may be
    // covered by those after it.
    VisibilitySortingUtils::GetVisibilityOrder(order, items, n);
    const bool drawPoints = !HasBackLayer(type);
    for (int i = 0; i < n; ++i)
    {
        const PhysicsObject& object = *objects[order[i]];
        GameRenderer::RenderItemLayer(object, ItemRenderer::FrontPass, world.handleManager, visual, device,
                                      page, state);
        if (drawPoints)
        {
            GameRenderer::RenderAttachmentPoints(object, device, page, state);
        }
    }
}

// The radio waves an item sends, mirrored about its emitter, each quad at the wave's opacity.
void DrawWaves(const PhysicsObject& object, const SignalWave* waves, int waveCount, const Vec2& emitter,
               GraphicsDevice& device, const SpritePage& page, float k)
{
    if (!HasFrame(page, WaveFrame) || waveCount <= 0)
    {
        return;
    }
    SpriteBatch& batch = Batch();
    const int count = std::min(waveCount, 3);
    for (int w = 0; w < count; ++w)
    {
        const SignalWave& wave = waves[w];
        // Clamped before the conversion, because a float outside the byte's range has no defined
        // result. Adding 0.5 rounds: an alpha of 0.5 gives 128.
        const uint8_t alpha =
            static_cast<uint8_t>(std::max(0.0f, std::min(1.0f, wave.alpha)) * 255.0f + 0.5f);
        // Marks where this wave's vertices begin, so the loop below colours only them and earlier
        // waves keep their own opacity.
        const int start = batch.vertices.count;
        SpriteRenderer::AddQuadCenteredAtWithScale(batch.vertices, batch.indices, WaveFrame,
                                                   {wave.offset + emitter.x, emitter.y},
                                                   {wave.scale, wave.scale}, page, k, false);
        // The second quad sits as far on the other side of the emitter, and its negative x scale
        // turns the picture round to face the other way.
        SpriteRenderer::AddQuadCenteredAtWithScale(batch.vertices, batch.indices, WaveFrame,
                                                   {emitter.x - wave.offset, emitter.y},
                                                   {-wave.scale, wave.scale}, page, k, false);
        for (int v = start; v < batch.vertices.count; ++v)
        {
            uint8_t* color = batch.vertices.elements[v].color;
            color[0] = color[1] = color[2] = color[3] = alpha;
        }
    }
    const gr::GLFunctions& gl = GL();
    gl.glPushMatrix();
    // The quads are built in the item's own frame. A vertex is mirrored first, then turned, then
    // moved, so the waves follow a flipped item; mirroring after the turn would reverse its angle.
    gl.glTranslatef(object.position.x, object.position.y, 0.0f);
    gl.glRotatef(object.angle * DegreesPerRadian, 0.0f, 0.0f, 1.0f);
    gl.glScalef(object.mirrorX, object.mirrorY, 1.0f);
    batch.CheckLimit();
    SpriteRenderer::RenderWithColor(batch.vertices, batch.indices, page.texture,
                                    BlendingType::PremultipliedAlpha, device);
    gl.glPopMatrix();
}

template <typename Record>
void DrawWavesOf(int type, const Vec2& emitter, GraphicsDevice& device, const WorldState& world,
                 const SpritePage& page, float k)
{
    // Visitors read the bytes as a Record, so the type's records must be at least that large.
    if (ItemInfos[type].recordSize < static_cast<int>(sizeof(Record)))
    {
        return;
    }
    ForEachObject(type, world,
                  [&](const uint8_t* bytes, const PhysicsObject& object)
                  {
                      const Record& record = *reinterpret_cast<const Record*>(bytes);
                      DrawWaves(object, record.waves, record.waveCount, emitter, device, page, k);
                  });
}

void DrawParticles(int quadCount, int maxQuads, const ParticleVertex* vertices, const uint16_t* indices,
                   GraphicsDevice& device, const SpritePage& page)
{
    if (quadCount <= 0)
    {
        return;
    }
    const gr::GLFunctions& gl = GL();
    gl.glDisable(GL_DEPTH_TEST);
    gl.glDisable(GL_CULL_FACE);
    device.SetBlendingMode(BlendingType::Additive);
    gl.glEnable(GL_TEXTURE_2D);
    EGL_State::bindTexture(0, page.texture.name);
    gl.glEnableClientState(GL_VERTEX_ARRAY);
    // The three pointers address one interleaved array, with the stride stepping over a whole
    // ParticleVertex. The arrays are switched off again after the draw, so later draws do not read
    // through these pointers.
    gl.glVertexPointer(2, GL_FLOAT, sizeof(ParticleVertex), &vertices[0].x);
    gl.glEnableClientState(GL_COLOR_ARRAY);
    gl.glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(ParticleVertex), &vertices[0].colour);
    gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glTexCoordPointer(2, GL_FLOAT, sizeof(ParticleVertex), &vertices[0].u);
    // Six indices make the two triangles of a quad, so 10 quads draw 60 indices. The count is held
    // to the buffer's capacity, as the visual state may report more.
    gl.glDrawElements(GL_TRIANGLES, std::min(quadCount, maxQuads) * 6, GL_UNSIGNED_SHORT, indices);
    gl.glDisableClientState(GL_VERTEX_ARRAY);
    gl.glDisableClientState(GL_COLOR_ARRAY);
    gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glDisable(GL_TEXTURE_2D);
}

Color Tint(const GameRenderState& state)
{
    // The rings and the flip mark change colour together while ghostPlacement is set; the
    // spotlight mark is drawn white and does not change.
    return ColorUtils::PackedToColor(state.ghostPlacement ? AlertTint : NormalTint);
}

// The marks of the handled item: rings, the flip mark and the spotlight mark.
void DrawSelection(int kind, const PhysicsObject& object, const GameRenderState& state,
                   GraphicsDevice& device, const SpritePage& page)
{
    const gr::GLFunctions& gl = GL();
    const float k = state.pixelToMeters;
    const Vec2 at = state.selectionPosition;
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
    switch (kind)
    {
    case 1:
        gl.glPushMatrix();
        gl.glTranslatef(at.x, at.y, 0.0f);
        // This ring turns by the phase alone and takes the manipulation scale, while the
        // simulation ring below also turns with the item and keeps its size.
        gl.glRotatef(state.selectionPhase * DegreesPerRadian, 0.0f, 0.0f, 1.0f);
        gl.glScalef(state.manipulationScale, state.manipulationScale, 1.0f);
        CentredFrame(device, page, SetUpRingFrame, k, Tint(state));
        gl.glPopMatrix();
        break;
    case 2:
        gl.glPushMatrix();
        gl.glTranslatef(at.x, at.y, 0.0f);
        gl.glRotatef((object.angle + state.selectionPhase) * DegreesPerRadian, 0.0f, 0.0f, 1.0f);
        CentredFrame(device, page, SimulationRingFrame, k, Tint(state));
        gl.glPopMatrix();
        if ((object.flags & PhysicsObject::FlagFlippable) != 0)
        {
            // Puts the flip mark 0.4 m from the item along the diagonal, about 0.283 m right and
            // 0.283 m up. It comes after the ring's matrix is popped, so it neither turns with the
            // item nor spins with the phase.
            const float diagonal = 0.4f * std::cos(Pi / 4.0f);
            gl.glPushMatrix();
            gl.glTranslatef(at.x + diagonal, at.y + diagonal, 0.0f);
            CentredFrame(device, page, FlipMarkFrame, k, Tint(state));
            gl.glPopMatrix();
        }
        break;
    case 3:
        gl.glPushMatrix();
        gl.glTranslatef(at.x, at.y, 0.0f);
        gl.glRotatef(state.spotlightAngle * DegreesPerRadian, 0.0f, 0.0f, 1.0f);
        CentredFrame(device, page, SpotlightMarkFrame, k, white);
        gl.glPopMatrix();
        break;
    default:
        break;
    }
}

void DrawHandSlot(const HandSlot& slot, const GameRenderState& state, GraphicsDevice& device,
                  const WorldState& world, const VisualWorldState& visual, const GameResources& resources)
{
    const gr::GLFunctions& gl = GL();
    gl.glPushMatrix();
    gl.glTranslatef(slot.position.x, slot.position.y, 0.0f);
    // Moving to the pivot, turning and moving back leaves the pivot itself in place, so the slot
    // turns about that point, given relative to the slot's position, and not about its own origin.
    gl.glTranslatef(slot.pivot.x, slot.pivot.y, 0.0f);
    gl.glRotatef(slot.angle * DegreesPerRadian, 0.0f, 0.0f, 1.0f);
    gl.glTranslatef(-slot.pivot.x, -slot.pivot.y, 0.0f);
    if (slot.kind == HandSlot::KindShelf || slot.kind == HandSlot::KindBook)
    {
        const int type = slot.kind == HandSlot::KindShelf ? ItemType::Shelf : ItemType::Book;
        // Copied by value, so the changes below leave the shared template alone and no object is
        // added to the world.
        PhysicsObject copy = PhysicsObjectTemplates[type];
        copy.type = type;
        copy.flags = static_cast<uint8_t>(copy.flags | PhysicsObject::FlagValid);
        copy.position = slot.position;
        copy.angle = slot.angle;
        gl.glColor4f(slot.alpha, slot.alpha, slot.alpha, slot.alpha);
        for (const int pass : {ItemRenderer::BackPass, ItemRenderer::FrontPass})
        {
            GameRenderer::RenderItemLayer(copy, pass, world.handleManager, visual, device,
                                          resources.itemsPage, state);
        }
        gl.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        if (visual.handHighlightKind == 1 || visual.handHighlightKind == 2)
        {
            // A copy of the state lets DrawSelection be reused for the hand: the ring keeps its
            // full size even while the handled item's scale is changing.
            GameRenderState ring = state;
            ring.selectionPosition = slot.position;
            ring.manipulationScale = 1.0f;
            DrawSelection(visual.handHighlightKind, copy, ring, device, resources.itemsPage);
        }
    }
    else if (slot.kind != HandSlot::KindNothing && slot.imageIndex >= 0 &&
             slot.imageIndex < GameResources::MaxOverlays)
    {
        const Texture& texture = resources.overlayTextures[slot.imageIndex];
        const float hw = state.pixelToMeters * static_cast<float>(texture.width) * slot.scale.x / 2.0f;
        const float hh = state.pixelToMeters * static_cast<float>(texture.height) * slot.scale.y / 2.0f;
        // Overlay pictures use plain alpha blending, unlike the sprites here, so fading them
        // lowers only the alpha and leaves the colour white.
        TexturedRect(device, Rect{hh, -hh, -hw, hw},
                     Rect{static_cast<float>(texture.height), 0.0f, 0.0f, static_cast<float>(texture.width)},
                     texture, BlendingType::Alpha, Color{1.0f, 1.0f, 1.0f, slot.alpha});
    }
    gl.glPopMatrix();
}

// The level frame's parts, each leaving the last sheet it drew with bound for the next part; the
// public entries unbind it once at their end, before the widgets draw through the engine's cache.
void DrawWorld(const GameRenderState& state, GraphicsDevice& device, const WorldState& world,
               const VisualWorldState& visual, const GameResources& resources)
{
    const gr::GLFunctions& gl = GL();
    TakeOverFromUI();
    gl.glMatrixMode(GL_MODELVIEW);

    const SpritePage& page = resources.itemsPage;
    DrawBackground(state, device, resources);
    // Until the presentation is finished, the highlights are painted near the end, over items and
    // foregrounds; afterwards they are painted here, behind the items. The two tests are
    // opposites, so they appear once per frame.
    if (visual.presentationFinished != 0)
    {
        DrawMarkerHighlights(state, device, visual, resources.secondItemsPage);
    }
    // The back layers of all types come before any front layer, which lets one item sit inside
    // another: a bucket's back is painted here, a ball in it with the front row, and the bucket's
    // front with the sorted row, over the ball.
    for (const int type : BackRow)
    {
        DrawType(type, ItemRenderer::BackPass, state, device, world, visual, page);
    }
    for (const int type : FrontRow)
    {
        DrawType(type, ItemRenderer::FrontPass, state, device, world, visual, page);
    }
    for (const int type : SortedRow)
    {
        DrawSortedType(type, state, device, world, visual, page);
    }
    // The emitter is given in the item's own metres, from its position, before the mirror and the
    // turn.
    DrawWavesOf<RadioController>(ItemType::RadioController, {-0.085f, 0.34f}, device, world, page,
                                 state.pixelToMeters);
    DrawWavesOf<Truck>(ItemType::Truck, {-0.26f, 0.29f}, device, world, page, state.pixelToMeters);
    gl.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    DrawForegrounds(state, device, resources);
    DrawMarkers(state, device, visual, resources.secondItemsPage);
    if (visual.presentationFinished == 0)
    {
        DrawMarkerHighlights(state, device, visual, resources.secondItemsPage);
    }
    // Particles go last: they only add light, so anything opaque painted after them would hide
    // them.
    DrawParticles(visual.sparkleQuadCount, VisualWorldState::MaxSparkleQuads, visual.sparkleVertices,
                  visual.sparkleIndices, device, page);
    DrawParticles(visual.confettiQuadCount, VisualWorldState::MaxConfettiQuads, visual.confettiVertices,
                  visual.confettiIndices, device, page);
}

void DrawLevel(const GameRenderState& state, GraphicsDevice& device, const WorldState& world,
               const VisualWorldState& visual, const GameResources& resources)
{
    device.Clear(Color{0.85f, 0.8f, 0.8f, 1.0f});
    WorldCamera(state, world.camera);
    DrawWorld(state, device, world, visual, resources);
}

void DrawOverlays(const GameRenderState& state, GraphicsDevice& device, const WorldState& world,
                  const VisualWorldState& visual, const Toolbox& toolbox, const GameResources& resources)
{
    const gr::GLFunctions& gl = GL();
    TakeOverFromUI();
    gl.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPushMatrix();
    gl.glLoadIdentity();
    RotateOrientation();
    // The toolbox is laid out in native screen pixels, so it gets a projection of its own; the
    // push and pop keep the matrix stack balanced from frame to frame.
    gl.glOrthof(0.0f, static_cast<float>(GameParams::NativeScreenWidth), 0.0f,
                static_cast<float>(GameParams::NativeScreenHeight), 0.0f, 1.0f);
    if (state.drawToolbox)
    {
        ToolboxRenderer::Render(nullptr, toolbox, ToolboxRenderState{1.0f, state.toolboxAnimationValue},
                                device, resources);
    }
    // Selects the projection stack again, so the pop hits the right one whichever matrix mode the
    // toolbox leaves behind.
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPopMatrix();

    // The handled item and the hands are placed in metres again, and RenderOverlays may run
    // without the level before it, so the world camera is set here in full.
    WorldCamera(state, world.camera);
    const SpritePage& page = resources.itemsPage;
    if (state.selectedObject >= 0 && state.selectedObject < world.physicsObjects.count)
    {
        const PhysicsObject& object = world.physicsObjects.objects[state.selectedObject];
        // A fixed item was already painted in its layer, so it gets only the marks. One that can
        // be moved was left out there and is painted whole here, above its neighbours.
        if (!IsFixed(object))
        {
            GameRenderer::RenderItemLayer(object, ItemRenderer::BackPass, world.handleManager, visual, device,
                                          page, state);
            GameRenderer::RenderItemLayer(object, ItemRenderer::FrontPass, world.handleManager, visual,
                                          device, page, state);
            // Pins come after both layers here, so they stay visible on the handled item even for
            // types whose front layer covers them in the ordinary order.
            GameRenderer::RenderAttachmentPoints(object, device, page, state);
        }
        DrawSelection(state.selectionKind, object, state, device, page);
    }
    const int slots = std::min(visual.handSlotCount, static_cast<int32_t>(VisualWorldState::MaxHandSlots));
    for (int i = 0; i < slots; ++i)
    {
        if (visual.handSlots[i].active)
        {
            DrawHandSlot(visual.handSlots[i], state, device, world, visual, resources);
        }
    }
    gl.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void UnbindTexture()
{
    EGL_State::bindTexture(0, 0);
}

} // namespace

Rect GameRenderer::WorldViewport()
{
    const float scale = GameParams::WorldScaleWithFloor;
    const float offset = GameParams::LetterBoxViewportYOffset;
    // The offset moves both y edges alike. With a native height of 768, a scale of 1.25 and an
    // offset of 10, the view runs from 10 to 970; fractions are rounded up to whole units.
    return Rect{std::ceil(static_cast<float>(GameParams::NativeScreenHeight) * scale + offset), offset, 0.0f,
                std::ceil(static_cast<float>(GameParams::NativeScreenWidth) * scale)};
}

void GameRenderer::Render(const GameRenderState& state, GraphicsDevice& device, const WorldState& world,
                          const VisualWorldState& visual, const Toolbox& toolbox,
                          const GameResources& resources)
{
    DrawLevel(state, device, world, visual, resources);
    DrawOverlays(state, device, world, visual, toolbox, resources);
    UnbindTexture();
}

void GameRenderer::RenderLevel(const GameRenderState& state, GraphicsDevice& device, const WorldState& world,
                               const VisualWorldState& visual, const GameResources& resources)
{
    DrawLevel(state, device, world, visual, resources);
    UnbindTexture();
}

void GameRenderer::RenderOverlays(const GameRenderState& state, GraphicsDevice& device,
                                  const WorldState& world, const VisualWorldState& visual,
                                  const Toolbox& toolbox, const GameResources& resources)
{
    DrawOverlays(state, device, world, visual, toolbox, resources);
    UnbindTexture();
}

void GameRenderer::RenderWorld(const GameRenderState& state, GraphicsDevice& device, const WorldState& world,
                               const VisualWorldState& visual, const GameResources& resources)
{
    // Neither clears nor sets the camera, so the caller must have loaded the matrices and prepared
    // the target first.
    DrawWorld(state, device, world, visual, resources);
    UnbindTexture();
}

void GameRenderer::RenderWorldForScreenshot(const WorldState& world, const VisualWorldState& visual,
                                            GraphicsDevice& device, const GameResources& resources)
{
    // The plain state selects no object, so an item being handled is drawn in its ordinary layer
    // and carries no marks.
    const GameRenderState state = PlainState(world, WorldViewport());
    WorldCamera(state, world.camera);
    device.Clear(Color{0.1f, 0.1f, 0.3f, 1.0f});
    DrawWorld(state, device, world, visual, resources);
    UnbindTexture();
}

void GameRenderer::RenderWorldToFrameBuffer(const WorldState& world, const VisualWorldState& visual, int slot,
                                            GraphicsDevice& device, const GameResources& resources)
{
    const int previous = device.GetFrameBuffer();
    // Read before the target changes, as the picture takes the width of the current viewport at a
    // 4:3 shape: 1024 wide gives 768 high. The absolute value allows for a viewport whose edges
    // are swapped.
    const float width = std::fabs(device.GetViewport().right - device.GetViewport().left);
    device.SetFrameBuffer(slot);
    device.SetViewport(Rect{0.0f, 0.75f * width, 0.0f, width});
    const GameRenderState state = PlainState(world, Rect{0.0f, 768.0f, 0.0f, 1024.0f});
    const Camera& camera = world.camera;
    const gr::GLFunctions& gl = GL();
    gl.glDepthMask(GL_FALSE);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    // The bottom is 768 and the top 0, the reverse of the screen's projection, so the scene is
    // stored upside down: the top of the world ends up in the buffer's first row.
    gl.glOrthof(0.0f, 1024.0f, 768.0f, 0.0f, -100.0f, 100.0f);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    // The same chain as in WorldCamera, without the letterbox shift and with no turn for the
    // screen's orientation, because the target is a picture and not the display. A change to one
    // chain is needed in the other as well.
    gl.glTranslatef(512.0f, 319.0f, 0.0f);
    gl.glScalef(camera.zoom, camera.zoom, 1.0f);
    gl.glTranslatef(-camera.center.x, -camera.center.y, 0.0f);
    gl.glScalef(1.0f / state.pixelToMeters, 1.0f / state.pixelToMeters, 1.0f);
    gl.glTranslatef(0.0f, state.floorOffset / camera.zoom, 0.0f);
    device.Clear(Color{0.1f, 0.1f, 0.3f, 1.0f});
    DrawWorld(state, device, world, visual, resources);
    UnbindTexture();
    // Goes back to the target that was current on entry, so the caller's later draws do not land
    // in the slot.
    device.SetFrameBuffer(previous);
}

void GameRenderer::RenderItemLayer(const PhysicsObject& object, int pass, const HandleManager& handles,
                                   const VisualWorldState& visual, GraphicsDevice& device,
                                   const SpritePage& page, const GameRenderState& state)
{
    // Supplies the shared batch, so item layers gather their sprites in the same buffers as the
    // markers and waves.
    ItemRenderer::RenderLayer(object, pass, handles, visual, device, page, state, Batch());
}

void GameRenderer::RenderAttachmentPoints(const PhysicsObject& object, GraphicsDevice& device,
                                          const SpritePage& page, const GameRenderState& state)
{
    ItemRenderer::RenderAttachmentPoints(object, device, page, state, Batch());
}

} // namespace zq

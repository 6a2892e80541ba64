/*
 * Draws whole worlds with the game renderer and checks the outcome through pixels and through the
 * recorded GL calls. Fixture pages replace the artwork with flat coloured tiles, so the colour at
 * a world point tells which frame was drawn there. Where layers share a place, their order is read
 * from the translations in the call log instead. The fixture holds the world, the visual state,
 * the graphics device and the resources; a test adds items, changes their state, draws, and probes
 * through the same camera mapping that the renderer uses at rest.
 */
#include "play/render/GameRenderer.h"

#include "../SetUpWorld.h"
#include "GameGl.h"

#include "gr/EGL_State.h"
#include "gr/GLFunctions.h"
#include "play/render/ItemRenderer.h"
#include "play/render/VisibilitySortingUtils.h"
#include "shell/GameParams.h"
#include "world/base/math/GameMath.h"
#include "world/items/WorldStateUtils.h"
#include "world/items/links/Rope.h"
#include "world/items/machines/RadioController.h"
#include "world/items/objects/Balloon.h"
#include "world/items/objects/Billboard.h"

#include <box2d/b2_body.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zq
{
namespace
{

using test::GlesContext;
using Rgba = GlesContext::Rgba;

// Half the 1024 x 768 screen each way, so one surface pixel covers two screen pixels in both
// directions.
const int SurfaceWidth = 512;
const int SurfaceHeight = 384;
// Metres per screen pixel: 3.41 m span 1024 pixels, so one pixel is about 0.0033 m and 1 m is
// about 300 pixels.
const float K = 3.41f / 1024.0f;

// Tiles of 32 x 32 texels in a 128 x 128 sheet; tile 0 is transparent.
const int TileSize = 32;
// Red is in the highest byte and alpha in the lowest. The last entry never reaches a sheet,
// because tile 15 is painted with the three bands instead.
const uint32_t TileColours[16] = {0x00000000, 0xff0000ff, 0x00ff00ff, 0x0000ffff, 0xffff00ff, 0xff00ffff,
                                  0x00ffffff, 0x808080ff, 0x804000ff, 0x408000ff, 0x004080ff, 0x800040ff,
                                  0xc0c0c0ff, 0x202020ff, 0xffffffff, 0x400080ff};
// The spring's coil: a tile of three bands, red on top, green in the middle, blue below.
const int BandTile = 15;

Rgba ColourOf(int tile)
{
    const uint32_t c = TileColours[tile];
    return {static_cast<uint8_t>(c >> 24), static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
            static_cast<uint8_t>(c)};
}

// Tiles run four to a row: tile 6 is in column 2 of row 1, so x spans 64 to 96 and y 32 to 64. The
// larger y goes first in the Rect.
Rect TileRect(int tile)
{
    const float x = static_cast<float>((tile % 4) * TileSize);
    const float y = static_cast<float>((tile / 4) * TileSize);
    return Rect{y + TileSize, y, x, x + TileSize};
}

// A page of the given frame count, each frame on the transparent tile unless mapped to another.
void MakeTilePage(SpritePage& page, int frameCount, const std::map<int, int>& tileOfFrame)
{
    std::vector<uint32_t> texels(128 * 128);
    for (int y = 0; y < 128; ++y)
    {
        for (int x = 0; x < 128; ++x)
        {
            // The inverse of TileRect: texel (70, 40) is in column 2 of row 1, which is tile 6.
            const int tile = (y / TileSize) * 4 + x / TileSize;
            uint32_t colour = TileColours[tile];
            if (tile == BandTile)
            {
                // Texel row 0 of a frame is its top.
                const int row = y % TileSize;
                // Rows 0 to 10 are red, 11 to 20 green and 21 to 31 blue. The middle band is thus
                // 10 texels high and the outer ones 11 each, numbers on which the spring and wheel
                // probes rest.
                colour = row < 11 ? 0xff0000ff : row < 21 ? 0x00ff00ff : 0x0000ffff;
            }
            texels[static_cast<size_t>(y * 128 + x)] = colour;
        }
    }
    std::vector<Rect> frames;
    for (int f = 0; f < frameCount; ++f)
    {
        const auto it = tileOfFrame.find(f);
        // Frames without an entry get the transparent tile, so a layer that a test doesn't care
        // about is still drawn but leaves no colour.
        frames.push_back(TileRect(it != tileOfFrame.end() ? it->second : 0));
    }
    test::MakePage(page, 128, 128, texels, frames);
}

// Compares channel by channel, alpha included; the tolerance absorbs rounding in blending and in
// the colour buffer.
bool Near(const Rgba& a, const Rgba& b, int tolerance = 1)
{
    for (int i = 0; i < 4; ++i)
    {
        if (std::abs(static_cast<int>(a[static_cast<size_t>(i)]) -
                     static_cast<int>(b[static_cast<size_t>(i)])) > tolerance)
        {
            return false;
        }
    }
    return true;
}

// Colours are compared as text so that a failed expectation prints readable numbers. The longest
// form has 20 characters, well within the buffer.
std::string Text(const Rgba& c)
{
    char text[40];
    std::snprintf(text, sizeof(text), "(%d, %d, %d, %d)", c[0], c[1], c[2], c[3]);
    return text;
}

// A level world in set-up on a 1024 x 768 screen, drawn over a 512 x 384 surface with fixture pages.
class GameRendererTest : public test::GameGl
{
protected:
    GameRendererTest() : GameGl(SurfaceWidth, SurfaceHeight), visual(std::make_unique<VisualWorldState>()) {}

    void SetUp() override
    {
        GameGl::SetUp();
        // Shelf front 112 red, back 111 green; bucket 26 blue; balloon frames 1..5; radio 90, 92, 150, 91;
        // lamp 59; spring coil 123 and ends 124; wheel 114 white; rings 100 and 139; spotlight 58.
        MakeTilePage(resources.itemsPage, 151,
                     {{112, 1}, {111, 2},        {26, 3},   {27, 0},   {1, 4},    {2, 5},
                      {3, 6},   {4, 7},          {5, 8},    {90, 9},   {92, 10},  {150, 11},
                      {59, 12}, {123, BandTile}, {114, 14}, {100, 13}, {139, 13}, {58, 13},
                      {110, 5}, {30, 6},         {113, 0},  {98, 1}});
        // Taken from the renderer itself, so that the drawing and the probes in PixelOf share one
        // viewport.
        viewport = GameRenderer::WorldViewport();
        black = {0, 0, 0, 255};
    }

    // Runs while the surface, a member of the base class, still holds the context that the page's
    // texture belongs to.
    void TearDown() override { resources.itemsPage.Unload(); }

    // The surface pixel where a world point is drawn with the camera at rest.
    static void PixelOf(const Vec2& world, const Rect& viewport, int& x, int& y)
    {
        // Metres become screen pixels first, shifted by the letter box on the left and the floor
        // at the bottom. The two lines below then scale them from the viewport to the surface. A
        // moved or zoomed camera would make the result wrong.
        const float ux = GameParams::LetterBoxFrameWidth + world.x / K;
        const float uy = GameParams::FloorHeightInPixels + world.y / K;
        x = static_cast<int>((ux - viewport.left) * SurfaceWidth / (viewport.right - viewport.left));
        y = static_cast<int>((uy - viewport.bottom) * SurfaceHeight / (viewport.top - viewport.bottom));
    }

    Rgba At(const Vec2& world) const
    {
        int x = 0;
        int y = 0;
        PixelOf(world, viewport, x, y);
        return surface.pixel(x, y);
    }

    // A neutral frame: no tray, nothing selected and no spotlight unless a test sets them. The
    // floor offset is the floor's height turned into metres, to match pixelToMeters.
    GameRenderState State() const
    {
        GameRenderState state;
        state.viewport = viewport;
        state.pixelToMeters = K;
        state.floorOffset = K * GameParams::FloorHeightInPixels;
        state.manipulationScale = 1.0f;
        return state;
    }

    // The world layers over a black clear.
    void DrawWorld(const GameRenderState& state)
    {
        const gr::GLFunctions& f = gr::gl();
        f.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        f.glClear(GL_COLOR_BUFFER_BIT);
        // The screenshot path runs first and is then cleared away, so pixels read afterwards come
        // from RenderWorld alone. The call log, however, holds both passes, and counts taken from
        // it have to allow for that.
        GameRenderer::RenderWorldForScreenshot(world.state->world, *visual, device, resources);
        f.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        f.glClear(GL_COLOR_BUFFER_BIT);
        GameRenderer::RenderWorld(state, device, world.state->world, *visual, resources);
    }

    // The positions the item flushes translated to, in drawing order.
    std::vector<Vec2> FlushPositions() const
    {
        std::vector<Vec2> positions;
        for (const std::string& call : gl.calls("glTranslatef"))
        {
            float x = 0.0f;
            float y = 0.0f;
            float z = 0.0f;
            // The recorded calls are text, so the coordinates are parsed back out; a call that
            // doesn't yield all three numbers is passed over.
            if (std::sscanf(call.c_str(), "glTranslatef(%f, %f, %f)", &x, &y, &z) == 3)
            {
                positions.push_back({x, y});
            }
        }
        return positions;
    }

    static int IndexOf(const std::vector<Vec2>& positions, const Vec2& p, int from = 0)
    {
        for (size_t i = static_cast<size_t>(from); i < positions.size(); ++i)
        {
            // The positions have been through text, so they are matched to within 0.1 mm and not
            // exactly.
            if (std::fabs(positions[i].x - p.x) < 1e-4f && std::fabs(positions[i].y - p.y) < 1e-4f)
            {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    static int CountOf(const std::vector<Vec2>& positions, const Vec2& p)
    {
        int n = 0;
        // Each search resumes one past the last hit, and the -1 of a failed search ends the loop.
        for (int i = IndexOf(positions, p); i >= 0; i = IndexOf(positions, p, i + 1))
        {
            ++n;
        }
        return n;
    }

    SetUpWorld world;
    GameResources resources;
    GraphicsDevice device;
    std::unique_ptr<VisualWorldState> visual;
    Rect viewport{};
    Rgba black{};
};

TEST_F(GameRendererTest, AScreenshotClearsDarkBlueAndAFrameLightPinkWhereNothingIsDrawn)
{
    const WorldState empty;
    const VisualWorldState nothing;
    GameRenderer::RenderWorldForScreenshot(empty, nothing, device, resources);
    // The clear is 0.1, 0.1 and 0.3 of full intensity: 25.5 and 76.5 round to 26 and 77.
    EXPECT_TRUE(Near(surface.pixel(10, 10), Rgba{26, 26, 77, 255})) << Text(surface.pixel(10, 10));

    GameRenderState state = State();
    state.drawToolbox = true;
    GameRenderer::Render(state, device, empty, nothing, empty.toolbox, resources);
    EXPECT_TRUE(Near(surface.pixel(10, 10), Rgba{217, 204, 204, 255})) << Text(surface.pixel(10, 10));
}

TEST_F(GameRendererTest, AShelfAtRestShowsItsFrontFrameWhereTheCameraPutsItsPosition)
{
    world.Add(ItemType::Shelf, {1.0f, 0.5f});
    GameRenderer::RenderWorldForScreenshot(world.state->world, *visual, device, resources);
    // The front frame is on the red tile and the back frame on the green one, so red proves both
    // the place and the layer order.
    EXPECT_EQ(Text(At({1.0f, 0.5f})), Text(ColourOf(1)));
    // The shelf's front covers its back; beside it the clear shows.
    EXPECT_TRUE(Near(At({1.3f, 0.5f}), Rgba{26, 26, 77, 255})) << Text(At({1.3f, 0.5f}));
}

// Each item layer is its own draw; the sheet they share stays bound from one to the next, and the frame
// hands the context back with nothing bound, as the widgets' state cache believes.
TEST_F(GameRendererTest, AFrameOfSpritesOfOneSheetBindsItOnceAndUnbindsItOnceAtItsEnd)
{
    for (int i = 0; i < 3; ++i)
    {
        world.Add(ItemType::Shelf, {0.5f + 0.8f * static_cast<float>(i), 0.5f});
        world.Add(ItemType::Bucket, {0.5f + 0.8f * static_cast<float>(i), 1.5f});
    }
    const std::vector<std::string> bindOnce = {
        test::RecordingGL::call("glBindTexture", GL_TEXTURE_2D, resources.itemsPage.texture.name),
        test::RecordingGL::call("glBindTexture", GL_TEXTURE_2D, 0)};
    // The second frame matters: if the first left the cache and the context disagreeing, the next
    // bind of the sheet would be skipped or repeated, and the list would differ.
    for (int frame = 0; frame < 2; ++frame)
    {
        gl.clear();
        GameRenderer::RenderWorldForScreenshot(world.state->world, *visual, device, resources);
        // Six items with a back and a front layer each make at least twelve draws, all served by
        // the single bind.
        EXPECT_GE(gl.count("glDrawElements"), 12) << frame;
        EXPECT_EQ(bindOnce, gl.calls("glBindTexture")) << frame;
    }
    EXPECT_EQ(Text(At({0.5f, 0.5f})), Text(ColourOf(1)));
    EXPECT_EQ(0u, EGL_State::sm_current.boundTexture[0]);
}

TEST_F(GameRendererTest, ItemsHangingInFrontOfEachOtherAreOrderedAlongTheirFacing)
{
    const PhysicsObject& lower = world.Add(ItemType::Bucket, {1.0f, 0.3f});
    const PhysicsObject& upper = world.Add(ItemType::Bucket, {1.0f, 1.2f});
    const Vec2 lowerAt = lower.position;
    const Vec2 upperAt = upper.position;
    const PhysicsObject& lowLamp = world.Add(ItemType::HangingLamp, {2.0f, 0.6f});
    const PhysicsObject& highLamp = world.Add(ItemType::HangingLamp, {2.0f, 1.4f});
    const Vec2 lowLampAt = lowLamp.position;
    const Vec2 highLampAt = highLamp.position;
    gl.clear();
    DrawWorld(State());
    const std::vector<Vec2> flushes = FlushPositions();
    // The lamps' sorted pass comes before the buckets'; the bucket's back layers come first of all.
    const int firstLamp = IndexOf(flushes, lowLampAt);
    // IndexOf gives -1 for a position that was never drawn, which would pass as the smaller index
    // below. The index expected to be smaller is therefore asserted first.
    ASSERT_GE(firstLamp, 0);
    // The two kinds run in opposite directions: of the lamps the lower one is drawn first, of the
    // buckets the upper one.
    EXPECT_LT(firstLamp, IndexOf(flushes, highLampAt));
    const int bucketFront = IndexOf(flushes, upperAt, firstLamp);
    ASSERT_GE(bucketFront, 0);
    EXPECT_LT(bucketFront, IndexOf(flushes, lowerAt, firstLamp));
}

TEST_F(GameRendererTest, VisibilityOrderDrawsWhatLiesAheadFirstComparingOnlyWithPivots)
{
    // All four face up, at heights 0, 2, -1 and 1. Item 0 is the first pivot: items 1 and 3 lie
    // ahead of it and item 2 behind. Item 1 then becomes the pivot of the front group and stays
    // before item 3.
    const VisibilityItem up[] = {{0, {0.0f, 0.0f}, 0.1f, {0.0f, 1.0f}},
                                 {0, {0.0f, 2.0f}, 0.1f, {0.0f, 1.0f}},
                                 {0, {0.0f, -1.0f}, 0.1f, {0.0f, 1.0f}},
                                 {0, {0.0f, 1.0f}, 0.1f, {0.0f, 1.0f}}};
    int order[4] = {};
    VisibilitySortingUtils::GetVisibilityOrder(order, up, 4);
    // Ahead of item 0 are 1 and 3, in that order, then sorted between themselves.
    EXPECT_EQ((std::vector<int>(order, order + 4)), (std::vector<int>{1, 3, 0, 2}));
    // Filled with 7 beforehand, so that the 0 can only have been written by the call, even though
    // one item needs no sorting.
    int single[1] = {7};
    VisibilitySortingUtils::GetVisibilityOrder(single, up, 1);
    EXPECT_EQ(single[0], 0);
}

TEST_F(GameRendererTest, TheHandledItemIsDrawnOnceAboveTheTrayUnlessItIsFixed)
{
    PhysicsObject& shelf = world.Add(ItemType::Shelf, {1.0f, 0.5f});
    const Vec2 at = shelf.position;
    GameRenderState state = State();
    state.drawToolbox = true;
    state.selectedObject = shelf.index;
    state.selectionKind = 2;
    state.selectionPosition = {0.25f, 0.75f};
    // This projection call marks the start of the tray in the log, so whatever is translated after
    // it is drawn above the tray.
    const std::string trayProjection =
        test::RecordingGL::call("glOrthof", 0.0f, static_cast<float>(GameParams::NativeScreenWidth), 0.0f,
                                static_cast<float>(GameParams::NativeScreenHeight), 0.0f, 1.0f);
    const auto afterTray = [&]()
    {
        const std::vector<std::string>& calls = gl.calls();
        std::vector<std::string> after;
        bool seen = false;
        for (const std::string& call : calls)
        {
            if (seen && call.rfind("glTranslatef", 0) == 0)
            {
                after.push_back(call);
            }
            // Updated after the check, so collecting starts with the calls that follow the tray's
            // projection.
            seen = seen || call == trayProjection;
        }
        return after;
    };
    const std::string atShelf = test::RecordingGL::call("glTranslatef", at.x, at.y, 0.0f);
    const std::string atMarks = test::RecordingGL::call("glTranslatef", 0.25f, 0.75f, 0.0f);

    gl.clear();
    GameRenderer::Render(state, device, world.state->world, *visual, world.toolbox, resources);
    // Two in total means that the handled shelf is left out of the ordinary world layers; drawn in
    // both places it would count four.
    EXPECT_EQ(CountOf(FlushPositions(), at), 2) << "its back and front layers";
    std::vector<std::string> after = afterTray();
    EXPECT_EQ(std::count(after.begin(), after.end(), atShelf), 2);
    // The selection marks stand at selectionPosition, away from the shelf, so their translation
    // can't be mistaken for the item's.
    EXPECT_EQ(std::count(after.begin(), after.end(), atMarks), 1);

    // A fixed item stays in the world layers: still two draws, but none after the tray. The
    // selection marks remain above the tray all the same.
    shelf.flags = static_cast<uint8_t>(shelf.flags | PhysicsObject::FlagFixed);
    gl.clear();
    GameRenderer::Render(state, device, world.state->world, *visual, world.toolbox, resources);
    EXPECT_EQ(CountOf(FlushPositions(), at), 2);
    after = afterTray();
    EXPECT_EQ(std::count(after.begin(), after.end(), atShelf), 0);
    EXPECT_EQ(std::count(after.begin(), after.end(), atMarks), 1);
}

TEST_F(GameRendererTest, BoundsAndReturnAreasHaveNoLayersAndBillboardsOnlyABackOne)
{
    for (const int type : {ItemType::WorldBound, ItemType::ReturnItemArea, ItemType::Billboard})
    {
        // Built by hand and not added to the world, so its handle leads to no record. This is what
        // the billboard's back pass has to cope with.
        PhysicsObject object;
        object.type = type;
        object.flags = PhysicsObject::FlagValid;
        object.position = {1.0f, 0.5f};
        gl.clear();
        GameRenderer::RenderItemLayer(object, ItemRenderer::FrontPass, world.state->world.handleManager,
                                      *visual, device, resources.itemsPage, State());
        EXPECT_EQ(gl.count("glDrawElements"), 0) << type;
        GameRenderer::RenderItemLayer(object, ItemRenderer::BackPass, world.state->world.handleManager,
                                      *visual, device, resources.itemsPage, State());
        EXPECT_EQ(gl.count("glDrawElements"), 0) << type << ": a billboard without a record shows nothing";
    }
    const PhysicsObject& board = world.Add(ItemType::Billboard, {1.0f, 0.5f});
    // A board added to the world has a record, whose kind picks the picture. Its front pass still
    // draws nothing, so the colour found below comes from the back pass.
    static_cast<Billboard*>(world.state->world.handleManager.Get(board.handle))->kind = 2;
    gl.clear();
    GameRenderer::RenderItemLayer(board, ItemRenderer::FrontPass, world.state->world.handleManager, *visual,
                                  device, resources.itemsPage, State());
    EXPECT_EQ(gl.count("glDrawElements"), 0);
    DrawWorld(State());
    EXPECT_EQ(Text(At({1.0f, 0.5f})), Text(ColourOf(5)));
}

// A 2 x 2 texture of one colour.
void FlatTexture(Texture& texture, uint32_t rgba)
{
    // The same four bytes are repeated for each of the four texels, so the colour doesn't depend
    // on filtering.
    const std::vector<unsigned char> file =
        test::TextureFile(0x12, 2, 2, 0xff000000u,
                          std::vector<unsigned char>{
                              static_cast<unsigned char>(rgba >> 24), static_cast<unsigned char>(rgba >> 16),
                              static_cast<unsigned char>(rgba >> 8), static_cast<unsigned char>(rgba),
                              static_cast<unsigned char>(rgba >> 24), static_cast<unsigned char>(rgba >> 16),
                              static_cast<unsigned char>(rgba >> 8), static_cast<unsigned char>(rgba),
                              static_cast<unsigned char>(rgba >> 24), static_cast<unsigned char>(rgba >> 16),
                              static_cast<unsigned char>(rgba >> 8), static_cast<unsigned char>(rgba),
                              static_cast<unsigned char>(rgba >> 24), static_cast<unsigned char>(rgba >> 16),
                              static_cast<unsigned char>(rgba >> 8), static_cast<unsigned char>(rgba)});
    ASSERT_TRUE(texture.Load(file.data(), static_cast<int>(file.size())));
}

TEST_F(GameRendererTest, ThePreviousBackgroundShowsBesideTheNewOneOnlyWhileItSlides)
{
    // A background two texels wide covers the whole field, 3.41 m by 3.41 m.
    test::MakePage(resources.backgroundPage, 2, 2, {0x0000ffff, 0x0000ffff, 0x0000ffff, 0x0000ffff},
                   {Rect{2.0f, 0.0f, 0.0f, 2.0f}});
    // The old background is red and the new one blue. Without a slide, both probes must show blue.
    FlatTexture(resources.previousBackgroundTexture, 0xff0000ffu);
    GameRenderState state = State();
    DrawWorld(state);
    EXPECT_EQ(Text(At({1.0f, 0.5f})), Text(ColourOf(3)));
    EXPECT_EQ(Text(At({0.2f, 0.5f})), Text(ColourOf(3)));

    // Sliding in from the right by 300 pixels, the old one still covers the left.
    state.backgroundSlide = 300.0f;
    // 300 pixels are about 1 m, so the probe at 0.2 m is uncovered and shows the old picture,
    // while the one at 1.5 m is still within the new one.
    DrawWorld(state);
    EXPECT_EQ(Text(At({0.2f, 0.5f})), Text(ColourOf(1)));
    EXPECT_EQ(Text(At({1.5f, 0.5f})), Text(ColourOf(3)));
    resources.backgroundPage.Unload();
    resources.previousBackgroundTexture.Unload();
}

TEST_F(GameRendererTest, APoppingBalloonPlaysItsFourFramesOverItsPopTime)
{
    PhysicsObject& object = world.Add(ItemType::Balloon, {1.0f, 0.8f});
    Balloon& balloon = *static_cast<Balloon*>(world.state->world.handleManager.Get(object.handle));
    // The balloon's picture is probed 0.07 m below the object's position, where the drawn tile
    // covers the point.
    const Vec2 picture{object.position.x, object.position.y - 0.07f};
    struct Case
    {
        uint8_t popped;
        float timer;
        int tile;
    };
    // The timer counts down, so smaller values give later frames. A timer below zero keeps the
    // last frame and one above the range keeps the first. A balloon that hasn't popped shows its
    // whole picture whatever the timer says.
    const Case cases[] = {{0, 0.15f, 4}, {1, 0.15f, 5}, {1, 0.1f, 6}, {1, 0.06f, 7},
                          {1, 0.02f, 8}, {1, -0.5f, 8}, {1, 0.3f, 5}};
    for (const Case& c : cases)
    {
        balloon.popped = c.popped;
        balloon.popTimer = c.timer;
        DrawWorld(State());
        EXPECT_EQ(Text(At(picture)), Text(ColourOf(c.tile))) << "timer " << c.timer;
    }
}

TEST_F(GameRendererTest, ARadioControllerShowsWhatItIsLinkedTo)
{
    PhysicsObject& object = world.Add(ItemType::RadioController, {1.0f, 0.5f});
    RadioController& radio =
        *static_cast<RadioController*>(world.state->world.handleManager.Get(object.handle));
    // The indicator is drawn 0.15 m above the controller's position, so the probe goes there and
    // not to the centre.
    const Vec2 lamp{object.position.x, object.position.y + 0.15f};
    struct Case
    {
        Handle linked;
        int tile;
    };
    // The item type sits in the handle's bits from 26 upwards. No truck or helicopter exists in
    // this world, so the picture has to follow from the handle's type alone. Handle 0 means that
    // nothing is linked.
    const Case cases[] = {{0, 11},
                          {static_cast<Handle>(ItemType::Truck) << 26 | 5u, 9},
                          {static_cast<Handle>(ItemType::Helicopter) << 26 | 5u, 10}};
    for (const Case& c : cases)
    {
        radio.linkedItem = c.linked;
        DrawWorld(State());
        EXPECT_EQ(Text(At(lamp)), Text(ColourOf(c.tile))) << c.linked;
    }
}

TEST_F(GameRendererTest, FixedItemsTurnOrangeUnderTheSpotlightAndGhostsAreDimmed)
{
    PhysicsObject& shelf = world.Add(ItemType::Shelf, {1.0f, 0.5f}, true);
    GameRenderState state = State();
    state.spotlightValue = 1.0f;
    // For green, half of 0.31 x 255 is about 40; for blue, half of 0.122 x 255 is about 16. Red is
    // full in both halves and stays at 255.
    DrawWorld(state);
    // Half the red texture, half the orange (1.0, 0.31, 0.122).
    EXPECT_TRUE(Near(At(shelf.position), Rgba{255, 40, 16, 255}, 2)) << Text(At(shelf.position));
    state.spotlightValue = 0.0f;
    DrawWorld(state);
    EXPECT_EQ(Text(At(shelf.position)), Text(ColourOf(1)));
    // The texture environment is modulate again afterwards.
    GLint mode = 0;
    // Asks the GL context itself, because the log would show the calls made but not the state they
    // leave. A mode left changed would tint whatever is drawn next.
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    EXPECT_EQ(mode, GL_MODULATE);

    // The fixed flag is taken off before the ghost flag goes on, so that the dimming is seen on an
    // item the player can move.
    shelf.flags = static_cast<uint8_t>(shelf.flags & ~PhysicsObject::FlagFixed);
    shelf.stateFlags = static_cast<uint8_t>(shelf.stateFlags | PhysicsObject::StateGhost);
    // The green back layer leaves 0.4 x 255 = 102, of which 0.6 remains under the front: 61. The
    // red front adds 0.6 x 255 = 153.
    DrawWorld(State());
    // Premultiplied over black: the green back layer at 0.4, then the red front at 0.6 over 0.6 of it.
    EXPECT_TRUE(Near(At(shelf.position), Rgba{153, 61, 0, 255}, 2)) << Text(At(shelf.position));
}

TEST_F(GameRendererTest, ASpringShowsTheMiddleOfItsCoilCompressedAndTheWholeCoilStretched)
{
    PhysicsObject& spring = world.Add(ItemType::Spring, {1.0f, 0.5f});
    // The spring needs its base and two end bodies; the indices below would run past the array
    // with fewer.
    ASSERT_GE(spring.bodyCount, 3);
    b2Body* base = spring.bodies[0];
    const b2Vec2 centre = base->GetPosition();
    // Ends 10 coil pixels apart: only the middle band shows.
    const float half = 5.0f * K;
    // The coil reaches 0.015 m beyond each end body's centre, so that much is taken off to put its
    // drawn ends exactly half the wanted length from the middle.
    spring.bodies[2]->SetTransform(centre + b2Vec2(0.0f, half - 0.015f), 0.0f);
    spring.bodies[1]->SetTransform(centre + b2Vec2(0.0f, -half + 0.015f), 0.0f);
    DrawWorld(State());
    const Vec2 c{centre.x, centre.y};
    // At rest one texel takes one screen pixel, so a 10-pixel coil shows just the 10 green rows.
    // The probe 8 pixels up is beyond its end at 5 and stays black.
    EXPECT_EQ(Text(At(c)), Text(Rgba{0, 255, 0, 255}));
    EXPECT_EQ(Text(At({c.x, c.y + 8.0f * K})), Text(black));
    // Stretched to 64 pixels: red on top, blue below, each band twice its height.
    const float stretched = 32.0f * K;
    spring.bodies[2]->SetTransform(centre + b2Vec2(0.0f, stretched - 0.015f), 0.0f);
    spring.bodies[1]->SetTransform(centre + b2Vec2(0.0f, -stretched + 0.015f), 0.0f);
    DrawWorld(State());
    // 64 pixels for 32 rows double each band: red runs from 32 down to 10 pixels above the centre,
    // green to 10 below, and blue to 32 below. The probes at 26 are well inside the outer bands.
    EXPECT_EQ(Text(At({c.x, c.y + 26.0f * K})), Text(Rgba{255, 0, 0, 255}));
    EXPECT_EQ(Text(At(c)), Text(Rgba{0, 255, 0, 255}));
    EXPECT_EQ(Text(At({c.x, c.y - 26.0f * K})), Text(Rgba{0, 0, 255, 255}));
}

TEST_F(GameRendererTest, AMirroredSkateboardTurnsItsWheelsTheOtherWay)
{
    // The wheel shows the band tile: red on its top, so a quarter turn shows where its top went.
    MakeTilePage(resources.itemsPage, 151, {{114, BandTile}});
    PhysicsObject& board = world.Add(ItemType::Skateboard, {1.5f, 0.8f});
    ASSERT_GE(board.bodyCount, 3);
    b2Body* wheel = board.bodies[1];
    // The wheel's offset in the board's own frame. It is needed because the mirrored picture puts
    // the wheel on the other side of the board, while the physics body stays where it is.
    const b2Vec2 local = board.bodies[0]->GetLocalPoint(wheel->GetPosition());
    wheel->SetTransform(wheel->GetPosition(), board.angle + Pi / 2.0f);
    // The other wheel is moved out of the way.
    board.bodies[2]->SetTransform(board.bodies[2]->GetPosition() + b2Vec2(0.0f, 0.5f), 0.0f);
    // A quarter turn counter-clockwise brings the wheel's top to its left.
    const float probe = 12.0f * K;
    // The physics is the same in both rounds and only the mirroring differs. The probe is 12
    // pixels from the wheel's centre, inside the red band, which covers 5 to 16 pixels from it.
    for (const float mirror : {1.0f, -1.0f})
    {
        board.mirrorX = mirror;
        DrawWorld(State());
        // Mirroring flips the offset's x about the board's position and leaves its y alone.
        const Vec2 drawn{board.position.x + mirror * local.x, board.position.y + local.y};
        // Mirrored, the negated angle turns the top to the right and the mirroring brings it back left.
        EXPECT_EQ(Text(At({drawn.x - probe, drawn.y})), Text(Rgba{255, 0, 0, 255})) << mirror;
    }
}

TEST_F(GameRendererTest, ALevelFullOfBucketsDrawsEveryOne)
{
    // Steps of 0.05 m and 0.02 m make the buckets overlap heavily; all sixty must still be drawn,
    // with no limit on how many can be sorted.
    for (int i = 0; i < 60; ++i)
    {
        world.Add(ItemType::Bucket,
                  {0.2f + 0.05f * static_cast<float>(i), 0.3f + 0.02f * static_cast<float>(i)});
    }
    gl.clear();
    DrawWorld(State());
    // Back and front layers of each, once for the screenshot and once for the world.
    EXPECT_EQ(gl.count("glDrawElements"), 2 * 60 * 2);
}

TEST_F(GameRendererTest, AGhostRopeIsDrawnAtHalfColourAndHalfAlpha)
{
    PhysicsObject& object = world.Add(ItemType::Rope, {1.0f, 1.5f});
    ASSERT_GE(object.bodyCount, 3);
    const Rope& rope = *static_cast<Rope*>(world.state->world.handleManager.Get(object.handle));
    // The point halfway between the rope's two ends, where its drawing has to pass.
    const Vec2 middle{object.position.x + rope.endOffset.x / 2.0f,
                      object.position.y + rope.endOffset.y / 2.0f};
    DrawWorld(State());
    EXPECT_EQ(Text(At(middle)), Text(ColourOf(1)));
    // Red 0.5 weighted by alpha 0.5 gives 0.25 x 255 = 64. Alpha becomes 0.5 x 0.5 + 1 x 0.5 =
    // 0.75, which is 191.
    object.stateFlags = static_cast<uint8_t>(object.stateFlags | PhysicsObject::StateGhost);
    DrawWorld(State());
    // Red at half colour and half alpha, blended by its alpha over opaque black.
    EXPECT_TRUE(Near(At(middle), Rgba{64, 0, 0, 191}, 2)) << Text(At(middle));
}

TEST_F(GameRendererTest, HandSlotsShowTheirOverlayOrTheItemTheyCarry)
{
    FlatTexture(resources.overlayTextures[3], 0x00ff00ffu);
    GameRenderState state = State();
    HandSlot& slot = visual->handSlots[0];
    visual->handSlotCount = 1;
    slot.active = true;
    slot.position = {1.0f, 1.0f};
    slot.pivot = {0.0f, 0.0f};
    slot.scale = {20.0f, 20.0f};
    slot.alpha = 1.0f;
    // Render clears with its own light pink, so the black set here never shows; a place where the
    // slot draws nothing reads 217, 204, 204.
    const auto draw = [&]()
    {
        gr::gl().glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        GameRenderer::Render(state, device, world.state->world, *visual, world.toolbox, resources);
    };
    slot.kind = HandSlot::KindOverlay;
    slot.imageIndex = 3;
    draw();
    EXPECT_EQ(Text(At(slot.position)), Text(Rgba{0, 255, 0, 255}));
    // No overlay belongs to these indices, and the slot must draw nothing instead of reading
    // outside the textures.
    for (const int index : {-1, 10, 1000})
    {
        slot.imageIndex = index;
        draw();
        EXPECT_EQ(Text(At(slot.position)), Text(Rgba{217, 204, 204, 255})) << index;
    }
    // A carried shelf is placed by the slot and again by its own position: at twice the slot's.
    slot.kind = HandSlot::KindShelf;
    slot.position = {0.8f, 0.6f};
    slot.pivot = slot.position;
    draw();
    EXPECT_EQ(Text(At({1.6f, 1.2f})), Text(ColourOf(1)));
    EXPECT_EQ(Text(At(slot.position)), Text(Rgba{217, 204, 204, 255}));
    // The slot is still active here, so it is the kind alone that stops the drawing.
    slot.kind = HandSlot::KindNothing;
    draw();
    EXPECT_EQ(Text(At({1.6f, 1.2f})), Text(Rgba{217, 204, 204, 255}));
    resources.overlayTextures[3].Unload();
}

TEST_F(GameRendererTest, GoalMarkersShowTheirStrokeFrameBesideTheirPosition)
{
    // Frame 6 of the second items page, the arrow's first stroke, is green.
    std::map<int, int> tiles;
    // Frame 6 is green and frame 15 blue, so the colour tells an arrow from a ring; the other 24
    // frames are transparent, and a wrong frame number shows as black.
    for (int f = 0; f < 26; ++f)
    {
        tiles[f] = f == 6 ? 2 : f == 15 ? 3 : 0;
    }
    MakeTilePage(resources.secondItemsPage, 26, tiles);
    GoalMarker& marker = visual->markers[0];
    visual->markerCount = 1;
    marker.visible = 1;
    marker.position = {1.5f, 1.0f};
    marker.angle = 0.0f;
    // Half a tile is 16 pixels, about 0.053 m.
    const float d = 0.5f * K * TileSize;
    struct Case
    {
        int kind;
        int frame;
        Vec2 at;
        Rgba colour;
    };
    const Case cases[] = {
        {2, 0, {1.5f + d, 1.0f}, ColourOf(2)}, // an arrow half its picture to the right
        {5, 0, {1.5f, 1.0f - d}, ColourOf(2)}, // and below
        {1, 0, {1.5f, 1.0f}, ColourOf(3)},     // a ring round the position
        {1, -1, {1.5f, 1.0f}, black},          // nothing before the first stroke
        {9, 0, {1.5f, 1.0f}, black},           // nor for a kind it does not know
    };
    // One marker is reused for all the cases, and DrawWorld clears the surface each time, so no
    // picture carries over to the next case.
    for (const Case& c : cases)
    {
        marker.kind = c.kind;
        marker.frame = c.frame;
        DrawWorld(State());
        EXPECT_EQ(Text(At(c.at)), Text(c.colour)) << c.kind << " " << c.frame;
    }
    resources.secondItemsPage.Unload();
}

TEST_F(GameRendererTest, TheWorldDrawnIntoAFrameBufferSlotFillsAFourByThreeViewportAndRestoresTheSlot)
{
    world.Add(ItemType::Shelf, {1.0f, 0.5f});
    const int screen = device.CreateFrameBuffer(64, 64);
    const int target = device.CreateFrameBuffer(128, 128);
    ASSERT_GE(target, 0);
    // This slot plays the part of whatever was bound before the call, and it has to be bound again
    // afterwards.
    device.SetFrameBuffer(screen);
    device.SetViewport(Rect{0.0f, 128.0f, 0.0f, 128.0f});
    gl.clear();
    GameRenderer::RenderWorldToFrameBuffer(world.state->world, *visual, target, device, resources);
    EXPECT_EQ(device.GetFrameBuffer(), screen);
    // The target is square, but the world keeps the screen's shape: 128 wide gives 128 x 3 / 4 =
    // 96 high.
    const std::vector<std::string> viewports = gl.calls("glViewport");
    EXPECT_NE(
        std::find(viewports.begin(), viewports.end(), test::RecordingGL::call("glViewport", 0, 0, 128, 96)),
        viewports.end());
    // The target is bound again because pixels are read from the current frame buffer, and the
    // call above went back to the other slot.
    device.SetFrameBuffer(target);
    // A 1024 x 768 screen over 128 x 96 pixels, y counted down from its top.
    const int x = static_cast<int>(1.0f / K * 128.0f / 1024.0f);
    const int fromTop = static_cast<int>((GameParams::FloorHeightInPixels + 0.5f / K) * 96.0f / 768.0f);
    // 95 is the last row of the 96-row picture, so the subtraction turns a distance from the top
    // into a row counted from the bottom. The same distance taken from the bottom must show the
    // clear colour, which proves which way up the picture is.
    EXPECT_EQ(Text(surface.pixel(x, 95 - fromTop)), Text(ColourOf(1)));
    // The slot's renderbuffer keeps fewer bits than the window.
    EXPECT_TRUE(Near(surface.pixel(x, fromTop), Rgba{26, 26, 77, 255}, 4)) << Text(surface.pixel(x, fromTop));
    device.DestroyFrameBuffer(target);
    device.DestroyFrameBuffer(screen);
}

} // namespace
} // namespace zq

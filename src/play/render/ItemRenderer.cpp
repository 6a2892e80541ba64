/*
 * Draws one physics item as sprites, in a back and a front layer that are asked for separately.
 * RenderLayer turns away invalid or stale objects, then DrawBack or DrawFront picks frames by item
 * type and adds quads to the shared batch in the item's own frame. Flush places those quads in the
 * world through the GL matrix and applies the spotlight or ghost tint. Ropes and zip-line cables
 * go another way: DrawStrip draws them straight from client arrays in world coordinates. Tints are
 * set in the GL itself, so each tinted draw puts back white and plain modulation.
 */
#include "play/render/ItemRenderer.h"

#include "gr/EGL_State.h"
#include "gr/GLFunctions.h"
#include "play/render/ItemSprites.h"
#include "play/render/SpriteRenderer.h"
#include "world/base/math/GameMath.h"
#include "world/items/ItemType.h"
#include "world/items/bodies/ItemBodyUtils.h"
#include "world/items/links/Magnet.h"
#include "world/items/links/RopeRenderUtils.h"
#include "world/items/links/Scissors.h"
#include "world/items/links/ScissorsUtils.h"
#include "world/items/links/ZipLine.h"
#include "world/items/machines/RadioController.h"
#include "world/items/machines/Slingshot.h"
#include "world/items/machines/Trapdoor.h"
#include "world/items/machines/Truck.h"
#include "world/items/objects/Balloon.h"
#include "world/items/objects/Billboard.h"
#include "world/items/objects/Book.h"
#include "world/items/objects/BoxingGlove.h"
#include "world/items/objects/Bumper.h"
#include "world/items/objects/Dart.h"
#include "world/items/objects/GoalStarUtils.h"
#include "world/items/objects/Helicopter.h"
#include "world/items/objects/PiggyBank.h"

#include <box2d/b2_body.h>

#include <algorithm>
#include <cmath>

namespace zq
{

namespace
{

// 180 divided by pi, as the physics angles are radians and glRotatef takes degrees: 1.5708 becomes
// 90.
const float DegreesPerRadian = 57.29579f;
// The orange of fixed items under the spotlight.
const float SpotlightRed = 1.0f;
const float SpotlightGreen = 0.31f;
const float SpotlightBlue = 0.122f;
// Strip buffers: a rope has at most MaxBodies - 1 points; a longer cable gets longer segments.
const int MaxStripSegments = 128;

const gr::GLFunctions& GL()
{
    return gr::GLFunctions::load();
}

Vec2 Add(const Vec2& a, const Vec2& b)
{
    return {a.x + b.x, a.y + b.y};
}

Vec2 Sub(const Vec2& a, const Vec2& b)
{
    return {a.x - b.x, a.y - b.y};
}

// Body i's position in body 0's frame; the origin when either body is missing.
Vec2 LocalPoint(const PhysicsObject& object, int i)
{
    const b2Body* base = ItemBodyUtils::GetBody(object, 0);
    const b2Body* body = ItemBodyUtils::GetBody(object, i);
    if (base == nullptr || body == nullptr)
    {
        return {0.0f, 0.0f};
    }
    return ItemBodyUtils::ToVec2(base->GetLocalPoint(body->GetPosition()));
}

// A point fixed to body i, in body 0's frame.
Vec2 LocalPointOn(const PhysicsObject& object, int i, const Vec2& onBody)
{
    const b2Body* base = ItemBodyUtils::GetBody(object, 0);
    const b2Body* body = ItemBodyUtils::GetBody(object, i);
    if (base == nullptr || body == nullptr)
    {
        return {0.0f, 0.0f};
    }
    return ItemBodyUtils::ToVec2(base->GetLocalPoint(body->GetWorldPoint(ItemBodyUtils::ToB2(onBody))));
}

// The body's angle less the object's, because Flush turns the whole item by object.angle again:
// with the item at 0.5 and a wheel at 2.0, the sprite is given 1.5 and ends up at 2.0. A missing
// body counts as unturned.
float RelativeAngle(const PhysicsObject& object, int i)
{
    const b2Body* body = ItemBodyUtils::GetBody(object, i);
    return body != nullptr ? body->GetAngle() - object.angle : 0.0f;
}

// Unlike RelativeAngle this keeps the world angle, without taking off the object's own; 0 for a
// missing body.
float BodyAngle(const PhysicsObject& object, int i)
{
    const b2Body* body = ItemBodyUtils::GetBody(object, i);
    return body != nullptr ? body->GetAngle() : 0.0f;
}

// Body i's position less body 0's, in world axes.
Vec2 BodyOffset(const PhysicsObject& object, int i)
{
    const b2Body* base = ItemBodyUtils::GetBody(object, 0);
    const b2Body* body = ItemBodyUtils::GetBody(object, i);
    if (base == nullptr || body == nullptr)
    {
        return {0.0f, 0.0f};
    }
    return ItemBodyUtils::ToVec2(body->GetPosition() - base->GetPosition());
}

// What one layer draws with.
struct Layer
{
    const PhysicsObject& object;
    const HandleManager& handles;
    const VisualWorldState& visual;
    GraphicsDevice& device;
    const SpritePage& page;
    const GameRenderState& state;
    SpriteBatch& batch;
    ItemSprites sprites;

    void Flush(const Vec2& offset = {0.0f, 0.0f})
    {
        ItemRenderer::Flush(object, offset, device, page, state, batch);
    }
    // The cast is unchecked, so T must be the record type of the object's own item type; callers
    // get here through a switch on that type. The result can be null, and callers test it before
    // use.
    template <typename T> const T* Record() const
    {
        return static_cast<const T*>(handles.Get(object.handle));
    }
};

// Types drawn as one frame centred at the origin, front layer only.
int SingleFrontFrame(int type)
{
    // Frame 0 is a real frame, the billiards ball's, so "none" has to be -1; DrawFront then goes
    // on to its own switch.
    switch (type)
    {
    case ItemType::Shelf:
        return 112;
    case ItemType::TennisBall:
        return 138;
    case ItemType::BowlingBall:
        return 12;
    case ItemType::SoccerBall:
        return 121;
    case ItemType::Bucket:
        return 26;
    case ItemType::Hook:
        return 57;
    case ItemType::MediumBox:
        return 30;
    case ItemType::SmallBox:
        return 31;
    case ItemType::BilliardsBall:
        return 0;
    case ItemType::Pipe:
        return 79;
    case ItemType::Pipe90:
        return 80;
    case ItemType::Pinball:
        return 78;
    case ItemType::PaperPlane:
        return 73;
    case ItemType::HangingLamp:
        return 59;
    case ItemType::LaundryBasket:
        return 61;
    case ItemType::BouncyBall:
        return 11;
    default:
        return -1;
    }
}

// A textured strip through the points, drawn in world coordinates with the object's tint.
void DrawStrip(Layer& layer, int frame, const Vec2* points, int pointCount, const unsigned short* indices,
               int indexCount)
{
    ItemSprites& s = layer.sprites;
    // Besides empty strips this stops a texture of zero size, by which the coordinates below would
    // be divided.
    if (!s.Has(frame) || pointCount < 2 || indexCount == 0 || layer.page.texture.width <= 0 ||
        layer.page.texture.height <= 0)
    {
        return;
    }
    // Scratch space shared by all calls, so one strip is built and drawn before the next begins.
    // The caller must keep pointCount to at most 129: that makes 128 segments of four vertices
    // each, which fills the vertex array exactly.
    static Vec2 normals[MaxStripSegments + 1];
    static RopeRenderUtils::Vertex vertices[4 * MaxStripSegments];
    const Rect& f = layer.page.frames.elements[frame].rect;
    const float w = static_cast<float>(layer.page.texture.width);
    const float h = static_cast<float>(layer.page.texture.height);
    // Top is the larger edge here. Moving both ends in by half a texel keeps linear filtering from
    // blending in the neighbouring rows of the sheet: edges 100 and 60 on a texture 256 high
    // become 99.5/256 and 60.5/256. Left and right are not moved in.
    const Rect uv{(f.top - 0.5f) / h, (f.bottom + 0.5f) / h, f.left / w, f.right / w};
    RopeRenderUtils::CalculateNormals(pointCount, points, normals);
    RopeRenderUtils::AddVertices(points, normals, pointCount, s.k * s.Width(frame) / 2.0f, uv, vertices);

    const gr::GLFunctions& gl = GL();
    // With culling off a quad shows whichever way its corners wind.
    gl.glDisable(GL_CULL_FACE);
    layer.device.SetBlendingMode(BlendingType::Alpha);
    gl.glEnable(GL_TEXTURE_2D);
    EGL_State::bindTexture(0, layer.page.texture.name);
    gl.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // The same precedence as in Flush: the spotlight wins over the ghost tint. The ghost branch
    // sets only a colour and relies on modulation being in force, which is why spotlit draws have
    // to put it back.
    if (ItemRenderer::Spotlit(layer.object, layer.state))
    {
        ItemRenderer::SpotlightTexture(layer.state.spotlightValue);
    }
    else if (ItemRenderer::Ghost(layer.object))
    {
        gl.glColor4f(0.5f, 0.5f, 0.5f, 0.5f);
    }
    else
    {
        ItemRenderer::ModulateTexture();
    }
    gl.glEnableClientState(GL_VERTEX_ARRAY);
    // These are client memory addresses, and so are the indices, so no array or element buffer may
    // be bound at this point. The arrays are read during the draw call, which lets the static
    // storage be reused afterwards.
    gl.glVertexPointer(2, GL_FLOAT, sizeof(RopeRenderUtils::Vertex), &vertices[0].x);
    gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glTexCoordPointer(2, GL_FLOAT, sizeof(RopeRenderUtils::Vertex), &vertices[0].u);
    gl.glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, indices);
    // Colour and texture environment outlive the draw, so both go back to neutral before the next
    // sprite is drawn.
    gl.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    ItemRenderer::ModulateTexture();
    gl.glDisableClientState(GL_VERTEX_ARRAY);
    gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glDisable(GL_TEXTURE_2D);
}

void DrawRope(Layer& layer)
{
    const PhysicsObject& o = layer.object;
    const int bodyCount = std::min(o.bodyCount, static_cast<int32_t>(PhysicsObject::MaxBodies));
    // The strip has one point fewer than there are bodies, so three bodies give the two points
    // that DrawStrip needs at least.
    if (bodyCount < 3)
    {
        return;
    }
    for (int i = 0; i < bodyCount; ++i)
    {
        // One missing body drops the whole rope, since the positions below are read without a test
        // and AddIndices is handed the whole array.
        if (o.bodies[i] == nullptr)
        {
            return;
        }
    }
    int order[PhysicsObject::MaxBodies];
    Vec2 points[PhysicsObject::MaxBodies];
    unsigned short indices[6 * PhysicsObject::MaxBodies];
    // Points follow this order rather than the slots of the body array. They stay in world
    // coordinates, as DrawStrip applies no matrix of the item.
    RopeRenderUtils::CalculateBodyIndices(order, bodyCount);
    const int pointCount = bodyCount - 1;
    for (int i = 0; i < pointCount; ++i)
    {
        points[i] = ItemBodyUtils::ToVec2(o.bodies[order[i]]->GetPosition());
    }
    const int indexCount = RopeRenderUtils::AddIndices(indices, o.bodies, order, bodyCount);
    DrawStrip(layer, 98, points, pointCount, indices, indexCount);
}

void DrawCable(Layer& layer, const ZipLine& zip)
{
    const int frame = 148;
    ItemSprites& s = layer.sprites;
    const Vec2 v = zip.endOffset;
    const float d = Length(v);
    // Written as negated comparisons so that a length or height that is not a number is turned
    // away as well.
    if (!s.Has(frame) || !(d > Epsilon) || !(s.Height(frame) > 0.0f))
    {
        return;
    }
    // One more than the whole frames that fit, so a segment is never longer than the frame unless
    // the cap applies. With a frame 0.5 long in the world and a cable of 1.2, floor(2.4 + 1) gives
    // 3 segments of 0.4.
    const float segments = std::floor(d / (s.k * s.Height(frame)) + 1.0f);
    // Compared while still a float, so a huge count never reaches the integer conversion.
    const int n = segments < MaxStripSegments ? static_cast<int>(segments) : MaxStripSegments;
    static Vec2 points[MaxStripSegments + 1];
    static unsigned short indices[6 * MaxStripSegments];
    const Vec2 start = layer.object.position;
    for (int i = 0; i < n; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        points[i] = {start.x + t * v.x, start.y + t * v.y};
    }
    points[n] = Add(start, v);
    // Each segment has four vertices of its own, drawn as two triangles sharing a diagonal:
    // segment 2 uses vertices 8 to 11, as 8, 9, 10 and 10, 11, 8. Nothing is shared between
    // neighbours, which lets each segment carry the full texture range.
    for (int j = 0; j < n; ++j)
    {
        const unsigned short b = static_cast<unsigned short>(4 * j);
        const unsigned short quad[6] = {b,
                                        static_cast<unsigned short>(b + 1),
                                        static_cast<unsigned short>(b + 2),
                                        static_cast<unsigned short>(b + 2),
                                        static_cast<unsigned short>(b + 3),
                                        b};
        std::copy(quad, quad + 6, indices + 6 * j);
    }
    DrawStrip(layer, frame, points, n + 1, indices, 6 * n);
}

void DrawBalloon(Layer& layer)
{
    const Balloon* balloon = layer.Record<Balloon>();
    if (balloon == nullptr)
    {
        return;
    }
    int frame = 1;
    if (balloon->popped != 0)
    {
        // popTimer is the time left of a 0.15 second burst shown in four frames: 0.15 left gives
        // frame 2, 0.075 gives frame 4, and 0 works out at step 4 and is held at the last frame,
        // 5. A timer above 0.15 shows frame 2.
        const float played = (0.15f - balloon->popTimer) / 0.15f * 4.0f;
        frame = played < 0.0f ? 2 : 2 + static_cast<int>(std::min(3.0f, std::floor(played)));
    }
    layer.sprites.Centred(frame, {0.0f, -0.07f});
    layer.Flush();
}

void DrawScissors(Layer& layer, int pass)
{
    const Scissors* scissors = layer.Record<Scissors>();
    if (scissors == nullptr)
    {
        return;
    }
    const PhysicsObject& o = layer.object;
    ItemSprites& s = layer.sprites;
    const float open = scissors->opening;
    if (pass == ItemRenderer::BackPass)
    {
        // Taking off the item's position and turning by minus its angle undoes in advance what
        // Flush applies, so the half lands at its world position. The two halves turn by opposite
        // signs of the opening: this one by -open, the front one by +open.
        s.Rotated(106, Rotate(-o.angle, Sub(ScissorsUtils::GetBottomHalfPos(o), o.position)), -open);
        layer.Flush();
        return;
    }
    const Vec2 top = Rotate(-o.angle, Sub(ScissorsUtils::GetTopHalfPos(o), o.position));
    s.Rotated(107, top, open);
    // A negative shineFrame means no shine. Otherwise either the glint, near the end of the blade,
    // or a shine frame counted on from 101 is added; both offsets turn with the opening so that
    // they stay on the blade.
    if (scissors->shineFrame >= 0)
    {
        if (scissors->glintActive != 0)
        {
            s.Rotated(122, Rotate(open, {o.size - 0.005f, -0.01f}), scissors->glintAngle,
                      {scissors->glintScale, scissors->glintScale});
        }
        else
        {
            s.Anchored(101 + scissors->shineFrame, {23.0f, 13.0f}, Add(top, Rotate(open, {0.016f, 0.06f})),
                       open, {1.0f, 1.0f});
        }
    }
    layer.Flush();
}

void DrawPiggy(Layer& layer)
{
    const PhysicsObject& o = layer.object;
    ItemSprites& s = layer.sprites;
    // The whole bank needs no record, so it is handled before the lookup; the broken one reads its
    // timer from the record.
    if ((o.stateFlags & PhysicsObject::StateBroken) == 0)
    {
        s.Scaled(74, {0.0f, 0.0f}, {1.0f, 1.0f});
        layer.Flush();
        return;
    }
    const PiggyBank* piggy = layer.Record<PiggyBank>();
    if (piggy == nullptr)
    {
        return;
    }
    s.Centred(32, BodyOffset(o, 1));
    // Bodies 2 to 4 are drawn with frames 75 to 77, each at its own body's offset and angle.
    for (int i = 2; i <= 4; ++i)
    {
        s.Rotated(73 + i, BodyOffset(o, i), BodyAngle(o, i));
    }
    const float t = piggy->timeSinceBreaking;
    // Over the first 0.2 seconds four frames from 69 on are added over the pieces: at 0.12 the
    // step is floor(2.4), so frame 71. At exactly 0.2 the step would be 4 and is held at 3, frame
    // 72.
    if (t <= 0.2f)
    {
        const float step = std::floor(t / 0.2f * 4.0f);
        s.Centred(69 + static_cast<int>(std::max(0.0f, std::min(3.0f, step))), {0.0f, 0.0f});
    }
    layer.Flush();
}

// A lazy-tongs arm that pushes the glove out.
void DrawBoxingGlove(Layer& layer)
{
    const BoxingGlove* glove = layer.Record<BoxingGlove>();
    if (glove == nullptr)
    {
        return;
    }
    const PhysicsObject& o = layer.object;
    ItemSprites& sp = layer.sprites;
    const Vec2 tip = LocalPoint(o, 1);
    // The glove must end up at its body, so the mirror sign and the -0.2 shift that Flush applies
    // are cancelled here. With mirrorX -1 and tip.x 0.3 this gives -0.1; the shift makes it -0.3
    // and the mirror brings it back to 0.3.
    const float gx = o.mirrorX * tip.x + 0.2f;
    const float gy = o.mirrorY * tip.y;
    const float theta = glove->armAngle;
    // Crossed bars 0.2973 long lean by theta, so one pair spans 2s along the arm and about c
    // across it. At theta pi/6, s is about 0.074 and c about 0.27, and the pairs cross at s, 3s
    // and 5s: 0.074, 0.223 and 0.372. A larger angle up to a quarter turn makes the arm longer and
    // narrower.
    const float s = std::sin(theta) * 0.2973f * 0.5f;
    const float c = std::cos(theta) * 0.2973f + 0.01f;
    const float e = c * 0.5f + 0.03f - 0.2f;
    const float d = e + 0.03f;
    const float u = c + 0.03f;
    sp.Scaled(14, {gx - 0.16f, gy}, {1.0f, 1.0f});
    sp.Centred(13, {gx - 0.03f, gy});
    for (const float x : {s, 3.0f * s})
    {
        sp.FootRotated(19, {x, d}, -theta);
        sp.FootRotated(19, {x, d}, -(Pi - theta));
    }
    for (const float x : {s, 3.0f * s, 5.0f * s})
    {
        sp.FootRotated(20, {x, d}, theta);
        sp.FootRotated(20, {x, d}, Pi - theta);
    }
    sp.FootScaled(25, {0.0f, -0.2f}, {1.0f, 1.0f});
    // The last arguments of this post and the next add up to 0.31 at any angle: as the arm reaches
    // out and c falls, this one shortens by what the other gains.
    sp.Post(24, {0.0f, -0.12f}, c - 0.04f);
    sp.Post(23, {0.0f, u + 0.045f - 0.2f}, 0.35f - c);
    // The spring's current value is in sprite pixels, hence the factor k to bring it to metres.
    sp.Post(15, {0.0f, 0.2f}, sp.k * glove->spring.current);
    sp.FootScaled(16, {0.0f, 0.19f}, {1.0f, 1.0f});
    // Joints at the bar ends: one row at -0.17 and the other at c - 0.17. The crossings in the
    // next loop lie at e, which is halfway between, c / 2 - 0.17.
    for (const float x : {0.0f, 2.0f * s, 4.0f * s})
    {
        sp.FootScaled(18, {x, -0.17f}, {1.0f, 1.0f});
        sp.FootScaled(18, {x, u - 0.2f}, {1.0f, 1.0f});
    }
    for (const float x : {s, 3.0f * s, 5.0f * s})
    {
        sp.FootScaled(17, {x, e}, {1.0f, 1.0f});
    }
    layer.Flush({-0.2f, 0.0f});
}

void DrawDoll(Layer& layer)
{
    const PhysicsObject& o = layer.object;
    ItemSprites& s = layer.sprites;
    const float m = ItemBodyUtils::MirrorSign(o);
    const auto limb = [&](int frame, int body)
    {
        // Flush multiplies by the mirror signs, so multiplying by them here first leaves the limb
        // where its body is. Mirroring one axis also reverses the sense of turning, which m makes
        // up for in the angle.
        const Vec2 p = LocalPoint(o, body);
        s.Rotated(frame, {p.x * o.mirrorX, p.y * o.mirrorY}, m * RelativeAngle(o, body));
    };
    limb(34, 3);
    limb(35, 5);
    s.Centred(36, {0.0f, 0.0f});
    limb(39, 4);
    s.Centred(37, {0.0f, 0.0f});
    // Added between the body and the last two limbs, and only while the first attachment point is
    // in use; RenderAttachmentPoints leaves dolls out for this reason.
    if (o.attachmentCount > 0 && o.attachments[0].state != AttachmentPoint::StateFree)
    {
        s.Rotated(96, {0.01f, -0.04f}, Pi / 2.0f);
    }
    limb(38, 2);
    limb(40, 1);
    layer.Flush();
}

// Wheels of skateboards and trucks turn by their bodies' relative angles, mirrored with the item.
void DrawWheels(Layer& layer, int frame)
{
    const PhysicsObject& o = layer.object;
    const float m = ItemBodyUtils::MirrorSign(o);
    // Bodies 1 and 2 are the wheels. The quads stay in the batch, so the caller has to flush.
    for (int body = 1; body <= 2; ++body)
    {
        layer.sprites.Rotated(frame, LocalPoint(o, body), m * RelativeAngle(o, body));
    }
}

// The remote a truck or helicopter carries until it is taken off.
void DrawCarriedRemote(Layer& layer, int body, int lamp)
{
    // The lamp is the frame that the radio controller itself shows for the same vehicle: 90 for a
    // truck, 92 for a helicopter. Flushing is left to the caller.
    const Vec2 p = LocalPoint(layer.object, body);
    layer.sprites.Centred(91, Add(p, {0.0f, 0.072f}));
    layer.sprites.Centred(lamp, Add(p, {0.0f, 0.15f}));
}

void DrawSpring(Layer& layer)
{
    const PhysicsObject& o = layer.object;
    ItemSprites& s = layer.sprites;
    const int coil = 123;
    if (!s.Has(coil))
    {
        return;
    }
    const Vec2 a = LocalPointOn(o, 2, {0.0f, 0.015f});
    const Vec2 b = LocalPointOn(o, 1, {0.0f, -0.015f});
    const Vec2 ab = Sub(a, b);
    // Divided by k to get pixels, the unit of the frame height it is compared with.
    const float length = Length(ab) / s.k;
    const float height = s.Height(coil);
    if (length <= height)
    {
        // Compressed: only the middle of the coil shows.
        const Rect& f = layer.page.frames.elements[coil].rect;
        const float middle = (f.top + f.bottom) / 2.0f;
        // Cuts the same number of rows as the spring is long, evenly about the middle, so the coil
        // is cropped and not squashed. A 40 pixel spring with a 60 pixel frame shows the middle 40
        // rows.
        const Rect source{middle + length / 2.0f, middle - length / 2.0f, f.left, f.right};
        SpriteRenderer::AddQuadCenteredAtWithSrcRect(layer.batch.vertices, layer.batch.indices, {0.0f, 0.0f},
                                                     source, layer.page, s.k);
    }
    else
    {
        // Longer than its frame, the coil is stretched in height alone: 90 pixels from a 60 pixel
        // frame is a scale of 1.5.
        s.Scaled(coil, {0.0f, 0.0f}, {1.0f, length / height});
    }
    s.Centred(124, a);
    // The same end piece as above, turned upside down for the opposite end.
    s.Scaled(124, b, {1.0f, -1.0f});
    layer.Flush();
}

void DrawSlingshot(Layer& layer, int pass)
{
    const Slingshot* sling = layer.Record<Slingshot>();
    if (sling == nullptr)
    {
        return;
    }
    ItemSprites& s = layer.sprites;
    const Vec2 h = sling->pouch;
    // The direction from the pouch to the rest point (0, 0.076): a pouch straight to its left
    // gives 0, one straight below it a quarter turn.
    const float a = std::atan2(0.076f - h.y, 0.0f - h.x);
    // Each pass draws one of the two bands with its own part of the frame and pouch, so whatever
    // is drawn between the passes comes between the bands.
    if (pass == ItemRenderer::BackPass)
    {
        s.Band(115, Add(h, Rotate(a, {0.02f, 0.03f})), {0.04f, 0.091f});
        s.Centred(117, {0.04f, 0.08f});
        s.Rotated(119, Add(h, Rotate(a, {0.02f, 0.02f})), a);
    }
    else
    {
        s.Band(116, h, {-0.02f, 0.056f});
        s.Rotated(120, h, a);
        s.Centred(118, {0.0f, 0.0f});
    }
    layer.Flush();
}

void DrawTrapdoor(Layer& layer)
{
    const Trapdoor* trapdoor = layer.Record<Trapdoor>();
    if (trapdoor == nullptr)
    {
        return;
    }
    const PhysicsObject& o = layer.object;
    ItemSprites& s = layer.sprites;
    if (trapdoor->carriesLever != 0)
    {
        const Vec2 p = LocalPoint(o, 3);
        s.FootScaled(141, {p.x - 0.01f, p.y}, {1.0f, 1.0f});
        s.Centred(142, p);
    }
    // The anchor is worked out from the frame's size, so the frame has to exist before it is read.
    // The flaps hinge near their outer ends: for frames 60 wide and 10 high the anchors are (3, 6)
    // here and (56, 6) for the other flap.
    if (s.Has(140))
    {
        s.Anchored(140, {3.0f, 0.6f * s.Height(140)}, LocalPoint(o, 1), RelativeAngle(o, 1), {1.0f, 1.0f});
    }
    if (s.Has(143))
    {
        s.Anchored(143, {s.Width(143) - 4.0f, 0.6f * s.Height(143)}, LocalPoint(o, 2), RelativeAngle(o, 2),
                   {1.0f, 1.0f});
    }
    s.Centred(144, {-0.8f * o.size, 0.0f});
    s.Centred(145, {0.8f * o.size, 0.0f});
    layer.Flush();
}

void DrawHelicopter(Layer& layer)
{
    const Helicopter* helicopter = layer.Record<Helicopter>();
    if (helicopter == nullptr)
    {
        return;
    }
    ItemSprites& s = layer.sprites;
    const float r = layer.object.size;
    if (helicopter->withRemote != 0)
    {
        DrawCarriedRemote(layer, 1, 92);
    }
    s.Rotated(56, {0.9f * r, 0.15f * r}, helicopter->rotorAngle);
    s.Centred(45, {0.0f, 0.0f});
    // The counter's tenths digit; a counter that is not a number shows 0.
    const float tenths = std::fmod(std::floor(helicopter->counter * 10.0f), 10.0f);
    // A counter of 3.47 gives floor(34.7), 34, then the digit 4 and frame 50. A negative one wraps
    // up into range: -0.25 gives -3, then 7. The finite test comes before the conversion to int,
    // which is undefined for a value that is not a number.
    const float digit = std::isfinite(tenths) ? (tenths < 0.0f ? tenths + 10.0f : tenths) : 0.0f;
    s.Centred(46 + static_cast<int>(digit), {-0.34f * r, 0.51f * r});
    layer.Flush();
}

void DrawZipLine(Layer& layer, int pass)
{
    const ZipLine* zip = layer.Record<ZipLine>();
    if (zip == nullptr)
    {
        return;
    }
    // The cable is drawn in world coordinates and the fittings go through Flush, which also turns
    // and mirrors them about the item's position. The two layers therefore meet for an item at
    // angle 0 and not mirrored.
    if (pass == ItemRenderer::BackPass)
    {
        DrawCable(layer, *zip);
        return;
    }
    const PhysicsObject& o = layer.object;
    ItemSprites& s = layer.sprites;
    const float a = BodyAngle(o, 1);
    s.Rotated(147, Rotate(a, {-0.06f, 0.0f}), a);
    // The far end reuses the near end's frame, flipped in x, with its offset reversed so that both
    // fittings reach outwards.
    s.Rotated(147, Add(zip->endOffset, Rotate(a, {0.06f, 0.0f})), a, {-1.0f, 1.0f});
    const Vec2 trolley = LocalPoint(o, 2);
    const float b = BodyAngle(o, 2);
    s.Rotated(149, Add(trolley, Rotate(b, {0.0f, -0.044f})), b);
    // The trolley's attachment is drawn here so that it swings with the trolley;
    // RenderAttachmentPoints skips zip lines.
    if (o.attachmentCount > 0 && o.attachments[0].state != AttachmentPoint::StateFree)
    {
        s.Rotated(99, Add(trolley, Rotate(b, {0.0f, -0.13f})), b);
    }
    layer.Flush();
}

void DrawBack(Layer& layer)
{
    const PhysicsObject& o = layer.object;
    ItemSprites& s = layer.sprites;
    switch (o.type)
    {
    case ItemType::Shelf:
        s.Centred(111, {0.0f, -0.2f * o.size});
        break;
    case ItemType::Bucket:
        s.Centred(27, {-0.01f, o.size});
        break;
    case ItemType::LaundryBasket:
        s.Centred(60, {0.0f, 0.0f});
        break;
    case ItemType::Pipe:
        s.Centred(84, {-0.16f, 0.0f});
        layer.Flush();
        s.Centred(85, {0.17f, 0.0f});
        layer.Flush();
        s.Centred(83, {0.0f, 0.0f});
        break;
    case ItemType::Pipe90:
        s.Centred(81, {0.0f, 0.0f});
        layer.Flush();
        s.Centred(82, {0.0f, 0.0f});
        break;
    case ItemType::Pulley:
        s.Centred(87, {0.0f, 0.152f});
        break;
    case ItemType::Truck:
        s.Centred(93, {-0.354f, -0.005f});
        break;
    case ItemType::Billboard:
    {
        const Billboard* billboard = layer.Record<Billboard>();
        // Only the low four bits choose the picture: 0x12 counts as 2 and gives frame 110. Other
        // kinds pass -1, which is no frame. Billboards appear in this layer alone, as DrawFront
        // has no case for them.
        const int kind = billboard != nullptr ? billboard->kind & 0x0F : 0;
        s.Centred(kind == 2 ? 110 : kind == 3 ? 6 : -1, {0.0f, 0.0f});
        break;
    }
    case ItemType::Scissors:
        DrawScissors(layer, ItemRenderer::BackPass);
        return;
    case ItemType::Slingshot:
        DrawSlingshot(layer, ItemRenderer::BackPass);
        return;
    case ItemType::ZipLine:
        DrawZipLine(layer, ItemRenderer::BackPass);
        return;
    default:
        return;
    }
    // Reached by the cases that break; those that return have flushed for themselves or added
    // nothing.
    layer.Flush();
}

void DrawFront(Layer& layer)
{
    const PhysicsObject& o = layer.object;
    ItemSprites& s = layer.sprites;
    const int single = SingleFrontFrame(o.type);
    if (single >= 0)
    {
        s.Centred(single, {0.0f, 0.0f});
        layer.Flush();
        return;
    }
    switch (o.type)
    {
    case ItemType::Book:
    {
        const Book* book = layer.Record<Book>();
        // A book whose record is gone falls back to frame 8, the same as variant 1.
        s.Centred(book != nullptr ? 7 + book->variant : 8, {0.0f, 0.0f});
        break;
    }
    case ItemType::Bumper:
    {
        const Bumper* bumper = layer.Record<Bumper>();
        if (bumper == nullptr)
        {
            return;
        }
        s.Centred(bumper->state == 0 ? 28 : 29, {0.0f, 0.0f});
        break;
    }
    case ItemType::Balloon:
        DrawBalloon(layer);
        return;
    case ItemType::Scissors:
        DrawScissors(layer, ItemRenderer::FrontPass);
        return;
    case ItemType::Rope:
        DrawRope(layer);
        return;
    case ItemType::FishBowl:
        s.Centred(42, {0.0f, 0.0f});
        s.Centred(41, {0.0f, -0.02f});
        s.Centred(43, {0.09f, 0.01f});
        break;
    case ItemType::PiggyBank:
        DrawPiggy(layer);
        return;
    case ItemType::BoxingGlove:
        DrawBoxingGlove(layer);
        return;
    case ItemType::Doll:
        DrawDoll(layer);
        return;
    case ItemType::Skateboard:
        s.Scaled(113, {0.0f, 0.0f}, {1.0f, 1.0f});
        DrawWheels(layer, 114);
        break;
    case ItemType::Pulley:
        s.Centred(88, {0.0f, 0.0f});
        s.FootScaled(86, {0.0f, -0.036f}, {1.0f, 1.0f});
        break;
    case ItemType::Seesaw:
    {
        const Vec2 p = LocalPoint(o, 1);
        const float a = RelativeAngle(o, 1);
        // The frame holds one half of the plank: it is drawn twice about the same anchor, the
        // second time flipped in x, to make the whole.
        s.Anchored(108, {0.0f, -0.02f}, p, a, {1.0f, 1.0f});
        s.Anchored(108, {0.0f, -0.02f}, p, a, {-1.0f, 1.0f});
        s.Centred(109, {0.0f, 0.0f});
        break;
    }
    case ItemType::GoalStar:
    {
        const int entry = GoalStarUtils::GetStarIndexForHandle(layer.visual.stars, o.handle);
        s.Centred(137, {0.0f, 0.0f});
        // A star that is not in the list has no entry and shows the first frame, 125.
        s.Centred(125 + (entry >= 0 ? layer.visual.stars[entry].frame : 0), {0.0f, 0.0f});
        break;
    }
    case ItemType::Magnet:
    {
        const Magnet* magnet = layer.Record<Magnet>();
        if (magnet == nullptr)
        {
            return;
        }
        s.Centred(62, {0.0f, 0.0f});
        if (magnet->active != 0)
        {
            s.Centred(63 + magnet->frame, {0.19f, 0.0f});
        }
        break;
    }
    case ItemType::Spring:
        DrawSpring(layer);
        return;
    case ItemType::Dart:
    {
        const Dart* dart = layer.Record<Dart>();
        if (dart == nullptr)
        {
            return;
        }
        s.Centred(33, {0.0f, 0.007f});
        if (dart->wiggling != 0)
        {
            // The same glint frame as the scissors use, at the dart's tip; wiggleAmount is its
            // size on both axes.
            s.Rotated(122, {o.size, -0.002f}, dart->wigglePhase, {dart->wiggleAmount, dart->wiggleAmount});
        }
        break;
    }
    case ItemType::Slingshot:
        DrawSlingshot(layer, ItemRenderer::FrontPass);
        return;
    case ItemType::Truck:
    {
        const Truck* truck = layer.Record<Truck>();
        if (truck == nullptr)
        {
            return;
        }
        if (truck->carriesRemote != 0)
        {
            DrawCarriedRemote(layer, 3, 90);
        }
        s.FootScaled(89, {-0.26f, 0.1f}, {1.0f, 1.0f});
        s.Centred(94, {0.0f, 0.04f});
        DrawWheels(layer, 95);
        break;
    }
    case ItemType::RadioController:
    {
        const RadioController* radio = layer.Record<RadioController>();
        if (radio == nullptr)
        {
            return;
        }
        // The linked item's type is read from its handle alone, with no lookup of its record; a
        // handle of 0 means no link and shows frame 150.
        const int linked = radio->linkedItem != 0 ? ItemType::FromHandle(radio->linkedItem) : ItemType::None;
        s.Centred(91, LocalPoint(o, 1));
        s.Centred(linked == ItemType::Truck ? 90 : linked == ItemType::Helicopter ? 92 : 150, {0.0f, 0.15f});
        break;
    }
    case ItemType::Trapdoor:
        DrawTrapdoor(layer);
        return;
    case ItemType::TrapdoorLever:
        s.FootRotated(141, {-0.01f, 0.0f}, RelativeAngle(o, 1));
        s.Centred(142, {0.0f, 0.0f});
        break;
    case ItemType::Helicopter:
        DrawHelicopter(layer);
        return;
    case ItemType::ZipLine:
        DrawZipLine(layer, ItemRenderer::FrontPass);
        return;
    default:
        return;
    }
    layer.Flush();
}

} // namespace

// Draws the one layer named by pass; another value draws nothing. The back and front functions get
// everything through a Layer, which mostly holds references to the arguments and must not outlive
// the call.
void ItemRenderer::RenderLayer(const PhysicsObject& object, int pass, const HandleManager& handles,
                               const VisualWorldState& visual, GraphicsDevice& device, const SpritePage& page,
                               const GameRenderState& state, SpriteBatch& batch)
{
    if ((object.flags & PhysicsObject::FlagValid) == 0)
    {
        return;
    }
    // A stale handle draws nothing but the book's missing-record frame; handle 0 marks a drawing copy.
    if (object.handle != 0 && object.type != ItemType::Book && handles.Get(object.handle) == nullptr)
    {
        return;
    }
    Layer layer{object, handles, visual, device,
                page,   state,   batch,  ItemSprites{batch, page, state.pixelToMeters}};
    if (pass == BackPass)
    {
        DrawBack(layer);
    }
    else if (pass == FrontPass)
    {
        DrawFront(layer);
    }
}

void ItemRenderer::RenderAttachmentPoints(const PhysicsObject& object, GraphicsDevice& device,
                                          const SpritePage& page, const GameRenderState& state,
                                          SpriteBatch& batch)
{
    // Dolls and zip lines draw their own attachment sprites in the front layer, and ropes show
    // none.
    if (object.attachmentCount <= 0 || object.type == ItemType::Rope || object.type == ItemType::Doll ||
        object.type == ItemType::ZipLine)
    {
        return;
    }
    ItemSprites s{batch, page, state.pixelToMeters};
    // Capped at the array's size, so a larger stored count cannot read past it.
    const int count = std::min(object.attachmentCount, static_cast<int32_t>(PhysicsObject::MaxAttachments));
    for (int i = 0; i < count; ++i)
    {
        const AttachmentPoint& point = object.attachments[i];
        if (point.state == AttachmentPoint::StateFree || point.kind == AttachmentPoint::KindPipeEnd)
        {
            continue;
        }
        Vec2 at{point.localPos.x, point.localPos.y - 0.03f};
        // Points on body 0 are already in the item's frame. For another body its position is
        // added, though not its turn: a point (0.1, 0.05) on a body at (0, 0.2) is drawn at (0.1,
        // 0.22), counting the 0.03 drop.
        if (point.bodyIndex > 0)
        {
            at = Add(at, LocalPoint(object, point.bodyIndex));
        }
        s.Rotated(97, at, 0.0f);
    }
    Flush(object, {0.0f, 0.0f}, device, page, state, batch);
}

void ItemRenderer::Flush(const PhysicsObject& object, const Vec2& offset, GraphicsDevice& device,
                         const SpritePage& page, const GameRenderState& state, SpriteBatch& batch)
{
    batch.CheckLimit();
    // Returning before the push keeps the matrix stack balanced.
    if (batch.vertices.count == 0)
    {
        return;
    }
    const gr::GLFunctions& gl = GL();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    gl.glTranslatef(object.position.x, object.position.y, 0.0f);
    gl.glRotatef(object.angle * DegreesPerRadian, 0.0f, 0.0f, 1.0f);
    gl.glScalef(object.mirrorX, object.mirrorY, 1.0f);
    // GL applies these calls to a vertex in reverse order: offset, mirror, turn, then position.
    // With offset (-0.2, 0), mirrorX -1, a quarter turn and position (1, 2), the sprite origin
    // goes to (0.2, 0), then (0, 0.2), and ends at (1, 2.2).
    gl.glTranslatef(offset.x, offset.y, 0.0f);
    if (Spotlit(object, state))
    {
        SpotlightTexture(state.spotlightValue);
        // Plain alpha blending, because the spotlight mix adds orange without regard to the
        // texel's alpha. Blended as premultiplied, that orange would show in the transparent parts
        // of the sprite too.
        SpriteRenderer::Render(batch.vertices, batch.indices, page.texture, BlendingType::Alpha, device);
        ModulateTexture();
        gl.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    else if (Ghost(object))
    {
        // With premultiplied texels all four parts are scaled: 0.4 throughout would be a plain 40%
        // image, and the extra red gives it a reddish tint.
        gl.glColor4f(0.6f, 0.4f, 0.4f, 0.4f);
        SpriteRenderer::Render(batch.vertices, batch.indices, page.texture, BlendingType::PremultipliedAlpha,
                               device);
        gl.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    else
    {
        SpriteRenderer::Render(batch.vertices, batch.indices, page.texture, BlendingType::PremultipliedAlpha,
                               device);
    }
    gl.glPopMatrix();
}

// Sets the texture unit to mix the sprite with orange: the result is texel * weight + orange * (1
// - weight), with alpha taken from the texture alone. The caller must afterwards call
// ModulateTexture and set the colour back to white, as both settings persist.
void ItemRenderer::SpotlightTexture(float strength)
{
    const gr::GLFunctions& gl = GL();
    // Strength 0 gives weight 1, the bare sprite, and strength 1 gives 0.5, an even mix, so the
    // picture stays visible. At full strength a green of 0.2 becomes 0.2 * 0.5 + 0.31 * 0.5 =
    // 0.255.
    const float weight = (1.0f - strength) * 0.5f + 0.5f;
    const GLfloat constant[4] = {1.0f, 1.0f, 1.0f, weight};
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_INTERPOLATE);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_TEXTURE);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, GL_PRIMARY_COLOR);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_SRC2_RGB, GL_CONSTANT);
    // The mix factor is the constant's alpha, so the white in its other three parts has no effect.
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_ALPHA);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_TEXTURE);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    gl.glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constant);
    // The vertex colour is the second input of the mix, so the orange is supplied here and not by
    // the constant.
    gl.glColor4f(SpotlightRed, SpotlightGreen, SpotlightBlue, 1.0f);
}

void ItemRenderer::ModulateTexture()
{
    // Resetting the mode is enough: the combiner settings stay stored but have no effect while
    // modulating.
    GL().glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

bool ItemRenderer::Spotlit(const PhysicsObject& object, const GameRenderState& state)
{
    // Fixed items alone are lit, and a spotlight at or below Epsilon counts as off, which sends
    // them back to the ghost or plain drawing.
    return (object.flags & PhysicsObject::FlagFixed) != 0 && state.spotlightValue > Epsilon;
}

bool ItemRenderer::Ghost(const PhysicsObject& object)
{
    return (object.stateFlags & PhysicsObject::StateGhost) != 0;
}

} // namespace zq

/*
 * Renders one-particle systems and reads the vertices back from their primitive, checking where
 * the corners, colours and texture coordinates land. The fixture sets up a tree with a camera;
 * each of its tests adds a system under the same root and draws through the camera or by calling
 * render() on the system, often after changing the particle directly. The vertex readers then turn
 * the locked buffer into corner points to compare. Further tests cover the near limit, the
 * shader's priority, the pause of systems that are not drawn, and colour packing, which needs no
 * scene.
 */
#include "hgr/ParticleSystem.h"

#include "../gr/MathPrinters.h"
#include "ParticleFiles.h"
#include "SceneFixture.h"
#include "gr/Primitive.h"
#include "lang/Float.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{

using hgr::ParticleSystem;
using test::withKey;

struct Vertex
{
    math::float4 position;
    unsigned int colour = 0;
    math::float2 coordinates;
};

// A camera at the origin looking along +Z and a particle system 5 units ahead of it, on the platform
// context of the viewport 480 x 320; the projection is the identity unless a test sets another.
class ParticleRender : public test::SceneFixture
{
protected:
    ParticleRender() : SceneFixture(480, 320, gr::Context::PLATFORM_GLES2) {}

    void SetUp() override
    {
        SceneFixture::SetUp();
        root = new hgr::Node();
        camera = new hgr::Camera();
        camera->setCustomProjection(math::float4x4(1.0f));
        camera->linkTo(root.ptr());
    }

    // A system over the still keys with sprites 0.2 wide, linked under the root, with one particle.
    ParticleSystem& addSystem(const test::ParticleKeys& keys = test::stillParticleKeys(), int priority = 0)
    {
        // Start and end size are the same, so the particle stays 0.2 wide at any age.
        lang::Ptr<ParticleSystem::Description> d = test::describeParticles(
            withKey(withKey(keys, "particleStartSize", "CONSTANT 0.2"), "particleEndSize", "CONSTANT 0.2"));
        d->shader = new test::PriorityShader(context.ptr(), priority);
        lang::Ptr<ParticleSystem> system = new ParticleSystem(d.ptr());
        system->setPosition(math::float3(0, 0, 5));
        system->linkTo(root.ptr());
        test::emitOneParticle(*system, 0.1f);
        // The local handle ends here; the root's child list keeps the system alive for the caller.
        return *system;
    }

    static ParticleSystem::Particle& particle(ParticleSystem& system)
    {
        return system.emissions()[0].particles[0];
    }

    // The vertices the last draw wrote, with the position stream of the platform's path.
    static std::vector<Vertex> vertices(ParticleSystem& system, gr::VertexFormat::DataType positionType)
    {
        std::vector<Vertex> out;
        gr::Primitive* const primitive = system.primitive();
        // A platform without a drawing path makes no primitive; the result is then empty.
        if (!primitive)
        {
            return out;
        }
        // Named so that the lock lasts until the function returns; the data pointers are read
        // under it.
        const gr::ContextObject::Lock lock(primitive, gr::ContextObject::LOCK_READ);
        unsigned char* positions = nullptr;
        unsigned char* colours = nullptr;
        unsigned char* coordinates = nullptr;
        int positionPitch = 0;
        int colourPitch = 0;
        int coordinatePitch = 0;
        primitive->getVertexDataPtr(positionType, &positions, &positionPitch);
        primitive->getVertexDataPtr(gr::VertexFormat::DT_DIFFUSE, &colours, &colourPitch);
        primitive->getVertexDataPtr(gr::VertexFormat::DT_TEX0, &coordinates, &coordinatePitch);
        // Goes by the range in use, not by vertices(), which counts the room for all particles.
        for (int i = 0; i < primitive->vertexRangeEnd(); ++i)
        {
            Vertex v;
            const float* const p = reinterpret_cast<const float*>(positions + i * positionPitch);
            v.position = math::float4(p[0], p[1], p[2], p[3]);
            std::memcpy(&v.colour, colours + i * colourPitch, sizeof(v.colour));
            const float* const t = reinterpret_cast<const float*>(coordinates + i * coordinatePitch);
            v.coordinates = math::float2(t[0], t[1]);
            out.push_back(v);
        }
        return out;
    }

    // The x, y of the six vertices, which must repeat the corners P0, P1, P2 and P0, P2, P3.
    static std::vector<math::float2> corners(const std::vector<Vertex>& drawn)
    {
        std::vector<math::float2> out;
        // Returning an empty list instead of indexing lets the caller's size check fail as well.
        if (drawn.size() != 6)
        {
            ADD_FAILURE() << drawn.size() << " vertices";
            return out;
        }
        EXPECT_EQ(drawn[3].position, drawn[0].position);
        EXPECT_EQ(drawn[4].position, drawn[2].position);
        // Vertices 3 and 4 are the repeated P0 and P2, which leaves index 5 for P3.
        for (int i : {0, 1, 2, 5})
        {
            out.push_back(math::float2(drawn[i].position.x, drawn[i].position.y));
        }
        return out;
    }

    static void expectCorners(const std::vector<math::float2>& actual,
                              const std::vector<math::float2>& expected)
    {
        // Ends this function on a mismatch, so the loop cannot index past the shorter list.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i)
        {
            EXPECT_NEAR(actual[i].x, expected[i].x, 1e-5f) << "P" << i;
            EXPECT_NEAR(actual[i].y, expected[i].y, 1e-5f) << "P" << i;
        }
    }

    lang::Ptr<hgr::Node> root;
    lang::Ptr<hgr::Camera> camera;
};

TEST_F(ParticleRender, ProjectedSizeGivesDeviceHalfVectorsAndTheFrameCell)
{
    ParticleSystem& system = addSystem();
    ParticleSystem::Particle& p = particle(system);
    // Red and blue lie outside 0 to 1 on purpose: they clamp to FF and 00, while green 0.5 gives
    // 127.5, cut to 7F.
    p.color[0] = 1.2f;
    p.color[1] = 0.5f;
    p.color[2] = -0.1f;
    p.alpha = 1.0f;
    // Four frames form a 2 x 2 grid, and frame 3 is its last cell, with both coordinates from 0.5
    // to 1.
    p.frame = 3;
    camera->render(context.ptr());
    ASSERT_NE(system.primitive(), nullptr);
    // Six vertices for each of 16 particles in each of 4 emissions: 384.
    EXPECT_EQ(system.primitive()->vertices(), 6 * 4 * 16) << "room for every particle the limits allow";

    const std::vector<Vertex> drawn = vertices(system, gr::VertexFormat::DT_POSITION);
    // Half size 0.1 projects to 24 of 240 pixels: b = (0.1, 0) and a = (0, 24 / 160).
    expectCorners(corners(drawn), {{-0.1f, 0.15f}, {0.1f, 0.15f}, {0.1f, -0.15f}, {-0.1f, -0.15f}});
    const math::float2 cells[] = {{0.5f, 0.5f}, {1, 0.5f}, {1, 1}, {0.5f, 0.5f}, {1, 1}, {0.5f, 1}};
    for (size_t i = 0; i < drawn.size(); ++i)
    {
        EXPECT_EQ(drawn[i].colour, 0xFFFF7F00u) << i;
        EXPECT_EQ(drawn[i].coordinates.x, cells[i].x) << i;
        EXPECT_EQ(drawn[i].coordinates.y, cells[i].y) << i;
        EXPECT_EQ(drawn[i].position.z, 5.0f) << "depth";
        EXPECT_EQ(drawn[i].position.w, 1.0f) << "reciprocal w";
    }
}

TEST_F(ParticleRender, RotationTurnsTheSquareCounterClockwise)
{
    ParticleSystem& system = addSystem();
    particle(system).rotation = 1.5707963f;
    camera->render(context.ptr());
    // P0 was (-24, 24) in pixels from the centre; a quarter turn maps (x, y) to (-y, x), so it
    // goes to (-24, -24), in device units (-0.1, -0.15).
    expectCorners(corners(vertices(system, gr::VertexFormat::DT_POSITION)),
                  {{-0.1f, -0.15f}, {-0.1f, 0.15f}, {0.1f, 0.15f}, {0.1f, -0.15f}});
}

TEST_F(ParticleRender, ElasticSpriteStretchesAlongTheVelocity)
{
    ParticleSystem& system =
        addSystem(withKey(test::stillParticleKeys(), "particleSpriteElasticity", "CONSTANT 0.1"));
    // With a speed of 1 and an elasticity of 0.1 the stretch is 0.1 along x. The corners come in
    // the order t + l, t - l, -t - l and -t + l.
    particle(system).velocity = math::float3(1, 0, 0);
    camera->render(context.ptr());
    // t = (0.1, 0, 0) and l = (0, 0.1, 0), projected corner by corner and not scaled again.
    expectCorners(corners(vertices(system, gr::VertexFormat::DT_POSITION)),
                  {{0.1f, 0.1f}, {0.1f, -0.1f}, {-0.1f, -0.1f}, {-0.1f, 0.1f}});
}

TEST_F(ParticleRender, SpriteStaysSquareOnAQuarterTurnedScreen)
{
    context->setOrientation(gr::Context::ORIENTATION_90);
    ParticleSystem& system = addSystem();
    camera->render(context.ptr());
    // Device x spans the 480 pixels of the surface and device y its 320, whichever way the screen is
    // turned: 48 pixels either way.
    const std::vector<math::float2> drawn = corners(vertices(system, gr::VertexFormat::DT_POSITION));
    ASSERT_EQ(drawn.size(), 4u);
    // 0.2 of the half width 240 and 0.3 of the half height 160 both make 48 pixels, so the sprite
    // is square on screen.
    EXPECT_NEAR(std::fabs(drawn[1].x - drawn[0].x), 0.2f, 1e-5f);
    EXPECT_NEAR(drawn[1].y - drawn[0].y, 0.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(drawn[0].y - drawn[3].y), 0.3f, 1e-5f);
    EXPECT_NEAR(drawn[0].x - drawn[3].x, 0.0f, 1e-5f);
}

TEST_F(ParticleRender, ParticlesBehindTheNearLimitAreLeftOut)
{
    ParticleSystem& system = addSystem();
    camera->render(context.ptr());
    const float limit = camera->front() + 0.00001f;
    // Particle positions are in world space and the camera sits at the origin, so z is the depth
    // itself and the system's own 5 does not add to it. A particle exactly at the limit still
    // draws.
    particle(system).position = math::float3(0, 0, limit);
    system.render(context.ptr(), camera.ptr(), 0);
    EXPECT_EQ(system.primitive()->vertexRangeEnd(), 6);
    particle(system).position = math::float3(0, 0, std::nextafter(limit, 0.0f));
    system.render(context.ptr(), camera.ptr(), 0);
    EXPECT_EQ(system.primitive()->vertexRangeEnd(), 0);
}

TEST_F(ParticleRender, DirectXPathWritesScreenPixels)
{
    context->setPlatform(gr::Context::PLATFORM_DX);
    ParticleSystem& system = addSystem();
    camera->render(context.ptr());
    // Centred in the viewport, 24 pixels either way, y growing downwards.
    const std::vector<Vertex> drawn = vertices(system, gr::VertexFormat::DT_POSITIONT);
    // The centre is (240, 160). P0 lies 24 to the left and at y + 24, which is the lower left
    // here, while in device coordinates the same corner is the upper left.
    expectCorners(corners(drawn), {{216, 184}, {264, 184}, {264, 136}, {216, 136}});
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn[0].position.z, 5.0f);
    EXPECT_EQ(drawn[0].colour, ParticleSystem::packColor(particle(system)));
}

TEST_F(ParticleRender, DrawsOnlyAtItsShadersPriorityAndNothingOnThisBuildsPlatform)
{
    context->setPlatform(gr::Context::PLATFORM_EGL);
    ParticleSystem& system = addSystem(test::stillParticleKeys(), 1);
    system.render(context.ptr(), camera.ptr(), 0);
    EXPECT_EQ(system.timeSinceRender(), -lang::Float::MAX_VALUE) << "another priority's pass";
    system.render(context.ptr(), camera.ptr(), 1);
    // The time is reset even though this platform yields no primitive.
    EXPECT_EQ(system.timeSinceRender(), 0.0f);
    EXPECT_EQ(system.primitive(), nullptr) << "no path, nothing drawn";

    ParticleSystem& empty = addSystem(test::stillParticleKeys(), 0);
    empty.restart();
    empty.render(context.ptr(), camera.ptr(), 0);
    EXPECT_EQ(empty.timeSinceRender(), -lang::Float::MAX_VALUE) << "no emission, no draw";
}

TEST_F(ParticleRender, UndrawnSystemPausesUntilItIsDrawnAgain)
{
    context->setPlatform(gr::Context::PLATFORM_EGL);
    ParticleSystem& system = addSystem();
    system.render(context.ptr(), camera.ptr(), 0);
    system.update(0.6f);
    system.update(0.6f);
    // By now 1.2 seconds have passed since the draw, so the next update leaves the particle alone.
    const float age = particle(system).age;
    system.update(0.6f);
    EXPECT_EQ(particle(system).age, age) << "more than a second undrawn";
    // 0.1 from the emitting step and three steps of 0.6.
    EXPECT_FLOAT_EQ(system.time(), 1.9f) << "the clock still runs";

    system.render(context.ptr(), camera.ptr(), 0);
    system.update(0.6f);
    EXPECT_FLOAT_EQ(particle(system).age, age + 0.6f);

    system.description()->particleUpdateAlways = true;
    system.update(0.6f);
    system.update(0.6f);
    system.update(0.6f);
    // Counted from the saved age: one step after the redraw and three with the flag set, 4 * 0.6 =
    // 2.4.
    EXPECT_FLOAT_EQ(particle(system).age, age + 2.4f);
}

TEST(ParticleColour, PacksClampedChannelsAsAlphaRedGreenBlue)
{
    struct Case
    {
        float r, g, b, a;
        unsigned int packed;
    };
    // Channels are cut, not rounded: 0.25 * 255 = 63.75 gives 3F. Values above 1 give FF, values
    // below 0 give 00, and a NaN channel ends up as 00 too.
    for (const Case& c : {Case{1.2f, 0.5f, -0.1f, 1.0f, 0xFFFF7F00u}, Case{0, 0, 0, 0, 0u},
                          Case{0.25f, 1.0f, 2.0f, 0.5f, 0x7F3FFFFFu}, Case{NAN, 0, 0, 1, 0xFF000000u}})
    {
        ParticleSystem::Particle p;
        p.color[0] = c.r;
        p.color[1] = c.g;
        p.color[2] = c.b;
        p.alpha = c.a;
        EXPECT_EQ(ParticleSystem::packColor(p), c.packed) << c.r << " " << c.g << " " << c.b << " " << c.a;
    }
}

} // namespace

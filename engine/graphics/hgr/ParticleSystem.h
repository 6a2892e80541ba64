#pragma once

#include "hgr/Visual.h"
#include "lang/Array.h"
#include "lang/Ptr.h"
#include "lang/String.h"
#include "math/float3.h"
#include "math/float3x3.h"
#include "math/float3x4.h"

namespace gr
{
class Context;
class Primitive;
class Shader;
} // namespace gr

namespace hgr
{

class Camera;
class ResourceManager;

// A particle effect of the 3D scene: it starts emissions at random pivots, each emission emits
// particles at a random rate, and every particle moves, grows, turns and steps through the frames of
// its texture until its life ends; the live particles are drawn as textured quads facing the camera.
// Every random quantity comes from the description, which copies of a system share. All storage is
// reserved at reset, so an update never allocates.
class ParticleSystem : public Visual
{
public:
    class Description;

    // What a full system or emission does with a new emission or particle.
    enum KillType : int
    {
        KILL_NONE = 0,
        KILL_OLDEST = 1,
        KILL_RANDOM = 2,
        KILL_NOT_SET = 3
    };

    // How a particle's texture frame is chosen.
    enum AnimationType : int
    {
        ANIMATION_LOOP = 0,
        ANIMATION_LIFE = 1,
        ANIMATION_RANDOM = 2,
        ANIMATION_NOT_SET = 3
    };

    // Which up direction the sprites keep.
    enum ViewType : int
    {
        VIEW_CAMERAUP = 0,
        VIEW_WORLDUP = 1,
        VIEW_NOT_SET = 2
    };

    struct Particle
    {
        float age = 0.0f;
        // Zero or negative: never removed.
        float lifeTime = 0.0f;
        // Radians.
        float rotation = 0.0f;
        // Stretch along the velocity; 0 draws an unstretched, rotated square.
        float elasticity = 0.0f;
        float size = 0.0f;
        float sizeSpeed = 0.0f;
        // Red, green and blue, 0 to 1.
        float color[3] = {0.0f, 0.0f, 0.0f};
        float alpha = 0.0f;
        // Radians per second.
        float rotationSpeed = 0.0f;
        float rotationAcceleration = 0.0f;
        int frame = 0;
        // World space.
        math::float3 velocity;
        math::float3 position;
        // The system's user-normal basis at birth.
        math::float3x3 basis;
        // Change of color and alpha per second, reaching the end colour at the end of life.
        float colorSpeed[3] = {0.0f, 0.0f, 0.0f};
        float alphaSpeed = 0.0f;
    };

    struct Emission
    {
        float age = 0.0f;
        // Negative: emits for ever.
        float stopTime = 0.0f;
        // Zero or negative: never removed.
        float lifeTime = 0.0f;
        // Particles due but not yet emitted.
        float particleAccumulator = 0.0f;
        // The pivot, in the system's own space.
        math::float3 position;
        lang::Array<Particle> particles;
    };

    // Over a loaded description, reset.
    explicit ParticleSystem(Description* description);
    // Loaded from the particle file (see load).
    ParticleSystem(gr::Context* context, const lang::String& name, ResourceManager* resources,
                   const lang::String& texturePath, const lang::String& shaderPath);
    // Shares the description and keeps the source's delay, parent velocity and user normal; starts
    // reset, without a primitive.
    ParticleSystem(const ParticleSystem& other);
    ~ParticleSystem() override;

    Node* clone() const override;

    // Reads and checks the particle file, an asset, and gets its texture and shader from the resource
    // manager (the installed one of the context when null); the texture and shader are looked for in
    // the given folders, or beside the file when they are empty. Throws what reading, checking and the
    // resource manager throw.
    void load(gr::Context* context, const lang::String& name, ResourceManager* resources,
              const lang::String& texturePath, const lang::String& shaderPath);

    // Reserves the storage and recomputes the description's frame grid, then restarts.
    void reset();
    // Reserves every emission and particle slot the limits allow, and the frame grid.
    void refreshCachedValues();
    // Back to the start: no emissions, a new stop time, the clocks at zero.
    void restart();

    // Advances the simulation by dt seconds.
    void update(float dt);
    // The system stays idle until its time reaches the delay.
    void setDelay(float seconds) { m_delay = seconds; }
    // Added to the velocity of every particle born from now on.
    void setParentVelocity(const math::float3& velocity) { m_parentVelocity = velocity; }
    // The normal that particles born from now on align to when the description asks for it.
    void setUserNormal(const math::float3& normal);

    // Live particles over all emissions.
    int particles() const;
    const lang::Array<Emission>& emissions() const { return m_emissions; }
    lang::Array<Emission>& emissions() { return m_emissions; }
    Description* description() const { return m_description.ptr(); }
    float time() const { return m_time; }
    float timeSinceRender() const { return m_timeSinceRender; }
    float emissionAccumulator() const { return m_emissionAccumulator; }
    float stopTime() const { return m_stopTime; }
    float delay() const { return m_delay; }
    const math::float3& parentVelocity() const { return m_parentVelocity; }
    const math::float3x3& userNormalBasis() const { return m_userNormalBasis; }
    // Made at the first draw; null before.
    gr::Primitive* primitive() const { return m_primitive.ptr(); }

    // ---- Visual

    // Draws when the description's shader has the priority and there is an emission, by the path of
    // the context's platform; the OpenGL ES 1.1 platform has none and draws nothing.
    void render(gr::Context* context, Camera* camera, int priority) override;
    void getShaders(lang::Array<gr::Shader*>& shaders) override;
    // Nothing: the update keeps the world bound box current.
    void computeBound() override;

    // Device-space vertices for OpenGL ES 2.0.
    void renderGLES2(gr::Context* context, Camera* camera);
    // Screen-pixel vertices for DirectX.
    void renderDX(gr::Context* context, Camera* camera);
    // View-space 16-bit vertices and indices for N3D.
    void renderN3D(gr::Context* context, Camera* camera);

    // Colour and opacity as 0xAARRGGBB, each clamped to 0 to 255.
    static unsigned int packColor(const Particle& particle);

    static KillType toKillType(const char* name);
    static AnimationType toAnimationType(const char* name);
    static ViewType toViewType(const char* name);
    // The file's names of the values; an empty text for the not-set values.
    static const char* toString(KillType kill);
    static const char* toString(AnimationType animation);
    static const char* toString(ViewType view);

private:
    struct ScreenMapping;

    void zeroState();
    void startEmissions(float dt);
    void initEmission(Emission& emission);
    void initParticle(Particle& particle, const Emission& emission, const math::float3x4& world);
    // The particle capacity of the primitive: every particle the limits allow.
    int particleCapacity() const;
    // Writes the two screen-space triangles of every visible particle, as the mapping places them, and
    // returns the vertex count.
    int writeScreenSprites(gr::Context* context, Camera* camera, const ScreenMapping& mapping);

    lang::Ptr<Description> m_description;
    lang::Array<Emission> m_emissions;
    float m_time;
    float m_timeSinceRender;
    float m_emissionAccumulator;
    float m_stopTime;
    float m_delay;
    math::float3 m_parentVelocity;
    math::float3x3 m_userNormalBasis;
    lang::Ptr<gr::Primitive> m_primitive;
};

} // namespace hgr

/*
 * Simulates sprites in world space and draws them as textured quads. update() removes what has
 * expired, starts emissions, lets each emit particles, moves the particles and sets the world
 * bound box; render() turns the live particles into vertices in the form the platform needs and
 * draws them with the description's shader. Copies share one Description, including its texture,
 * shader and frame table, but have their own emissions. The two halves are tied by
 * m_timeSinceRender, which render() zeroes and update() reads to pause a system that is not being
 * drawn.
 */
#include "hgr/ParticleSystem.h"

#include "gr/Context.h"
#include "gr/Primitive.h"
#include "gr/Shader.h"
#include "hgr/Camera.h"
#include "hgr/DefaultResourceManager.h"
#include "hgr/ParticleSystemDescription.h"
#include "io/FileInputStream.h"
#include "io/PathName.h"
#include "lang/Debug.h"
#include "lang/Float.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace hgr
{

namespace
{

const float DEGREES_TO_RADIANS = 0.017453292f;

// Texture and shader folders are kept to this many characters.
const int MAX_FOLDER = 249;

// A name's place in its table is the enum value it stands for, in both directions, so the tables
// have to stay in the order of the enums.
const char* const KILL_NAMES[] = {"NONE", "OLDEST", "RANDOM"};
const char* const ANIMATION_NAMES[] = {"LOOP", "LIFE", "RANDOM"};
const char* const VIEW_NAMES[] = {"CAMERAUP", "WORLDUP"};

// The match is exact, including case. A null name ends the loop before the comparison and gives
// notSet, as an unknown name does.
template <class Enum, int N> Enum toEnum(const char* const (&names)[N], const char* name, Enum notSet)
{
    for (int i = 0; name && i < N; ++i)
    {
        if (std::strcmp(name, names[i]) == 0)
        {
            return static_cast<Enum>(i);
        }
    }
    return notSet;
}

// A value outside the table gives an empty string instead of a read beyond it.
template <int N> const char* nameOf(const char* const (&names)[N], int value)
{
    return value >= 0 && value < N ? names[value] : "";
}

// The slot a new emission or particle takes: a new one while there is room, else one chosen by the
// kill rule; null when the rule keeps them all.
template <class Slot> Slot* pickSlot(lang::Array<Slot>& slots, int capacity, ParticleSystem::KillType kill)
{
    // A reused slot still holds its former occupant's values, so the caller has to fill in the
    // slot it gets; initEmission() and initParticle() do so.
    if (slots.size() < capacity)
    {
        slots.add(Slot());
        return &slots[slots.size() - 1];
    }
    // Reached with a capacity of zero or less. It also keeps the random choice below from taking a
    // remainder by zero.
    if (slots.size() == 0)
    {
        return nullptr;
    }
    switch (kill)
    {
    case ParticleSystem::KILL_OLDEST:
    {
        // Only a slot with an age above 0 can be chosen, and of equal ages the first wins: ages
        // 0.5, 2 and 2 give the second slot. When all slots were filled in this very step the
        // result is null and nothing is replaced.
        Slot* oldest = nullptr;
        float oldestAge = 0.0f;
        for (Slot& slot : slots)
        {
            if (slot.age > oldestAge)
            {
                oldestAge = slot.age;
                oldest = &slot;
            }
        }
        return oldest;
    }
    case ParticleSystem::KILL_RANDOM:
        return &slots[static_cast<int>(lrand48() % slots.size())];
    default:
        return nullptr;
    }
}

// Removal moves the last element into the hole, so that nothing is shifted or allocated.
template <class Slot> void removeExpired(lang::Array<Slot>& slots)
{
    for (int i = 0; i < slots.size();)
    {
        const Slot& slot = slots[i];
        // A life time of zero or less never runs out.
        if (slot.lifeTime > 0.0f && slot.lifeTime <= slot.age)
        {
            const int last = slots.size() - 1;
            if (i != last)
            {
                // The index stays where it is, since the element moved in has not been checked
                // yet. With slots 1 and 2 of three expired, slot 2 moves to 1, is found expired
                // there and is dropped as well. The order of the elements is not kept, and so
                // neither is the order in which particles are drawn.
                slots[i] = slots[last];
            }
            slots.resize(last);
        }
        else
        {
            ++i;
        }
    }
}

// The normal becomes the third axis; the other two span the plane in which an aligned sprite lies.
math::float3x3 basisFromNormal(const math::float3& normal)
{
    math::float3x3 basis;
    basis.generateOrthonormalBasisFromZ(normal);
    return basis;
}

} // namespace

// ---- Names

ParticleSystem::KillType ParticleSystem::toKillType(const char* name)
{
    return toEnum(KILL_NAMES, name, KILL_NOT_SET);
}

ParticleSystem::AnimationType ParticleSystem::toAnimationType(const char* name)
{
    return toEnum(ANIMATION_NAMES, name, ANIMATION_NOT_SET);
}

ParticleSystem::ViewType ParticleSystem::toViewType(const char* name)
{
    return toEnum(VIEW_NAMES, name, VIEW_NOT_SET);
}

const char* ParticleSystem::toString(KillType kill)
{
    return nameOf(KILL_NAMES, kill);
}

const char* ParticleSystem::toString(AnimationType animation)
{
    return nameOf(ANIMATION_NAMES, animation);
}

const char* ParticleSystem::toString(ViewType view)
{
    return nameOf(VIEW_NAMES, view);
}

// ---- Construction and loading

ParticleSystem::ParticleSystem(Description* description) : m_description(description)
{
    // The description is read at once, so it must not be null.
    zeroState();
    m_userNormalBasis = basisFromNormal(description->particleUserNormal);
    setClassId(NODE_PARTICLESYSTEM);
    reset();
}

ParticleSystem::ParticleSystem(gr::Context* context, const lang::String& name, ResourceManager* resources,
                               const lang::String& texturePath, const lang::String& shaderPath)
    : m_description(new Description())
{
    zeroState();
    setClassId(NODE_PARTICLESYSTEM);
    load(context, name, resources, texturePath, shaderPath);
}

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Visual(other), m_description(other.m_description)
{
    // The copy shares the description but starts without emissions. Delay and parent velocity are
    // carried over by hand, and reset() then works out the shared frame table again, with the same
    // values as long as the description is unchanged.
    zeroState();
    m_delay = other.m_delay;
    m_parentVelocity = other.m_parentVelocity;
    reset();
    // The reset took the description's default normal.
    m_userNormalBasis = other.m_userNormalBasis;
}

ParticleSystem::~ParticleSystem() = default;

Node* ParticleSystem::clone() const
{
    return new ParticleSystem(*this);
}

// The constructors call this first, because reset() leaves the delay and the parent velocity
// alone.
void ParticleSystem::zeroState()
{
    m_time = 0.0f;
    m_timeSinceRender = 0.0f;
    m_emissionAccumulator = 0.0f;
    m_stopTime = 0.0f;
    m_delay = 0.0f;
    m_parentVelocity = math::float3();
    m_userNormalBasis = math::float3x3(1.0f);
}

// The name serves as both the node's name and the path of the description file. An empty texture
// or shader path means the folder of that file.
void ParticleSystem::load(gr::Context* context, const lang::String& name, ResourceManager* resources,
                          const lang::String& texturePath, const lang::String& shaderPath)
{
    setName(name);
    const lang::String beside = io::PathName(name).parent().fullPath();
    lang::String shaderFolder;
    shaderFolder.assign(shaderPath.length() > 0 ? shaderPath : beside, 0, MAX_FOLDER);
    lang::String textureFolder;
    textureFolder.assign(texturePath.length() > 0 ? texturePath : beside, 0, MAX_FOLDER);

    Description& description = *m_description;
    {
        // The inner block ends the stream's life before the texture and shader are requested.
        io::FileInputStream in(name);
        description.read(&in);
    }
    description.check(name);

    // Without a manager from the caller, the installed one is used, or one is made for this
    // context.
    ResourceManager* const manager = resources ? resources : DefaultResourceManager::get(context);
    description.texture =
        manager->getTexture(io::PathName(textureFolder, description.textureName).fullPath());
    description.shader = manager->getShader(io::PathName(shaderFolder, description.shaderName).fullPath(), 0);
    // A missing shader is tolerated: render() then draws nothing. The texture is bound once here
    // and so serves every copy that shares the description.
    if (description.shader)
    {
        description.shader->setTexture("BASEMAP", description.texture.ptr());
    }
    // The frame table and the array sizes depend on the values just read, so they are worked out
    // again.
    reset();
}

// ---- Reset and restart

void ParticleSystem::reset()
{
    refreshCachedValues();
    restart();
}

// Has to run after the description's maxima or frame count change; restart() alone does not pick
// these up. It writes the frame table into the shared description, where other copies see it too.
void ParticleSystem::refreshCachedValues()
{
    Description& description = *m_description;
    const int emissions = description.systemMaxEmissions > 0 ? description.systemMaxEmissions : 0;
    const int particles = description.emissionMaxParticles > 0 ? description.emissionMaxParticles : 0;
    // Both levels are grown to their maxima and the outer one is then emptied, so no emission is
    // running afterwards. Negative maxima count as 0.
    m_emissions.resize(emissions);
    for (Emission& emission : m_emissions)
    {
        emission.particles.resize(particles);
    }
    m_emissions.resize(0);

    // The texture is cut into a square grid. With 16 frames the side is 4 and the cell size 0.25,
    // and frame 6 lies in column 2 and row 1, at offset (0.5, 0.25). Without frames the table is
    // empty and the cell size 1, so a sprite shows the whole texture.
    const int frames = description.textureFrames > 0 ? description.textureFrames : 0;
    const int side = frames > 1 ? static_cast<int>(std::sqrt(static_cast<double>(frames))) : 1;
    description.frameCellSize = 1.0f / static_cast<float>(side);
    description.frameOffsets.resize(2 * frames);
    for (int k = 0; k < frames; ++k)
    {
        description.frameOffsets[2 * k] = static_cast<float>(k % side) * description.frameCellSize;
        description.frameOffsets[2 * k + 1] = static_cast<float>(k / side) * description.frameCellSize;
    }
}

// Begins the effect anew with a new random stop time, dropping all emissions and particles. The
// delay counts again from here, since the time goes back to 0.
void ParticleSystem::restart()
{
    const Description& description = *m_description;
    // Adding a time step to so large a negative number leaves it as it is, so a system not drawn
    // since its restart is never paused by update(). The first render() sets it to 0 and starts
    // the real count.
    m_timeSinceRender = -lang::Float::MAX_VALUE;
    m_emissionAccumulator = 0.0f;
    m_time = 0.0f;
    m_stopTime = description.systemStopTime.getRandomFloat();
    // Drawn only to keep the random sequence: the whole system's life time is not acted on.
    description.systemLifeTime.getRandomFloat();
    // This also undoes an earlier setUserNormal().
    m_userNormalBasis = basisFromNormal(description.particleUserNormal);
    m_emissions.resize(0);
}

void ParticleSystem::setUserNormal(const math::float3& normal)
{
    // Particles take a copy of the basis at birth, so those already alive keep their old one.
    m_userNormalBasis = basisFromNormal(normal);
}

int ParticleSystem::particles() const
{
    int count = 0;
    for (const Emission& emission : m_emissions)
    {
        count += emission.particles.size();
    }
    return count;
}

// ---- Simulation

void ParticleSystem::update(float dt)
{
    // The time runs on during the delay and during a pause, so the stop time can pass while
    // nothing is simulated.
    m_time += dt;
    if (m_time < m_delay)
    {
        return;
    }
    const Description& description = *m_description;
    // Once it has gone undrawn for a second, a system with particles waits until it is drawn again.
    if (!description.particleUpdateAlways && m_emissions.size() > 0 && m_timeSinceRender > 1.0f &&
        particles() > 0)
    {
        // The counter stands still as well, so the pause lasts until render() zeroes it. The bound
        // box keeps its last value meanwhile. With steps of 0.5 seconds the counter reaches 0.5,
        // 1.0 and 1.5, and the fourth undrawn step is the first one skipped.
        return;
    }
    m_timeSinceRender += dt;

    // Removal comes first, so that the freed slots can be taken in this same step. An expired
    // emission takes its particles with it, however much life they have left.
    removeExpired(m_emissions);
    for (Emission& emission : m_emissions)
    {
        removeExpired(emission.particles);
    }
    // The stop time counts from the end of the delay, and a negative one means no stop. With a
    // delay of 2 and a stop time of 5, emissions start until time 7; a stop time of 0 lets none
    // start.
    if (m_stopTime < 0.0f || m_stopTime > m_time - m_delay)
    {
        startEmissions(dt);
    }

    // Acts on the world's Y axis and is added as it is, so a negative gravity pulls downwards.
    const float gravityStep = dt * description.gravity;
    // A rate of zero or less gives a period that no age reaches, so the frame stays as it was at
    // birth.
    const float framePeriod = description.textureFrameRate > lang::Float::MIN_VALUE
                                  ? 1.0f / description.textureFrameRate
                                  : lang::Float::MAX_VALUE;
    const int frames = description.textureFrames;
    const float bound = MAX_BOUND;
    // The box starts inside out, so that the first particle within the limits sets both ends.
    // Without particles it is passed on in that state.
    math::float3 boxMin(bound, bound, bound);
    math::float3 boxMax(-bound, -bound, -bound);
    // Used only for the birth of particles. They live in world space afterwards, so moving the
    // node does not drag them along.
    const math::float3x4 world = worldTransform();

    for (Emission& emission : m_emissions)
    {
        emission.age += dt;
        // A negative stop time keeps the emission emitting for as long as it exists. After the
        // stop its particles still move and age.
        if (emission.stopTime < 0.0f || emission.age < emission.stopTime)
        {
            // Fractions of a particle carry over between steps: at 25 a second and steps of 0.02
            // seconds each step adds 0.5, so every second step emits one. The rate is drawn anew
            // in each step, and the test below keeps a negative rate from building up a debt.
            emission.particleAccumulator += description.emissionRate.getRandomFloat() * dt;
            if (emission.particleAccumulator < 0.0f)
            {
                emission.particleAccumulator = 0.0f;
            }
            else
            {
                // Limits what a long step can emit: 25 a second over 10 seconds would be 250, but
                // with room for 100 the loop runs 100 times.
                const float most = static_cast<float>(description.emissionMaxParticles);
                if (emission.particleAccumulator > most)
                {
                    emission.particleAccumulator = most;
                }
                for (; emission.particleAccumulator >= 1.0f; emission.particleAccumulator -= 1.0f)
                {
                    // When the kill rule gives no slot the particle is lost but still paid for, so
                    // no backlog bursts out later.
                    if (Particle* const particle =
                            pickSlot(emission.particles, description.emissionMaxParticles,
                                     description.emissionLimitKill))
                    {
                        initParticle(*particle, emission, world);
                    }
                }
            }
        }

        // Particles born in this step are advanced too, so they end it with an age of dt.
        for (Particle& p : emission.particles)
        {
            // A frame period ends within this step.
            if (framePeriod <= std::fmod(p.age, framePeriod) + dt && frames > 0)
            {
                // The test needs the age from before this step, so it has to come ahead of the
                // ageing below. With a period of 0.1, an age of 0.28 and a step of 0.03, 0.08 +
                // 0.03 passes 0.1 and the frame changes. A step longer than several periods still
                // makes one change.
                switch (description.textureAnimation)
                {
                case ANIMATION_RANDOM:
                    p.frame = static_cast<int>(lrand48() % frames);
                    break;
                case ANIMATION_LIFE:
                    // A particle that never dies has no place in its life to show.
                    p.frame = p.lifeTime > 0.0f
                                  ? static_cast<int>(static_cast<float>(frames) * (p.age / p.lifeTime))
                                  : 0;
                    // With 8 frames, an age of 1 and a life of 4 the frame is 2. The clamp keeps
                    // the index within the frames even if rounding lifts the product to 8.
                    p.frame = p.frame < frames ? (p.frame > 0 ? p.frame : 0) : frames - 1;
                    break;
                case ANIMATION_LOOP:
                    p.frame = (p.frame + 1) % frames;
                    break;
                default:
                    break;
                }
            }
            p.age += dt;
            // The angle moves with the speed from before this step's acceleration, while the
            // position below uses the velocity that already includes gravity. Swapping these lines
            // changes the paths.
            p.rotation += dt * p.rotationSpeed;
            p.size += dt * p.sizeSpeed;
            p.rotationSpeed += dt * p.rotationAcceleration;
            for (int c = 0; c < 3; ++c)
            {
                // Colour and opacity may leave the range 0 to 1 here; channel() limits them when
                // they are packed.
                p.color[c] += dt * p.colorSpeed[c];
            }
            p.alpha += dt * p.alphaSpeed;
            p.velocity.y += gravityStep;
            p.position += dt * p.velocity;

            // The margin is the full size although a sprite reaches only half of it to each side:
            // a turned square's corner lies about 0.71 sizes from its centre, so an unstretched
            // sprite fits at any rotation.
            boxMax.x = p.position.x + p.size > boxMax.x ? p.position.x + p.size : boxMax.x;
            boxMax.y = p.position.y + p.size > boxMax.y ? p.position.y + p.size : boxMax.y;
            boxMax.z = p.position.z + p.size > boxMax.z ? p.position.z + p.size : boxMax.z;
            boxMin.x = p.position.x - p.size < boxMin.x ? p.position.x - p.size : boxMin.x;
            boxMin.y = p.position.y - p.size < boxMin.y ? p.position.y - p.size : boxMin.y;
            boxMin.z = p.position.z - p.size < boxMin.z ? p.position.z - p.size : boxMin.z;
        }
    }
    setBoundBoxWorld(boxMin, boxMax);
}

// Works like the particle accumulator: a system rate of 2 with steps of 0.25 seconds adds 0.5 a
// step and starts an emission every second step. The cap at the maximum bounds the loop after a
// long step.
void ParticleSystem::startEmissions(float dt)
{
    const Description& description = *m_description;
    m_emissionAccumulator += description.systemRate.getRandomFloat() * dt;
    if (m_emissionAccumulator < 0.0f)
    {
        m_emissionAccumulator = 0.0f;
        return;
    }
    const float most = static_cast<float>(description.systemMaxEmissions);
    if (m_emissionAccumulator > most)
    {
        m_emissionAccumulator = most;
    }
    for (; m_emissionAccumulator >= 1.0f; m_emissionAccumulator -= 1.0f)
    {
        if (Emission* const emission =
                pickSlot(m_emissions, description.systemMaxEmissions, description.systemLimitKill))
        {
            initEmission(*emission);
        }
    }
}

// Sets every field that steers the emission and empties its particle list, since the slot may come
// from an emission that was just replaced. The stop and life times count from age 0.
void ParticleSystem::initEmission(Emission& emission)
{
    const Description& description = *m_description;
    emission.age = 0.0f;
    emission.stopTime = description.emissionStopTime.getRandomFloat();
    emission.lifeTime = description.emissionLifeTime.getRandomFloat();
    emission.particleAccumulator = 0.0f;
    // Kept relative to the node and transformed at each particle's birth, so a running emission
    // follows the node.
    emission.position = description.emissionPosition.getRandomFloat3();
    emission.particles.resize(0);
}

// The draws come in a fixed order, which fixes the random sequence; colour and opacity come last.
void ParticleSystem::initParticle(Particle& p, const Emission& emission, const math::float3x4& world)
{
    const Description& description = *m_description;
    const float lifeTime = description.particleLifeTime.getRandomFloat();
    p.age = 0.0f;
    p.lifeTime = lifeTime;
    // A life of zero gives no change over it.
    const float perLife = lifeTime != 0.0f ? 1.0f / lifeTime : 0.0f;
    p.elasticity = description.particleSpriteElasticity.getRandomFloat();
    p.rotation = description.particleSpriteRotation.getRandomFloat() * DEGREES_TO_RADIANS;
    p.size = description.particleStartSize.getRandomFloat();
    // Changes are stored as speeds per second: from size 1 to size 3 in a life of 2 seconds is 1 a
    // second, which reaches the end size just as the life ends.
    p.sizeSpeed = (description.particleEndSize.getRandomFloat() - p.size) * perLife;
    const float startSpeed = description.particleSpriteStartRotationSpeed.getRandomFloat();
    const float endSpeed = description.particleSpriteEndRotationSpeed.getRandomFloat();
    p.rotationSpeed = startSpeed * DEGREES_TO_RADIANS;
    // From 0 to 90 degrees a second in a life of 3 seconds is an acceleration of 30 degrees a
    // second squared, stored in radians.
    p.rotationAcceleration = (endSpeed - startSpeed) * perLife * DEGREES_TO_RADIANS;
    p.frame = 0;
    if (description.textureAnimation == ANIMATION_RANDOM && description.textureFrames > 0)
    {
        // This extra draw happens only for the random animation; the others start at frame 0.
        p.frame = static_cast<int>(lrand48() % description.textureFrames);
    }
    // The wind is added before the rotation and so turns with the node, while the parent velocity
    // is added after it, in world space.
    p.velocity = world.rotate(description.particleStartVelocity.getRandomFloat3() + description.wind) +
                 m_parentVelocity;
    p.position = world.transform(description.particleStartPosition.getRandomFloat3() + emission.position);
    p.basis = m_userNormalBasis;

    // A particle that never dies keeps its start colour.
    const float colorPerLife = lifeTime > 0.0f ? perLife : 0.0f;
    const math::float3 startColor = description.particleStartColor.getRandomFloat3();
    const math::float3 endColor = description.particleEndColor.getRandomFloat3();
    const float startAlpha = description.particleStartAlpha.getRandomFloat();
    const float endAlpha = description.particleEndAlpha.getRandomFloat();
    const float start[3] = {startColor.x, startColor.y, startColor.z};
    const float end[3] = {endColor.x, endColor.y, endColor.z};
    for (int c = 0; c < 3; ++c)
    {
        p.color[c] = start[c];
        p.colorSpeed[c] = (end[c] - start[c]) * colorPerLife;
    }
    p.alpha = startAlpha;
    p.alphaSpeed = (endAlpha - startAlpha) * colorPerLife;
}

// ---- Visual

void ParticleSystem::getShaders(lang::Array<gr::Shader*>& shaders)
{
    if (m_description->shader)
    {
        shaders.add(m_description->shader.ptr());
    }
}

// Empty because update() sets the bound box itself, in world space.
void ParticleSystem::computeBound() {}

// ---- Drawing

namespace
{

// Indices are 16 bits wide, and every particle of the N3D path takes four vertices.
const int MAX_N3D_PARTICLES = 65536 / 4;

// Added to the near distance, so that a sprite centred exactly on the near plane is left out.
const float DEPTH_EPSILON = 0.00001f;

// The sprites' angle for the view type: 0 facing the camera's up, or the turn that keeps the world's Y
// axis up as the camera sees it.
float viewAngle(const Camera& camera, ParticleSystem::ViewType view)
{
    if (view != ParticleSystem::VIEW_WORLDUP)
    {
        return 0.0f;
    }
    const math::float3x4& world = camera.cachedWorldTransform();
    // The columns of the camera's world matrix are its axes in world space.
    const math::float3 xAxis(world.m[0][0], world.m[1][0], world.m[2][0]);
    const math::float3 yAxis(world.m[0][1], world.m[1][1], world.m[2][1]);
    const math::float3 zAxis(world.m[0][2], world.m[1][2], world.m[2][2]);
    // The world's Y axis with its part along the viewing axis taken away, which leaves the up
    // direction as seen on the screen. Looking straight up or down leaves nothing, and the
    // camera's own Y axis then gives an angle of 0.
    math::float3 up = math::normalize0(math::float3(0.0f, 1.0f, 0.0f) - zAxis * zAxis.y);
    if (math::dot(up, up) <= lang::Float::MIN_VALUE)
    {
        up = yAxis;
    }
    float cosine = math::dot(yAxis, up);
    // Rounding can push the product of two unit vectors slightly beyond 1, for which acos gives no
    // number.
    cosine = cosine < -1.0f ? -1.0f : (cosine > 1.0f ? 1.0f : cosine);
    const float angle = std::acos(cosine);
    return math::dot(xAxis, up) < 0.0f ? -angle : angle;
}

unsigned int channel(float value)
{
    const float scaled = value * 255.0f;
    // Written as a negated comparison so that a NaN ends up here too, as 0. Converting a negative
    // or too large float to an unsigned integer is undefined, hence both limits. In between the
    // fraction is cut: 0.5 gives 127.
    if (!(scaled >= 0.0f))
    {
        return 0;
    }
    return scaled > 255.0f ? 255u : static_cast<unsigned int>(scaled);
}

// The cell of a frame; the first cell for a frame the grid lacks.
void frameCell(const ParticleSystem::Description& description, int frame, float* s0, float* t0)
{
    // Each frame takes two entries, so frame 3 is at 6 and 7. With an empty table every frame
    // falls back to (0, 0), which with a cell size of 1 is the whole texture.
    const int index = 2 * frame;
    const bool inGrid = frame >= 0 && index + 1 < description.frameOffsets.size();
    *s0 = inGrid ? description.frameOffsets[index] : 0.0f;
    *t0 = inGrid ? description.frameOffsets[index + 1] : 0.0f;
}

// One vertex stream of a locked primitive: its first vertex and the distance between vertices.
struct VertexStream
{
    // Made and used while the primitive is locked; the pointer is not kept beyond that.
    VertexStream(gr::Primitive& primitive, gr::VertexFormat::DataType type)
    {
        primitive.getVertexDataPtr(type, &data, &pitch);
    }
    // The pitch is in bytes, so the offset is added before the cast: with a pitch of 24, vertex 3
    // starts at byte 72.
    template <class T> T* at(int vertex) const { return reinterpret_cast<T*>(data + vertex * pitch); }

    unsigned char* data = nullptr;
    int pitch = 0;
};

short toShort(float value)
{
    // The negated comparison also catches a NaN, which becomes 0. Values beyond the range stick to
    // its ends, and the rest is cut towards zero, so 1.9 gives 1.
    if (!(value > -32768.0f))
    {
        return value != value ? 0 : -32768;
    }
    return value < 32767.0f ? static_cast<short>(value) : static_cast<short>(32767);
}

// Draws the primitive's ranges with the shader in every pass.
void drawWithShader(gr::Primitive& primitive, gr::Shader& shader, const gr::Shader::ParamType* identities,
                    int identityCount)
{
    primitive.setShader(&shader);
    // The identity matrices are set once, between begin() and the first pass, and so serve all
    // passes. A count of 0 leaves the matrices alone and allows a null list.
    const int passes = shader.begin();
    const math::float4x4 identity(1.0f);
    for (int i = 0; i < identityCount; ++i)
    {
        shader.setMatrix(identities[i], identity);
    }
    for (int pass = 0; pass < passes; ++pass)
    {
        shader.beginPass(pass);
        primitive.render();
        shader.endPass();
    }
    shader.end();
}

} // namespace

// How the screen paths turn normalised device coordinates into their vertices: device x and y become
// (x0 + x * sx, y0 + y * sy); the projected size is in units of sizeUnit and the sprite's half-vectors
// are scaled by (kx, ky).
struct ParticleSystem::ScreenMapping
{
    gr::VertexFormat::DataType positionType;
    float x0, y0, sx, sy;
    float sizeUnit, kx, ky;
    // The y of the point projected for the size: the half size or 0.
    bool sizeAlongY;
};

unsigned int ParticleSystem::packColor(const Particle& particle)
{
    // Opacity takes the top byte and the three colour components follow in order: opacity 1 with
    // colour (1, 0.5, 0) gives 0xFFFF7F00.
    return channel(particle.alpha) << 24 | channel(particle.color[0]) << 16 |
           channel(particle.color[1]) << 8 | channel(particle.color[2]);
}

int ParticleSystem::particleCapacity() const
{
    // Multiplied in 64 bits, because two large maxima overflow an int: 100000 emissions of 100000
    // particles are 10000000000. The result is capped at 357913941, so that the callers can
    // multiply it by 6.
    const long long capacity =
        static_cast<long long>(m_description->systemMaxEmissions > 0 ? m_description->systemMaxEmissions
                                                                     : 0) *
        (m_description->emissionMaxParticles > 0 ? m_description->emissionMaxParticles : 0);
    // Six vertices a particle must stay countable.
    const long long most = 0x7FFFFFFF / 6;
    return static_cast<int>(capacity < most ? capacity : most);
}

// Draws only in the pass of its shader's priority, so it can be called for each priority in turn.
void ParticleSystem::render(gr::Context* context, Camera* camera, int priority)
{
    gr::Shader* const shader = m_description->shader.ptr();
    if (!shader || shader->priority() != priority || m_emissions.size() == 0)
    {
        return;
    }
    // Counts as drawn even if every sprite turns out to be out of view, or the platform has no
    // path below, so the simulation goes on.
    m_timeSinceRender = 0.0f;
    switch (context->platform())
    {
    case gr::Context::PLATFORM_DX:
        renderDX(context, camera);
        break;
    case gr::Context::PLATFORM_N3D:
        renderN3D(context, camera);
        break;
    case gr::Context::PLATFORM_GLES2:
        renderGLES2(context, camera);
        break;
    default:
        lang::Debug::printf(
            "Particle systems used but ParticleSystem::render() not implemented on this platform!\n");
        break;
    }
}

void ParticleSystem::renderGLES2(gr::Context* context, Camera* camera)
{
    // Made on the first draw, sized for the description's maxima of that moment and kept. There
    // are no indices: each particle writes six vertices of its own.
    if (!m_primitive)
    {
        gr::VertexFormat format;
        format.addPosition(gr::VertexFormat::DF_V4_32)
            .addDiffuse(gr::VertexFormat::DF_V4_8)
            .addTextureCoordinate(gr::VertexFormat::DF_V2_32);
        m_primitive =
            context->getDynamicPrimitive(gr::Primitive::PRIM_TRI, format, particleCapacity() * 6, 0);
    }
    const gr::Rect& viewport = context->viewport();
    const float hw = static_cast<float>((viewport.right() - viewport.left()) / 2);
    const float hh = static_cast<float>((viewport.bottom() - viewport.top()) / 2);
    // An empty viewport shows nothing, and the reciprocals below would divide by zero.
    if (hw <= 0.0f || hh <= 0.0f)
    {
        return;
    }
    const bool quarterTurned = context->orientation() == gr::Context::ORIENTATION_90 ||
                               context->orientation() == gr::Context::ORIENTATION_270;
    ScreenMapping mapping;
    mapping.positionType = gr::VertexFormat::DT_POSITION;
    mapping.x0 = 0.0f;
    mapping.y0 = 0.0f;
    mapping.sx = 1.0f;
    mapping.sy = 1.0f;
    // Sizes go through pixels to keep sprites square on a viewport that is not. On an unturned 800
    // x 400 viewport a projected half size of 0.1 is 40 pixels, and dividing by 400 and 200 gives
    // 0.1 across and 0.2 up, 40 pixels each way. On a quarter-turned screen the two half extents
    // change places.
    mapping.sizeUnit = quarterTurned ? hh : hw;
    mapping.kx = quarterTurned ? 1.0f / hh : 1.0f / hw;
    mapping.ky = quarterTurned ? 1.0f / hw : 1.0f / hh;
    mapping.sizeAlongY = true;
    if (writeScreenSprites(context, camera, mapping) > 0)
    {
        // The vertices are projected already.
        const gr::Shader::ParamType identities[] = {gr::Shader::PARAM_PROJTM};
        drawWithShader(*m_primitive, *m_description->shader, identities, 1);
    }
}

void ParticleSystem::renderDX(gr::Context* context, Camera* camera)
{
    if (!m_primitive)
    {
        gr::VertexFormat format;
        format.addTransformedPosition(gr::VertexFormat::DF_V4_32)
            .addDiffuse(gr::VertexFormat::DF_V4_8)
            .addTextureCoordinate(gr::VertexFormat::DF_V2_32);
        m_primitive = context->createPrimitive(gr::Primitive::PRIM_TRI, format, particleCapacity() * 6, 0,
                                               gr::Context::USAGE_STATIC);
    }
    const gr::Rect& viewport = context->viewport();
    const float hw = static_cast<float>((viewport.right() - viewport.left()) / 2);
    const float hh = static_cast<float>((viewport.bottom() - viewport.top()) / 2);
    ScreenMapping mapping;
    mapping.positionType = gr::VertexFormat::DT_POSITIONT;
    // Pixels, y growing downwards.
    mapping.x0 = static_cast<float>((viewport.left() + viewport.right()) / 2);
    mapping.y0 = static_cast<float>((viewport.top() + viewport.bottom()) / 2);
    // Device coordinates run from -1 to 1 with y upwards: on a 640 x 480 viewport at the origin,
    // (1, 1) becomes (320 + 320, 240 - 240), which is (640, 0).
    mapping.sx = hw;
    mapping.sy = -hh;
    // The size is already in pixels, the unit of these vertices, so the half-vectors need no
    // further scaling.
    mapping.sizeUnit = hw;
    mapping.kx = 1.0f;
    mapping.ky = 1.0f;
    mapping.sizeAlongY = false;
    if (writeScreenSprites(context, camera, mapping) > 0)
    {
        drawWithShader(*m_primitive, *m_description->shader, nullptr, 0);
    }
}

// Rewrites the primitive from its start on each call and returns the number of vertices written,
// six for each sprite kept. Sprites come in the order of the emissions and their particles,
// without sorting by depth. The mapping is all that differs between the two callers.
int ParticleSystem::writeScreenSprites(gr::Context* context, Camera* camera, const ScreenMapping& mapping)
{
    const Description& description = *m_description;
    gr::Primitive& primitive = *m_primitive;
    const float zNear = camera->front() + DEPTH_EPSILON;
    const math::float3x4& view = camera->cachedViewTransform();
    const math::float4x4& projection = context->projectionTransform();
    const float phi = viewAngle(*camera, description.textureView);
    const float cell = description.frameCellSize;
    const int capacity = primitive.vertices();

    int count = 0;
    {
        // The block ends the lock before the caller draws.
        const gr::ContextObject::Lock lock(&primitive, gr::ContextObject::LOCK_WRITE);
        const VertexStream positions(primitive, mapping.positionType);
        const VertexStream colours(primitive, gr::VertexFormat::DT_DIFFUSE);
        const VertexStream coordinates(primitive, gr::VertexFormat::DT_TEX0);

        for (const Emission& emission : m_emissions)
        {
            for (const Particle& p : emission.particles)
            {
                // Leaves only the inner loop, but later emissions meet the same test, so nothing
                // is written past the end.
                if (count + 6 > capacity)
                {
                    break;
                }
                const math::float3 c = view.transform(p.position);
                // Depth grows away from the camera. An unstretched sprite is judged by its centre
                // alone and kept or dropped whole.
                if (c.z < zNear)
                {
                    continue;
                }
                const float h = 0.5f * p.size;
                // A point half a size off the viewing axis at the particle's depth. Its projected
                // x is the sprite's half size on the screen, the same wherever on the screen the
                // particle lies.
                const math::float4 q = projection * math::float4(h, mapping.sizeAlongY ? h : 0.0f, c.z, 1.0f);
                if (q.w <= 1e-9f)
                {
                    continue;
                }
                // The reciprocal also serves the centre, which has the same depth; this relies on
                // a projection whose w depends on depth alone.
                const float r = 1.0f / q.w;
                const math::float4 centre = projection * math::float4(c, 1.0f);
                const float depth = centre.z * r;
                math::float2 middle(mapping.x0 + centre.x * r * mapping.sx,
                                    mapping.y0 + centre.y * r * mapping.sy);
                math::float2 b;
                math::float2 a;
                if (p.elasticity == 0.0f)
                {
                    const float s = q.x * r * mapping.sizeUnit;
                    const float theta = p.rotation + phi;
                    const float cosine = std::cos(theta);
                    const float sine = std::sin(theta);
                    // b is half the sprite's width and a half its height, at right angles before
                    // the scaling. At an angle of 0 they are (s * kx, 0) and (0, s * ky).
                    b = math::float2(s * cosine * mapping.kx, s * sine * mapping.ky);
                    a = math::float2(-s * sine * mapping.kx, s * cosine * mapping.ky);
                }
                else
                {
                    // Stretched along the velocity, in view space, then projected corner by corner.
                    const math::float3 t = view.rotate(p.velocity) * p.elasticity;
                    // At right angles to the velocity in the view plane and half a size long, so
                    // elasticity and speed set the sprite's length and the size its width.
                    const math::float3 l = math::normalize0(math::float3(-t.y, t.x, 0.0f)) * h;
                    const math::float3 corners[4] = {c - t + l, c + t + l, c + t - l, c - t - l};
                    math::float2 projected[4];
                    bool visible = true;
                    for (int k = 0; k < 4 && visible; ++k)
                    {
                        const math::float4 corner = projection * math::float4(corners[k], 1.0f);
                        // One corner too near drops the whole sprite. The loop ends there, and
                        // whatever was projected for that corner is not used.
                        visible = corners[k].z >= zNear && corner.w > lang::Float::MIN_VALUE;
                        projected[k] = math::float2(mapping.x0 + corner.x / corner.w * mapping.sx,
                                                    mapping.y0 + corner.y / corner.w * mapping.sy);
                    }
                    if (!visible)
                    {
                        continue;
                    }
                    // Brings the stretched shape into the same form as the plain one: b is half of
                    // the edge across the motion, a half of the edge along it. The result is a
                    // parallelogram, exact only without perspective distortion; the fourth corner
                    // counts only for visibility.
                    b = (projected[2] - projected[1]) * 0.5f;
                    a = (projected[1] - projected[0]) * 0.5f;
                    middle = (projected[0] + projected[2]) * 0.5f;
                }
                const math::float2 corners[4] = {middle - b + a, middle + b + a, middle + b - a,
                                                 middle - b - a};
                float s0 = 0.0f;
                float t0 = 0.0f;
                frameCell(description, p.frame, &s0, &t0);
                // In the order of the corners, so that index k picks a position and its texture
                // coordinate together.
                const math::float2 cells[4] = {math::float2(s0, t0), math::float2(s0 + cell, t0),
                                               math::float2(s0 + cell, t0 + cell),
                                               math::float2(s0, t0 + cell)};
                const unsigned int colour = packColor(p);
                // Two triangles: P0, P1, P2 and P0, P2, P3.
                static const int ORDER[6] = {0, 1, 2, 0, 2, 3};
                for (const int corner : ORDER)
                {
                    float* const position = positions.at<float>(count);
                    position[0] = corners[corner].x;
                    position[1] = corners[corner].y;
                    position[2] = depth;
                    // The reciprocal of w goes into the fourth component, next to x, y and depth
                    // that are already divided by w.
                    position[3] = r;
                    std::memcpy(colours.at<unsigned char>(count), &colour, sizeof(colour));
                    float* const coordinate = coordinates.at<float>(count);
                    coordinate[0] = cells[corner].x;
                    coordinate[1] = cells[corner].y;
                    ++count;
                }
            }
        }
        // Limits drawing to what was written now; vertices of an earlier, fuller call may still
        // lie behind it.
        primitive.setVertexRangeBegin(0);
        primitive.setVertexRangeEnd(count);
    }
    return count;
}

// Leaves the projection to the shader: the quads are built in view space as 16-bit integers, four
// vertices and six indices each. The vertex format has no colour, so the particles' colour and
// opacity have no effect on this path.
void ParticleSystem::renderN3D(gr::Context* context, Camera* camera)
{
    const Description& description = *m_description;
    if (!m_primitive)
    {
        gr::VertexFormat format;
        format.addPosition(gr::VertexFormat::DF_V3_16).addTextureCoordinate(gr::VertexFormat::DF_V2_16);
        const int capacity = particleCapacity() < MAX_N3D_PARTICLES ? particleCapacity() : MAX_N3D_PARTICLES;
        m_primitive = context->createPrimitive(gr::Primitive::PRIM_TRI, format, capacity * 4, capacity * 6,
                                               gr::Context::USAGE_STATIC);
        // Undoes the factor 4096 that the coordinates are stored with: 0.25 is stored as 1024 and
        // scaled back to 0.25. A factor of 4096 leaves 1.0 well inside the 16-bit range.
        m_primitive->setVertexTextureCoordinateScaleBias(math::float4(1.0f / 4096.0f, 0.0f, 0.0f, 0.0f));
    }
    gr::Primitive& primitive = *m_primitive;
    const float zNear = camera->front() + DEPTH_EPSILON;
    const math::float3x4& view = camera->cachedViewTransform();
    const float phi = viewAngle(*camera, description.textureView);
    const float cell = description.frameCellSize;
    const int vertexCapacity = primitive.vertices();
    const int indexCapacity = primitive.indices();

    int vertices = 0;
    int indices = 0;
    {
        const gr::ContextObject::Lock lock(&primitive, gr::ContextObject::LOCK_WRITE);
        const VertexStream positions(primitive, gr::VertexFormat::DT_POSITION);
        const VertexStream coordinates(primitive, gr::VertexFormat::DT_TEX0);
        unsigned short* indexData = nullptr;
        int indexPitch = 0;
        primitive.getIndexDataPtr(&indexData, &indexPitch);

        for (const Emission& emission : m_emissions)
        {
            for (const Particle& p : emission.particles)
            {
                if (vertices + 4 > vertexCapacity || indices + 6 > indexCapacity)
                {
                    break;
                }
                const math::float3 c = view.transform(p.position);
                if (c.z < zNear)
                {
                    continue;
                }
                const float h = 0.5f * p.size;
                math::float3 corners[4];
                if (p.elasticity == 0.0f)
                {
                    const float theta = p.rotation + phi;
                    math::float3 u(h * std::cos(theta), h * std::sin(theta), 0.0f);
                    math::float3 v(-h * std::sin(theta), h * std::cos(theta), 0.0f);
                    // The sprite lies in the plane of the particle's own basis instead of facing
                    // the camera, still turned by theta within that plane. The basis is in world
                    // space, so its first two columns are rotated into view space. Stretched
                    // particles ignore this setting, as do the screen paths.
                    if (description.particleAlignedToUserNormal)
                    {
                        const math::float3x3 turned =
                            p.basis * math::float3x3(math::float3(0.0f, 0.0f, 1.0f), theta);
                        u = view.rotate(turned.column(0)) * h;
                        v = view.rotate(turned.column(1)) * h;
                    }
                    corners[0] = c - u + v;
                    corners[1] = c + u + v;
                    corners[2] = c + u - v;
                    corners[3] = c - u - v;
                }
                else
                {
                    const math::float3 t = view.rotate(p.velocity) * p.elasticity;
                    const math::float3 l = math::normalize0(math::float3(-t.y, t.x, 0.0f)) * h;
                    // The corners stay in view space, with the first texture direction running
                    // along the velocity.
                    corners[0] = c - t + l;
                    corners[1] = c + t + l;
                    corners[2] = c + t - l;
                    corners[3] = c - t - l;
                }
                float s0 = 0.0f;
                float t0 = 0.0f;
                frameCell(description, p.frame, &s0, &t0);
                const float cells[4][2] = {
                    {s0, t0}, {s0 + cell, t0}, {s0 + cell, t0 + cell}, {s0, t0 + cell}};
                const int first = vertices;
                for (int k = 0; k < 4; ++k)
                {
                    short* const position = positions.at<short>(vertices);
                    // Positions are cut to whole view-space units, so detail finer than one unit
                    // is lost.
                    position[0] = toShort(corners[k].x);
                    position[1] = toShort(corners[k].y);
                    position[2] = toShort(corners[k].z);
                    short* const coordinate = coordinates.at<short>(vertices);
                    coordinate[0] = toShort(cells[k][0] * 4096.0f);
                    coordinate[1] = toShort(cells[k][1] * 4096.0f);
                    ++vertices;
                }
                // The four vertices are shared by two triangles: with first at 8 they are 8, 10, 9
                // and 8, 11, 10.
                const int triangles[6] = {first, first + 2, first + 1, first, first + 3, first + 2};
                for (const int index : triangles)
                {
                    // The cast loses nothing, since 16384 particles of four vertices end at index
                    // 65535.
                    indexData[indices++] = static_cast<unsigned short>(index);
                }
            }
        }
        // Both ranges are set to this call's counts, so that leftovers of an earlier call are not
        // drawn.
        primitive.setIndexRangeBegin(0);
        primitive.setIndexRangeEnd(indices);
        primitive.setVertexRangeBegin(0);
        primitive.setVertexRangeEnd(vertices);
    }
    if (indices > 0)
    {
        // The vertices are in view space already.
        const gr::Shader::ParamType identities[] = {gr::Shader::PARAM_WORLDTM, gr::Shader::PARAM_VIEWTM};
        drawWithShader(primitive, *description.shader, identities, 2);
    }
}

} // namespace hgr

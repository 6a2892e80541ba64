#include "support/Ratio.h"

#include "crypto/KeyStore.h"
#include "world/GamePhysicsUtils.h"
#include "world/GameScreen.h"
#include "world/GameState.h"
#include "world/LevelFileUtils.h"
#include "world/LevelRunProcessor.h"
#include "world/LevelRunUtils.h"
#include "world/base/ActionQueue.h"
#include "world/items/WorldState.h"
#include "world/items/bodies/PhysicsObjectUtils.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

// The game's simulation step of a fixture level, played with its solution, beside a bare Box2D program
// that steps the same bodies, fixtures and joints, recorded from the game's world once it is built for
// the simulation, and beside the game's own world stepped alone. On the small levels, where Box2D's part
// is a microsecond or two, the game's own work in its steps is timed by itself. Every repetition is one
// whole run from the start, of 5 or 30 simulated seconds, timed per 1/120 s step.
namespace
{

const int VelocityIterations = 10;
const int PositionIterations = 10;
// Levels of this many items or more are held to a ratio; smaller ones to the time of the game's own work.
const int LargeLevel = 10;
const double LargeLevelRatio = 1.2;
const double SmallLevelOwnWork = 1e-6;

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string FixturePath(const std::string& name)
{
    return std::string(LU4M_WORLD_FIXTURES_DIR) + "/" + name + ".plist";
}

// A fixture level loaded as the level runner loads it, its world rebuilt for the simulation, with the
// two copies that the frame keeps.
class PlayedLevel
{
public:
    PlayedLevel(const std::string& fixture, bool withSolution)
        : state(std::make_unique<zq::GameState>()), processor(*state),
          render(std::make_unique<zq::WorldState>()), previous(std::make_unique<zq::WorldState>())
    {
        const std::string source = LU4M_SOURCE_DIR;
        std::string error;
        ok = crypto::KeyStore::load(ReadFile(source + "/assets/config/keys.txt").c_str()) &&
             zq::LevelRunUtils::LoadItemTemplates(
                 ReadFile(source + "/assets/Common/Game/GameItems.plist").c_str()) &&
             zq::LevelFileUtils::LoadLevelFiles(*state, FixturePath(fixture),
                                                withSolution ? FixturePath(fixture + "_solution") : "",
                                                error) &&
             zq::LevelRunUtils::StartSimulation(*state, queue, processor);
        *previous = state->world;
    }

    ~PlayedLevel() { zq::GamePhysicsUtils::DestroyWorld(state->world); }

    // One frame of exactly one step.
    void Step()
    {
        zq::GameScreen::UpdateSimulation(zq::GameScreen::StepTime, *state, *render, *previous, queue,
                                         &processor);
    }

    bool ok;
    std::unique_ptr<zq::GameState> state;
    zq::ActionQueue queue;
    zq::LevelRunProcessor processor;
    const std::unique_ptr<zq::WorldState> render;
    const std::unique_ptr<zq::WorldState> previous;
};

// The one contact rule that changes how bodies bounce: a rope's links do not bounce off what they run
// over. Rope bodies carry 1 as their user data.
class RopeContacts : public b2ContactListener
{
public:
    void BeginContact(b2Contact* contact) override
    {
        if (contact->GetFixtureA()->GetBody()->GetUserData().pointer != 0 ||
            contact->GetFixtureB()->GetBody()->GetUserData().pointer != 0)
        {
            contact->SetRestitution(0.0f);
        }
    }
};

// The construction calls that build a Box2D world like the game's: bodies in creation order with their
// fixtures and mass, then the joints between them.
class WorldRecording
{
public:
    explicit WorldRecording(b2World& world)
    {
        std::vector<b2Body*> created;
        for (b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext())
        {
            created.insert(created.begin(), body);
        }
        std::unordered_map<const b2Body*, int> index;
        for (b2Body* body : created)
        {
            index[body] = static_cast<int>(bodies.size());
            bodies.push_back(RecordBody(*body));
        }
        for (b2Joint* joint = world.GetJointList(); joint != nullptr; joint = joint->GetNext())
        {
            joints.insert(joints.begin(), RecordJoint(*joint, index));
        }
    }

    std::unique_ptr<b2World> Build(RopeContacts& contacts) const
    {
        auto world = std::make_unique<b2World>(b2Vec2(0.0f, -9.8f));
        world->SetAllowSleeping(true);
        world->SetAutoClearForces(false);
        world->SetContactListener(&contacts);
        std::vector<b2Body*> built;
        for (const BodyRecord& record : bodies)
        {
            b2Body* body = world->CreateBody(&record.def);
            for (const FixtureRecord& fixture : record.fixtures)
            {
                b2FixtureDef def = fixture.def;
                def.shape = fixture.def.shape == nullptr ? nullptr
                            : fixture.circle             ? static_cast<const b2Shape*>(&fixture.circleShape)
                                                         : &fixture.polygonShape;
                body->CreateFixture(&def);
            }
            body->SetMassData(&record.mass);
            built.push_back(body);
        }
        for (const JointRecord& record : joints)
        {
            b2JointDef* def = record.Def();
            def->bodyA = built[static_cast<size_t>(record.bodyA)];
            def->bodyB = built[static_cast<size_t>(record.bodyB)];
            world->CreateJoint(def);
        }
        return world;
    }

private:
    struct FixtureRecord
    {
        b2FixtureDef def;
        bool circle = false;
        b2CircleShape circleShape;
        b2PolygonShape polygonShape;
    };

    struct BodyRecord
    {
        b2BodyDef def;
        b2MassData mass;
        std::vector<FixtureRecord> fixtures;
    };

    struct JointRecord
    {
        b2JointType type;
        int bodyA;
        int bodyB;
        mutable b2RevoluteJointDef revolute;
        mutable b2PrismaticJointDef prismatic;
        mutable b2DistanceJointDef distance;
        mutable b2WheelJointDef wheel;

        b2JointDef* Def() const
        {
            switch (type)
            {
            case e_prismaticJoint:
                return &prismatic;
            case e_distanceJoint:
                return &distance;
            case e_wheelJoint:
                return &wheel;
            default:
                return &revolute;
            }
        }
    };

    static BodyRecord RecordBody(b2Body& body)
    {
        BodyRecord record;
        record.def.type = body.GetType();
        record.def.position = body.GetPosition();
        record.def.angle = body.GetAngle();
        record.def.linearVelocity = body.GetLinearVelocity();
        record.def.angularVelocity = body.GetAngularVelocity();
        record.def.linearDamping = body.GetLinearDamping();
        record.def.angularDamping = body.GetAngularDamping();
        record.def.allowSleep = body.IsSleepingAllowed();
        record.def.awake = body.IsAwake();
        record.def.fixedRotation = body.IsFixedRotation();
        record.def.bullet = body.IsBullet();
        record.def.enabled = body.IsEnabled();
        record.def.gravityScale = body.GetGravityScale();
        const zq::PhysicsObject* object = zq::PhysicsObjectUtils::GetPhysicsObject(&body);
        record.def.userData.pointer = object != nullptr && object->type == zq::ItemType::Rope ? 1 : 0;
        body.GetMassData(&record.mass);
        std::vector<FixtureRecord> fixtures;
        for (b2Fixture* fixture = body.GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
        {
            FixtureRecord f;
            f.def.friction = fixture->GetFriction();
            f.def.restitution = fixture->GetRestitution();
            f.def.restitutionThreshold = fixture->GetRestitutionThreshold();
            f.def.density = fixture->GetDensity();
            f.def.isSensor = fixture->IsSensor();
            f.def.filter = fixture->GetFilterData();
            f.circle = fixture->GetType() == b2Shape::e_circle;
            if (f.circle)
            {
                f.circleShape = *static_cast<const b2CircleShape*>(fixture->GetShape());
            }
            else
            {
                f.polygonShape = *static_cast<const b2PolygonShape*>(fixture->GetShape());
            }
            f.def.shape = &f.polygonShape;
            // The fixture list runs newest first.
            fixtures.insert(fixtures.begin(), f);
        }
        record.fixtures = fixtures;
        return record;
    }

    template <typename Joint, typename Def> static void RecordAnchors(const Joint& joint, Def& def)
    {
        def.localAnchorA = joint.GetLocalAnchorA();
        def.localAnchorB = joint.GetLocalAnchorB();
    }

    // What prismatic and wheel joints share: the axis, a translation limit and a motor.
    template <typename Joint, typename Def> static void RecordSlider(const Joint& joint, Def& def)
    {
        RecordAnchors(joint, def);
        def.localAxisA = joint.GetLocalAxisA();
        def.enableLimit = joint.IsLimitEnabled();
        def.lowerTranslation = joint.GetLowerLimit();
        def.upperTranslation = joint.GetUpperLimit();
        def.enableMotor = joint.IsMotorEnabled();
        def.motorSpeed = joint.GetMotorSpeed();
    }

    static JointRecord RecordJoint(b2Joint& joint, const std::unordered_map<const b2Body*, int>& index)
    {
        JointRecord record;
        record.type = joint.GetType();
        record.bodyA = index.at(joint.GetBodyA());
        record.bodyB = index.at(joint.GetBodyB());
        switch (record.type)
        {
        case e_prismaticJoint:
        {
            const auto& j = static_cast<const b2PrismaticJoint&>(joint);
            b2PrismaticJointDef& d = record.prismatic;
            RecordSlider(j, d);
            d.referenceAngle = j.GetReferenceAngle();
            d.maxMotorForce = j.GetMaxMotorForce();
            break;
        }
        case e_distanceJoint:
        {
            const auto& j = static_cast<const b2DistanceJoint&>(joint);
            b2DistanceJointDef& d = record.distance;
            RecordAnchors(j, d);
            d.length = j.GetLength();
            d.minLength = j.GetMinLength();
            d.maxLength = j.GetMaxLength();
            d.stiffness = j.GetStiffness();
            d.damping = j.GetDamping();
            break;
        }
        case e_wheelJoint:
        {
            const auto& j = static_cast<const b2WheelJoint&>(joint);
            b2WheelJointDef& d = record.wheel;
            RecordSlider(j, d);
            d.maxMotorTorque = j.GetMaxMotorTorque();
            d.stiffness = j.GetStiffness();
            d.damping = j.GetDamping();
            break;
        }
        default:
        {
            const auto& j = static_cast<const b2RevoluteJoint&>(joint);
            b2RevoluteJointDef& d = record.revolute;
            RecordAnchors(j, d);
            d.referenceAngle = j.GetReferenceAngle();
            d.enableLimit = j.IsLimitEnabled();
            d.lowerAngle = j.GetLowerLimit();
            d.upperAngle = j.GetUpperLimit();
            d.enableMotor = j.IsMotorEnabled();
            d.motorSpeed = j.GetMotorSpeed();
            d.maxMotorTorque = j.GetMaxMotorTorque();
            break;
        }
        }
        record.Def()->collideConnected = joint.GetCollideConnected();
        return record;
    }

    std::vector<BodyRecord> bodies;
    std::vector<JointRecord> joints;
};

struct Level
{
    const char* fixture;
    bool withSolution;
    // At least LargeLevel items.
    bool large;
};

// The heaviest fixture level and the smallest ones of several kinds of item.
const Level Levels[] = {
    {"heavy_pile", true, true},   {"goal_touch_anything", true, false}, {"rope_balloon_lift", true, false},
    {"truck_drive", true, false}, {"helicopter_lift", true, false},     {"pulley_bucket", false, false},
};

// Whole runs of 5 and 30 simulated seconds.
const int RunSteps[] = {600, 3600};

// False, with the run skipped, when the level does not play or its size is not the table's.
bool Playable(benchmark::State& run, const PlayedLevel& level, const Level& kind)
{
    if (!level.ok)
    {
        run.SkipWithError("the fixture level does not play");
        return false;
    }
    const int items = level.state->world.physicsObjects.count;
    run.counters["items"] = items;
    if ((items >= LargeLevel) != kind.large)
    {
        run.SkipWithError("the level's size class in the table is wrong");
        return false;
    }
    return true;
}

void GameStep(benchmark::State& run, Level kind)
{
    PlayedLevel level(kind.fixture, kind.withSolution);
    if (!Playable(run, level, kind))
    {
        return;
    }
    for (auto _ : run)
    {
        level.Step();
    }
}

// The time of each step less the time Box2D's own timer measured in its world step.
void GameOwnWork(benchmark::State& run, Level kind)
{
    PlayedLevel level(kind.fixture, kind.withSolution);
    if (!Playable(run, level, kind))
    {
        return;
    }
    const b2World& physics = *level.state->world.physicsWorld;
    for (auto _ : run)
    {
        const auto start = std::chrono::steady_clock::now();
        level.Step();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        run.SetIterationTime(elapsed.count() - physics.GetProfile().step / 1000.0);
    }
}

void Step(benchmark::State& run, b2World& world)
{
    for (auto _ : run)
    {
        world.Step(zq::GameScreen::StepTime, VelocityIterations, PositionIterations);
        world.ClearForces();
    }
}

void Box2DStep(benchmark::State& run, Level kind)
{
    RopeContacts contacts;
    std::unique_ptr<b2World> world;
    {
        const PlayedLevel level(kind.fixture, kind.withSolution);
        if (!Playable(run, level, kind))
        {
            return;
        }
        world = WorldRecording(*level.state->world.physicsWorld).Build(contacts);
    }
    Step(run, *world);
}

// The game's own Box2D world stepped alone: the same physics without the game's item logic, copies and
// contact rules. Continuous collision makes a pile's cost depend on the order in which its contacts
// arose, which a rebuilt world cannot repeat.
void GameWorldStep(benchmark::State& run, Level kind)
{
    const PlayedLevel level(kind.fixture, kind.withSolution);
    if (Playable(run, level, kind))
    {
        Step(run, *level.state->world.physicsWorld);
    }
}

// The families of every level and their limits.
class Registration
{
public:
    Registration()
    {
        for (const Level& level : Levels)
        {
            const std::string ours = std::string("GameStep/") + level.fixture;
            const std::string counterpart = std::string("Box2DStep/") + level.fixture;
            const std::string sameWorld = std::string("GameWorldStep/") + level.fixture;
            const std::string ownWork = std::string("GameOwnWork/") + level.fixture;
            for (const int steps : RunSteps)
            {
                benchmark::RegisterBenchmark(ours.c_str(), GameStep, level)
                    ->Iterations(steps)
                    ->Unit(benchmark::kMicrosecond);
                benchmark::RegisterBenchmark(counterpart.c_str(), Box2DStep, level)
                    ->Iterations(steps)
                    ->Unit(benchmark::kMicrosecond);
                benchmark::RegisterBenchmark(sameWorld.c_str(), GameWorldStep, level)
                    ->Iterations(steps)
                    ->Unit(benchmark::kMicrosecond);
                benchmark::RegisterBenchmark(ownWork.c_str(), GameOwnWork, level)
                    ->Iterations(steps)
                    ->UseManualTime()
                    ->Unit(benchmark::kMicrosecond);
            }
            if (level.large)
            {
                ratios.emplace_back(ours.c_str(), counterpart.c_str(), LargeLevelRatio);
                ratios.emplace_back(ours.c_str(), sameWorld.c_str(), LargeLevelRatio);
            }
            else
            {
                ratios.push_back(bench::Ratio::time(ownWork.c_str(), SmallLevelOwnWork));
            }
        }
    }

private:
    std::vector<bench::Ratio> ratios;
};

const Registration registration;

} // namespace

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
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

// The game's simulation step of a fixture level, played with its solution, beside a bare Box2D program
// that replays the Box2D calls which built the game's world for the simulation and steps it the same way,
// and beside the game's own world stepped alone. The replay is checked once per level to move every body
// bit for bit as the game's frames do over the longest run (a small level whose items push their bodies:
// as the game's world stepped alone does); a replay that strays is reported as an error, not timed. On
// the small levels, where Box2D's part is a microsecond or two, the game's own work in its steps is timed
// by itself. Every repetition is one whole run from the start, of 5 or 30 simulated seconds, timed per
// 1/120 s step.
namespace
{

const int VelocityIterations = 10;
const int PositionIterations = 10;
// Levels of this many items or more are held to a ratio; smaller ones to the time of the game's own work.
const int LargeLevel = 10;
const double LargeLevelRatio = 1.2;
const double SmallLevelOwnWork = 1e-6;
// The fixture tag of a spring's inner part, which the game's contact listener lets through the spring.
const int SpringInnerPartTag = 2;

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

// What the game's contact rules read of a replayed body: the physics object it belongs to and whether
// that is a rope, whose links do not bounce off what they run over.
struct ReplayBody
{
    int object;
    bool rope;
};

// The game's contact rules that change how bodies move, on the replay's own records: rope links lose
// their bounce, and the parts of a doll, or a spring's inner part, pass through the rest of their item.
// Fixtures that pass through their own item carry 1 as their user data.
class ReplayContacts : public b2ContactListener
{
public:
    void BeginContact(b2Contact* contact) override
    {
        if (Of(*contact->GetFixtureA()).rope || Of(*contact->GetFixtureB()).rope)
        {
            contact->SetRestitution(0.0f);
        }
    }

    void PreSolve(b2Contact* contact, const b2Manifold*) override
    {
        b2Fixture& a = *contact->GetFixtureA();
        b2Fixture& b = *contact->GetFixtureB();
        if (Of(a).object >= 0 && Of(a).object == Of(b).object &&
            (a.GetUserData().pointer != 0 || b.GetUserData().pointer != 0))
        {
            contact->SetEnabled(false);
        }
    }

private:
    static const ReplayBody& Of(b2Fixture& fixture)
    {
        return *reinterpret_cast<const ReplayBody*>(fixture.GetBody()->GetUserData().pointer);
    }
};

// The calls of the game's construction that shape a Box2D world beyond its final state: the order in
// which bodies and fixtures arose and every move, mass, type, filter or enabling change between, which
// together decide the broad phase's tree and with it the order of the contacts. The program links with
// these Box2D functions wrapped (see bench/CMakeLists.txt); while a log is open, the calls made from
// outside Box2D are written to it. A new world starts the log afresh: the last world built is the one the
// level plays in.
class ConstructionLog
{
public:
    enum class Kind
    {
        CreateBody,
        DestroyBody,
        CreateFixture,
        DestroyFixture,
        SetTransform,
        SetMassData,
        ResetMassData,
        SetType,
        SetEnabled,
        SetFixedRotation,
        SetFilterData,
        SetSensor
    };

    // A fixture's shape as a call found it: the game resizes shapes in place, and a move, an enabling or
    // a mass reset reads the shape of that moment.
    struct Shape
    {
        int fixture;
        b2CircleShape circle;
        b2PolygonShape polygon;
    };

    struct Call
    {
        Kind kind = Kind::CreateBody;
        // Creation indices of the body and the fixture called on, -1 where there is none.
        int body = -1;
        int fixture = -1;
        b2BodyDef bodyDef;
        b2FixtureDef fixtureDef;
        b2Shape::Type shapeType = b2Shape::e_circle;
        b2CircleShape circle;
        b2PolygonShape polygon;
        b2Vec2 position{0.0f, 0.0f};
        float angle = 0.0f;
        b2MassData mass{};
        b2BodyType type = b2_staticBody;
        bool flag = false;
        b2Filter filter;
        std::vector<Shape> shapes;
    };

    static ConstructionLog* open;

    std::vector<Call> calls;
    // The creation index of every live body and fixture.
    std::unordered_map<const b2Body*, int> bodies;
    std::unordered_map<const b2Fixture*, int> fixtures;
    int createdBodies = 0;
    int createdFixtures = 0;
    // A shape the replay cannot copy was made.
    bool unsupported = false;

    void Restart()
    {
        calls.clear();
        bodies.clear();
        fixtures.clear();
        createdBodies = 0;
        createdFixtures = 0;
        unsupported = false;
    }

    Call& Add(Kind kind, const b2Body* body)
    {
        calls.emplace_back();
        Call& call = calls.back();
        call.kind = kind;
        const auto found = bodies.find(body);
        call.body = found != bodies.end() ? found->second : -1;
        if (kind != Kind::CreateBody)
        {
            for (const b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext())
            {
                const auto index = fixtures.find(f);
                if (index != fixtures.end())
                {
                    call.shapes.push_back(Copy(*f, index->second));
                }
            }
        }
        return call;
    }

    static Shape Copy(const b2Fixture& fixture, int index)
    {
        Shape shape{index, {}, {}};
        if (fixture.GetType() == b2Shape::e_circle)
        {
            shape.circle = *static_cast<const b2CircleShape*>(fixture.GetShape());
        }
        else if (fixture.GetType() == b2Shape::e_polygon)
        {
            shape.polygon = *static_cast<const b2PolygonShape*>(fixture.GetShape());
        }
        return shape;
    }

    // Gives the fixture the shape of the copy.
    static void Paste(const Shape& shape, b2Fixture& fixture)
    {
        if (fixture.GetType() == b2Shape::e_circle)
        {
            *static_cast<b2CircleShape*>(fixture.GetShape()) = shape.circle;
        }
        else
        {
            *static_cast<b2PolygonShape*>(fixture.GetShape()) = shape.polygon;
        }
    }

    Call& Add(Kind kind, const b2Fixture* fixture)
    {
        Call& call = Add(kind, fixture->GetBody());
        const auto found = fixtures.find(fixture);
        call.fixture = found != fixtures.end() ? found->second : -1;
        return call;
    }

    void CreatedFixture(b2Body* body, const b2FixtureDef& def, const b2Fixture* fixture)
    {
        Call& call = Add(Kind::CreateFixture, body);
        call.fixtureDef = def;
        // The game's shape lives no longer than its call.
        call.fixtureDef.shape = nullptr;
        call.shapeType = def.shape->GetType();
        if (def.shape->GetType() == b2Shape::e_circle)
        {
            call.circle = *static_cast<const b2CircleShape*>(def.shape);
        }
        else if (def.shape->GetType() == b2Shape::e_polygon)
        {
            call.polygon = *static_cast<const b2PolygonShape*>(def.shape);
        }
        else
        {
            unsupported = true;
        }
        call.fixture = createdFixtures++;
        fixtures[fixture] = call.fixture;
    }
};

ConstructionLog* ConstructionLog::open = nullptr;

// A wrapped call runs as it would, and is logged when it comes from outside Box2D while a log is open.
// Box2D's own calls between its parts are wrapped too; the depth keeps them out.
int s_wrapDepth = 0;

template <class Real, class Log> auto Logged(Real real, Log log)
{
    ++s_wrapDepth;
    auto result = real();
    --s_wrapDepth;
    if (ConstructionLog::open != nullptr && s_wrapDepth == 0)
    {
        log(*ConstructionLog::open, result);
    }
    return result;
}

// Runs a call that returns nothing, logging it first (a destruction must be logged while its object is
// known).
template <class Real, class Log> void LoggedFirst(Real real, Log log)
{
    if (ConstructionLog::open != nullptr && s_wrapDepth == 0)
    {
        log(*ConstructionLog::open);
    }
    ++s_wrapDepth;
    real();
    --s_wrapDepth;
}

} // namespace

// The wrapped Box2D functions by their linker names; each member function takes its object first.
extern "C"
{
    void __real__ZN7b2WorldC1ERK6b2Vec2(b2World* world, const b2Vec2& gravity);
    b2Body* __real__ZN7b2World10CreateBodyEPK9b2BodyDef(b2World* world, const b2BodyDef* def);
    void __real__ZN7b2World11DestroyBodyEP6b2Body(b2World* world, b2Body* body);
    b2Fixture* __real__ZN6b2Body13CreateFixtureEPK12b2FixtureDef(b2Body* body, const b2FixtureDef* def);
    b2Fixture* __real__ZN6b2Body13CreateFixtureEPK7b2Shapef(b2Body* body, const b2Shape* shape,
                                                            float density);
    void __real__ZN6b2Body14DestroyFixtureEP9b2Fixture(b2Body* body, b2Fixture* fixture);
    void __real__ZN6b2Body12SetTransformERK6b2Vec2f(b2Body* body, const b2Vec2& position, float angle);
    void __real__ZN6b2Body11SetMassDataEPK10b2MassData(b2Body* body, const b2MassData* mass);
    void __real__ZN6b2Body13ResetMassDataEv(b2Body* body);
    void __real__ZN6b2Body7SetTypeE10b2BodyType(b2Body* body, b2BodyType type);
    void __real__ZN6b2Body10SetEnabledEb(b2Body* body, bool flag);
    void __real__ZN6b2Body16SetFixedRotationEb(b2Body* body, bool flag);
    void __real__ZN9b2Fixture13SetFilterDataERK8b2Filter(b2Fixture* fixture, const b2Filter& filter);
    void __real__ZN9b2Fixture9SetSensorEb(b2Fixture* fixture, bool flag);

    void __wrap__ZN7b2WorldC1ERK6b2Vec2(b2World* world, const b2Vec2& gravity)
    {
        __real__ZN7b2WorldC1ERK6b2Vec2(world, gravity);
        if (ConstructionLog::open != nullptr)
        {
            ConstructionLog::open->Restart();
        }
    }

    b2Body* __wrap__ZN7b2World10CreateBodyEPK9b2BodyDef(b2World* world, const b2BodyDef* def)
    {
        return Logged([&] { return __real__ZN7b2World10CreateBodyEPK9b2BodyDef(world, def); },
                      [&](ConstructionLog& log, b2Body* body)
                      {
                          log.bodies[body] = log.createdBodies++;
                          log.Add(ConstructionLog::Kind::CreateBody, body).bodyDef = *def;
                      });
    }

    void __wrap__ZN7b2World11DestroyBodyEP6b2Body(b2World* world, b2Body* body)
    {
        LoggedFirst([&] { __real__ZN7b2World11DestroyBodyEP6b2Body(world, body); },
                    [&](ConstructionLog& log)
                    {
                        log.Add(ConstructionLog::Kind::DestroyBody, body);
                        for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext())
                        {
                            log.fixtures.erase(f);
                        }
                        log.bodies.erase(body);
                    });
    }

    b2Fixture* __wrap__ZN6b2Body13CreateFixtureEPK12b2FixtureDef(b2Body* body, const b2FixtureDef* def)
    {
        return Logged([&] { return __real__ZN6b2Body13CreateFixtureEPK12b2FixtureDef(body, def); },
                      [&](ConstructionLog& log, b2Fixture* fixture)
                      { log.CreatedFixture(body, *def, fixture); });
    }

    b2Fixture* __wrap__ZN6b2Body13CreateFixtureEPK7b2Shapef(b2Body* body, const b2Shape* shape, float density)
    {
        return Logged([&] { return __real__ZN6b2Body13CreateFixtureEPK7b2Shapef(body, shape, density); },
                      [&](ConstructionLog& log, b2Fixture* fixture)
                      {
                          b2FixtureDef def;
                          def.shape = shape;
                          def.density = density;
                          log.CreatedFixture(body, def, fixture);
                      });
    }

    void __wrap__ZN6b2Body14DestroyFixtureEP9b2Fixture(b2Body* body, b2Fixture* fixture)
    {
        LoggedFirst([&] { __real__ZN6b2Body14DestroyFixtureEP9b2Fixture(body, fixture); },
                    [&](ConstructionLog& log)
                    {
                        log.Add(ConstructionLog::Kind::DestroyFixture, fixture);
                        log.fixtures.erase(fixture);
                    });
    }

    void __wrap__ZN6b2Body12SetTransformERK6b2Vec2f(b2Body* body, const b2Vec2& position, float angle)
    {
        LoggedFirst([&] { __real__ZN6b2Body12SetTransformERK6b2Vec2f(body, position, angle); },
                    [&](ConstructionLog& log)
                    {
                        ConstructionLog::Call& call = log.Add(ConstructionLog::Kind::SetTransform, body);
                        call.position = position;
                        call.angle = angle;
                    });
    }

    void __wrap__ZN6b2Body11SetMassDataEPK10b2MassData(b2Body* body, const b2MassData* mass)
    {
        LoggedFirst([&] { __real__ZN6b2Body11SetMassDataEPK10b2MassData(body, mass); },
                    [&](ConstructionLog& log)
                    { log.Add(ConstructionLog::Kind::SetMassData, body).mass = *mass; });
    }

    void __wrap__ZN6b2Body13ResetMassDataEv(b2Body* body)
    {
        LoggedFirst([&] { __real__ZN6b2Body13ResetMassDataEv(body); },
                    [&](ConstructionLog& log) { log.Add(ConstructionLog::Kind::ResetMassData, body); });
    }

    void __wrap__ZN6b2Body7SetTypeE10b2BodyType(b2Body* body, b2BodyType type)
    {
        LoggedFirst([&] { __real__ZN6b2Body7SetTypeE10b2BodyType(body, type); },
                    [&](ConstructionLog& log) { log.Add(ConstructionLog::Kind::SetType, body).type = type; });
    }

    void __wrap__ZN6b2Body10SetEnabledEb(b2Body* body, bool flag)
    {
        LoggedFirst([&] { __real__ZN6b2Body10SetEnabledEb(body, flag); }, [&](ConstructionLog& log)
                    { log.Add(ConstructionLog::Kind::SetEnabled, body).flag = flag; });
    }

    void __wrap__ZN6b2Body16SetFixedRotationEb(b2Body* body, bool flag)
    {
        LoggedFirst([&] { __real__ZN6b2Body16SetFixedRotationEb(body, flag); }, [&](ConstructionLog& log)
                    { log.Add(ConstructionLog::Kind::SetFixedRotation, body).flag = flag; });
    }

    void __wrap__ZN9b2Fixture13SetFilterDataERK8b2Filter(b2Fixture* fixture, const b2Filter& filter)
    {
        LoggedFirst([&] { __real__ZN9b2Fixture13SetFilterDataERK8b2Filter(fixture, filter); },
                    [&](ConstructionLog& log)
                    { log.Add(ConstructionLog::Kind::SetFilterData, fixture).filter = filter; });
    }

    void __wrap__ZN9b2Fixture9SetSensorEb(b2Fixture* fixture, bool flag)
    {
        LoggedFirst([&] { __real__ZN9b2Fixture9SetSensorEb(fixture, flag); }, [&](ConstructionLog& log)
                    { log.Add(ConstructionLog::Kind::SetSensor, fixture).flag = flag; });
    }
}

namespace
{

// A Box2D world like the game's, from the log of its construction and its state when the simulation
// starts: the logged calls are made again in their order, then the bodies and fixtures take their final
// velocities, flags and materials, the game's mass where it differs, and the joints are made.
class WorldRecording
{
public:
    WorldRecording(ConstructionLog construction, b2World& world) : log(std::move(construction))
    {
        for (b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext())
        {
            const auto index = log.bodies.find(body);
            if (index == log.bodies.end())
            {
                complete = false;
                continue;
            }
            bodies.push_back(RecordBody(*body, index->second));
            for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr;
                 fixture = fixture->GetNext())
            {
                const auto found = log.fixtures.find(fixture);
                if (found == log.fixtures.end())
                {
                    complete = false;
                    continue;
                }
                bodies.back().fixtures.push_back(RecordFixture(*fixture, found->second, *body));
            }
        }
        for (b2Joint* joint = world.GetJointList(); joint != nullptr; joint = joint->GetNext())
        {
            joints.insert(joints.begin(), RecordJoint(*joint, log.bodies));
        }
        complete = complete && !log.unsupported;
    }

    // False when the world holds a body, a fixture or a shape that the log cannot account for.
    bool Complete() const { return complete; }

    // The world, reading its bodies' contact records from this recording, which must outlive it.
    std::unique_ptr<b2World> Build(ReplayContacts& contacts) const
    {
        auto world = std::make_unique<b2World>(b2Vec2(0.0f, -9.8f));
        world->SetAllowSleeping(true);
        world->SetAutoClearForces(false);
        world->SetContactListener(&contacts);
        std::vector<b2Body*> built(static_cast<size_t>(log.createdBodies), nullptr);
        std::vector<b2Fixture*> fixtures(static_cast<size_t>(log.createdFixtures), nullptr);
        for (const ConstructionLog::Call& call : log.calls)
        {
            b2Body* const body = call.body >= 0 ? built[static_cast<size_t>(call.body)] : nullptr;
            b2Fixture* const fixture =
                call.fixture >= 0 ? fixtures[static_cast<size_t>(call.fixture)] : nullptr;
            for (const ConstructionLog::Shape& shape : call.shapes)
            {
                ConstructionLog::Paste(shape, *fixtures[static_cast<size_t>(shape.fixture)]);
            }
            switch (call.kind)
            {
            case ConstructionLog::Kind::CreateBody:
                built[static_cast<size_t>(call.body)] = world->CreateBody(&call.bodyDef);
                break;
            case ConstructionLog::Kind::CreateFixture:
            {
                b2FixtureDef def = call.fixtureDef;
                def.shape = call.shapeType == b2Shape::e_circle ? static_cast<const b2Shape*>(&call.circle)
                                                                : &call.polygon;
                fixtures[static_cast<size_t>(call.fixture)] = body->CreateFixture(&def);
                break;
            }
            case ConstructionLog::Kind::DestroyBody:
                world->DestroyBody(body);
                break;
            case ConstructionLog::Kind::DestroyFixture:
                body->DestroyFixture(fixture);
                break;
            case ConstructionLog::Kind::SetTransform:
                body->SetTransform(call.position, call.angle);
                break;
            case ConstructionLog::Kind::SetMassData:
                body->SetMassData(&call.mass);
                break;
            case ConstructionLog::Kind::ResetMassData:
                body->ResetMassData();
                break;
            case ConstructionLog::Kind::SetType:
                body->SetType(call.type);
                break;
            case ConstructionLog::Kind::SetEnabled:
                body->SetEnabled(call.flag);
                break;
            case ConstructionLog::Kind::SetFixedRotation:
                body->SetFixedRotation(call.flag);
                break;
            case ConstructionLog::Kind::SetFilterData:
                fixture->SetFilterData(call.filter);
                break;
            case ConstructionLog::Kind::SetSensor:
                fixture->SetSensor(call.flag);
                break;
            }
        }
        for (const BodyRecord& record : bodies)
        {
            b2Body& body = *built[static_cast<size_t>(record.index)];
            body.GetUserData().pointer = reinterpret_cast<uintptr_t>(&record.replay);
            body.SetLinearDamping(record.linearDamping);
            body.SetAngularDamping(record.angularDamping);
            body.SetGravityScale(record.gravityScale);
            body.SetBullet(record.bullet);
            body.SetSleepingAllowed(record.allowSleep);
            for (const FixtureRecord& f : record.fixtures)
            {
                b2Fixture& fixture = *fixtures[static_cast<size_t>(f.index)];
                fixture.GetUserData().pointer = f.passesOwnItem ? 1 : 0;
                fixture.SetFriction(f.friction);
                fixture.SetRestitution(f.restitution);
                fixture.SetRestitutionThreshold(f.restitutionThreshold);
                fixture.SetDensity(f.density);
                ConstructionLog::Paste(f.shape, fixture);
            }
            // A mass the game set by hand, or from densities it changed, is set again; the round trip
            // through b2MassData need not give the same bits, so an equal one is left alone.
            b2MassData mass;
            body.GetMassData(&mass);
            if (std::memcmp(&mass, &record.mass, sizeof mass) != 0)
            {
                body.SetMassData(&record.mass);
            }
            body.SetAwake(record.awake);
            if (record.awake)
            {
                body.SetLinearVelocity(record.linearVelocity);
                body.SetAngularVelocity(record.angularVelocity);
            }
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
        int index;
        float friction;
        float restitution;
        float restitutionThreshold;
        float density;
        bool passesOwnItem;
        ConstructionLog::Shape shape;
    };

    struct BodyRecord
    {
        int index;
        ReplayBody replay;
        b2Vec2 linearVelocity;
        float angularVelocity;
        float linearDamping;
        float angularDamping;
        float gravityScale;
        bool bullet;
        bool allowSleep;
        bool awake;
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

    BodyRecord RecordBody(b2Body& body, int index)
    {
        BodyRecord record;
        record.index = index;
        const zq::PhysicsObject* object = zq::PhysicsObjectUtils::GetPhysicsObject(&body);
        record.replay.object = -1;
        record.replay.rope = object != nullptr && object->type == zq::ItemType::Rope;
        if (object != nullptr)
        {
            record.replay.object = objects.emplace(object, static_cast<int>(objects.size())).first->second;
        }
        record.linearVelocity = body.GetLinearVelocity();
        record.angularVelocity = body.GetAngularVelocity();
        record.linearDamping = body.GetLinearDamping();
        record.angularDamping = body.GetAngularDamping();
        record.gravityScale = body.GetGravityScale();
        record.bullet = body.IsBullet();
        record.allowSleep = body.IsSleepingAllowed();
        record.awake = body.IsAwake();
        body.GetMassData(&record.mass);
        return record;
    }

    static FixtureRecord RecordFixture(b2Fixture& fixture, int index, b2Body& body)
    {
        const zq::PhysicsObject* object = zq::PhysicsObjectUtils::GetPhysicsObject(&body);
        // As the game's contact listener tells them: a doll's parts and a spring's inner part.
        const bool passesOwnItem =
            object != nullptr && (object->type == zq::ItemType::Doll ||
                                  (object->type == zq::ItemType::Spring &&
                                   zq::PhysicsObjectUtils::GetFixtureTag(&fixture) == SpringInnerPartTag));
        return FixtureRecord{index,
                             fixture.GetFriction(),
                             fixture.GetRestitution(),
                             fixture.GetRestitutionThreshold(),
                             fixture.GetDensity(),
                             passesOwnItem,
                             ConstructionLog::Copy(fixture, index)};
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

    ConstructionLog log;
    std::unordered_map<const zq::PhysicsObject*, int> objects;
    std::vector<BodyRecord> bodies;
    std::vector<JointRecord> joints;
    bool complete = true;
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

// Whether every body of the two worlds, taken in list order, stands and moves the same to the bit.
bool SamePoses(const b2World& game, const b2World& replay)
{
    if (game.GetBodyCount() != replay.GetBodyCount())
    {
        return false;
    }
    for (const b2Body *a = game.GetBodyList(), *b = replay.GetBodyList(); a != nullptr;
         a = a->GetNext(), b = b->GetNext())
    {
        const float poseA[] = {a->GetPosition().x,       a->GetPosition().y,       a->GetAngle(),
                               a->GetLinearVelocity().x, a->GetLinearVelocity().y, a->GetAngularVelocity()};
        const float poseB[] = {b->GetPosition().x,       b->GetPosition().y,       b->GetAngle(),
                               b->GetLinearVelocity().x, b->GetLinearVelocity().y, b->GetAngularVelocity()};
        if (std::memcmp(poseA, poseB, sizeof poseA) != 0 || a->IsAwake() != b->IsAwake())
        {
            return false;
        }
    }
    return true;
}

// The first of the longest run's steps after which the replay stands anywhere but where the game's world
// does, -1 when it never does: stepped by the game's frames, or for a level whose items push their bodies
// (motors, lift, thrust), by itself alone.
int FirstDifferentStep(PlayedLevel& level, const WorldRecording& recording, bool frames)
{
    ReplayContacts contacts;
    const std::unique_ptr<b2World> world = recording.Build(contacts);
    b2World& game = *level.state->world.physicsWorld;
    const int steps = RunSteps[std::size(RunSteps) - 1];
    for (int step = 0; step <= steps; ++step)
    {
        if (step > 0)
        {
            if (frames)
            {
                level.Step();
            }
            else
            {
                game.Step(zq::GameScreen::StepTime, VelocityIterations, PositionIterations);
                game.ClearForces();
            }
            world->Step(zq::GameScreen::StepTime, VelocityIterations, PositionIterations);
            world->ClearForces();
        }
        if (!SamePoses(game, *world))
        {
            return step;
        }
    }
    return -1;
}

// A level's world recorded once it is built for the simulation, and what keeps its replay from being the
// game's physics: empty when the replay moves every body bit for bit as the game's frames do over the
// longest run, or for a small level as the game's world stepped alone does.
struct Replay
{
    std::unique_ptr<WorldRecording> recording;
    bool followsFrames = false;
    std::string error;
};

const Replay& ReplayOf(const Level& kind)
{
    static std::unordered_map<std::string, Replay> replays;
    const auto found = replays.find(kind.fixture);
    if (found != replays.end())
    {
        return found->second;
    }
    Replay& replay = replays[kind.fixture];
    ConstructionLog log;
    ConstructionLog::open = &log;
    PlayedLevel level(kind.fixture, kind.withSolution);
    ConstructionLog::open = nullptr;
    if (!level.ok)
    {
        replay.error = "the fixture level does not play";
        return replay;
    }
    replay.recording = std::make_unique<WorldRecording>(std::move(log), *level.state->world.physicsWorld);
    if (!replay.recording->Complete())
    {
        replay.error = "the world holds what its construction log does not account for";
        return replay;
    }
    const int framesStep = FirstDifferentStep(level, *replay.recording, true);
    replay.followsFrames = framesStep < 0;
    if (replay.followsFrames)
    {
        return replay;
    }
    const std::string frames = "the bare world leaves the game's poses at step " + std::to_string(framesStep);
    if (kind.large)
    {
        replay.error = frames;
        return replay;
    }
    PlayedLevel alone(kind.fixture, kind.withSolution);
    const int aloneStep = FirstDifferentStep(alone, *replay.recording, false);
    if (aloneStep >= 0)
    {
        replay.error = frames + ", and the world's stepped alone at step " + std::to_string(aloneStep);
    }
    return replay;
}

void Box2DStep(benchmark::State& run, Level kind)
{
    const Replay& replay = ReplayOf(kind);
    if (!replay.error.empty())
    {
        run.SkipWithError(replay.error.c_str());
        return;
    }
    ReplayContacts contacts;
    const std::unique_ptr<b2World> world = replay.recording->Build(contacts);
    // 1 when the poses match the game's frames, 0 when only its world stepped alone.
    run.counters["same_as_frames"] = replay.followsFrames ? 1 : 0;
    Step(run, *world);
}

// The game's own Box2D world stepped alone: the same physics without the game's item logic and copies,
// with its contact listener.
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

/*
 * Judges a level by playing it without a screen: whether its solution wins, how far the solution's
 * pieces can shift before it stops winning, and how often randomly dropped pieces win. ReadLayout
 * loads a layout, run plays one, measureTolerance plays shifted copies of the solution through
 * run, and dropAtRandom fills layouts from the toolbox and plays them itself. Trials share no
 * world: a SetUpWorld is built from one layout and torn down after its use. toJson writes the
 * results as one object.
 */
#include "LevelProbe.h"

#include "common/ToolOptions.h"
#include "crypto/KeyStore.h"
#include "lang/AESUtil.h"
#include "lang/Array.h"
#include "play/manipulation/GhostManipulationUtils.h"
#include "world/GamePhysicsUtils.h"
#include "world/GameState.h"
#include "world/GameStateUtils.h"
#include "world/LevelLayoutUtils.h"
#include "world/LevelRunUtils.h"
#include "world/base/ActionQueue.h"
#include "world/base/Field.h"
#include "world/items/GameItem.h"
#include "world/items/WorldStateUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/physics/PhysicsMode.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_world.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>

namespace tools
{

namespace
{

using zq::LevelLayout;
using zq::LevelLayoutItem;

// A dropped piece looks this many times for a free place before it is left out.
const int DropAttempts = 40;
// Drops keep this far inside the field's sides and top, where a finger can still put a piece.
const float DropMargin = 0.05f;

// A plain property list opens with its XML declaration or its root. An enciphered file's first byte
// follows the key and the text's first block, so a lone "<" would take every file of one key in 256 for
// plain text.
bool IsPlainText(const std::string& bytes)
{
    const size_t start = bytes.find_first_not_of(" \t\r\n");
    return start != std::string::npos &&
           (bytes.compare(start, 5, "<?xml") == 0 || bytes.compare(start, 6, "<plist") == 0);
}

// Handles tell the level's own items from the player's: a solution item whose handle the level
// lacks is a placed piece.
bool HoldsHandle(const LevelLayout& layout, zq::Handle handle)
{
    for (int i = 0; i < layout.itemCount; ++i)
    {
        if (layout.items[i].handle == handle)
        {
            return true;
        }
    }
    return false;
}

// A set-up world of the layout, torn down with its physics when it goes.
class SetUpWorld
{
public:
    explicit SetUpWorld(const LevelLayout& layout) : state(std::make_unique<zq::GameState>())
    {
        built = zq::GameStateUtils::CreateNew(*state, queue, layout);
    }
    // Runs for a world that failed to build too. The state is still alive here, since members go
    // only after the destructor's body.
    ~SetUpWorld() { zq::GamePhysicsUtils::DestroyWorld(state->world); }
    SetUpWorld(const SetUpWorld&) = delete;
    SetUpWorld& operator=(const SetUpWorld&) = delete;

    // Contacts are current after a step of no time, as when the player lets go of a piece.
    void settle() const
    {
        if (state->world.physicsWorld != nullptr)
        {
            // Box2D updates its contacts before it moves bodies, and at a zero time step it moves
            // none, so the pieces stay exactly where they were put.
            state->world.physicsWorld->Step(0.0f, 1, 1);
        }
    }

    // Call settle first, so that the contacts match the bodies' places. A handle without an item,
    // or an item without a physics object, does not fit.
    bool fits(zq::Handle handle) const
    {
        zq::WorldState& world = state->world;
        const auto* item = static_cast<const zq::GameItem*>(world.handleManager.Get(handle));
        if (item == nullptr || item->physicsObjectIndex < 0 ||
            item->physicsObjectIndex >= world.physicsObjects.count)
        {
            return false;
        }
        return !zq::GhostManipulationUtils::IsInConflict(
            world.physicsObjects.objects[item->physicsObjectIndex], world);
    }

    // What the item touches, for the designer: the other items' types and places.
    std::string touching(zq::Handle handle) const
    {
        zq::WorldState& world = state->world;
        const auto* item = static_cast<const zq::GameItem*>(world.handleManager.Get(handle));
        std::string names;
        if (item == nullptr || item->physicsObjectIndex < 0 ||
            item->physicsObjectIndex >= world.physicsObjects.count)
        {
            return names;
        }
        const zq::PhysicsObject& object = world.physicsObjects.objects[item->physicsObjectIndex];
        for (int i = 0; i < object.bodyCount; ++i)
        {
            for (const b2ContactEdge* edge = object.bodies[i]->GetContactList(); edge != nullptr;
                 edge = edge->next)
            {
                // Box2D keeps a contact as soon as two bounding boxes overlap, so a listed contact
                // need not be a real touch.
                if (!edge->contact->IsTouching() || !edge->contact->IsEnabled())
                {
                    continue;
                }
                // A body that belongs to no physics object is written as type -1 at 0, 0. An
                // object met through several contacts is named once for each of them.
                const zq::PhysicsObject* other = zq::PhysicsObjectUtils::GetPhysicsObject(edge->other);
                char text[64];
                std::snprintf(text, sizeof text, "%s%d at %.3g, %.3g", names.empty() ? "" : "; ",
                              other != nullptr ? other->type : -1,
                              other != nullptr ? other->position.x : 0.0f,
                              other != nullptr ? other->position.y : 0.0f);
                names += text;
            }
        }
        return names;
    }

    std::unique_ptr<zq::GameState> state;
    zq::ActionQueue queue;
    bool built = false;
};

// Uniform in [lo, hi) from the generator's bits, the same on every platform.
float Uniform(std::mt19937& random, float lo, float hi)
{
    // The generator gives 32 bits, so 2147483648 becomes 0.5, the middle of the range. The
    // standard library's own distributions may turn the same bits into different numbers on
    // different platforms.
    const double unit = static_cast<double>(random()) / 4294967296.0;
    return lo + static_cast<float>(unit) * (hi - lo);
}

void AppendNumber(std::string& out, double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    out += text;
}

} // namespace

// Kept in rising order, since measureTolerance takes the last winning distance before the first
// loss.
const std::vector<float> LevelProbe::DefaultDistances = {0.01f, 0.02f, 0.03f, 0.05f, 0.08f};

// An unreadable file leaves the layout as it was; a refused one leaves it reset and perhaps partly
// filled. The key store must hold the file key before a plain file is read.
bool LevelProbe::ReadLayout(const std::string& path, LevelLayout& layout, std::string& error)
{
    std::string bytes;
    if (!ToolOptions::readFile(path, bytes))
    {
        error = "cannot read " + path;
        return false;
    }
    // A file's absent keys would otherwise keep what an earlier read left.
    layout = LevelLayout();
    lang::Array<unsigned char> file;
    for (const char c : bytes)
    {
        file.add(static_cast<unsigned char>(c));
    }
    // A designer's plain XML is read as the game reads the enciphered file made from it.
    if (IsPlainText(bytes))
    {
        // Both kinds of file then take the same path through ReadPlist and meet the same checks.
        // The text is enciphered in place, the array being both input and output.
        lang::AESUtil(lang::AESUtil::KEY_LENGTH_256).encrypt(crypto::KeyStore::getFileKey(), file, file);
    }
    if (!zq::LevelLayoutUtils::ReadPlist(file, layout, -1))
    {
        error = path + ": not a level the game loads (wrong key, damaged file, or refused content)";
        return false;
    }
    return true;
}

// Without solution items the level stands in for its solution. It then has no placed pieces, so
// measureTolerance returns an empty list and the overall tolerance is 0.
LevelProbe::LevelProbe(const LevelLayout& level, const LevelLayout& solution, float seconds)
    : m_level(level), m_solution(solution.itemCount > 0 ? solution : level), m_seconds(seconds)
{
}

// The results index the solution's items, not the level's. With handles 1 and 2 in the level and
// 1, 2 and 5 in the solution, the only index is 2. An item of the level that the solution moves is
// not counted.
std::vector<int> LevelProbe::pieceIndices() const
{
    std::vector<int> pieces;
    for (int i = 0; i < m_solution.itemCount; ++i)
    {
        if (!HoldsHandle(m_level, m_solution.items[i].handle))
        {
            pieces.push_back(i);
        }
    }
    return pieces;
}

// Plays the layout only if its placed pieces fit, as a player could not start from an overlap. A
// layout that cannot be built returns without a refusal text.
ProbeRun LevelProbe::run(const LevelLayout& layout) const
{
    ProbeRun result;
    SetUpWorld world(layout);
    if (!world.built)
    {
        return result;
    }
    world.settle();
    for (int i = 0; i < layout.itemCount; ++i)
    {
        // The level's own items are not tested: they may touch each other as designed. The first
        // piece that does not fit ends the run and is the one named.
        if (!HoldsHandle(m_level, layout.items[i].handle) && !world.fits(layout.items[i].handle))
        {
            char text[64];
            std::snprintf(text, sizeof text, "item %d at %.3g, %.3g touches ", layout.items[i].type,
                          layout.items[i].center.x, layout.items[i].center.y);
            result.refusal = text + world.touching(layout.items[i].handle);
            return result;
        }
    }
    result.placeable = true;
    const zq::LevelRunResult ran = zq::LevelRunUtils::Run(*world.state, world.queue, m_seconds);
    result.goalMet = ran.goalMet;
    result.stars = ran.stars;
    return result;
}

// Moves one piece at a time while the others keep their solution places, so combined errors are
// not measured. The cost is eight runs per distance and piece: 40 for a piece at the five default
// distances.
std::vector<ProbePiece> LevelProbe::measureTolerance(const std::vector<float>& distances) const
{
    std::vector<ProbePiece> pieces;
    const std::unique_ptr<LevelLayout> moved = std::make_unique<LevelLayout>();
    for (const int index : pieceIndices())
    {
        const LevelLayoutItem& item = m_solution.items[index];
        ProbePiece piece;
        piece.type = item.type;
        piece.handle = static_cast<int32_t>(item.handle);
        piece.x = item.center.x;
        piece.y = item.center.y;
        bool winning = true;
        for (const float distance : distances)
        {
            ProbeRing ring;
            ring.distance = distance;
            for (int direction = 0; direction < 8; ++direction)
            {
                // Steps of 45 degrees: direction 1 at distance 0.05 shifts the piece by about
                // 0.035 along both axes.
                const double angle = direction * 0.25 * 3.14159265358979323846;
                *moved = m_solution;
                moved->items[index].center.x += static_cast<float>(distance * std::cos(angle));
                moved->items[index].center.y += static_cast<float>(distance * std::sin(angle));
                const ProbeRun result = run(*moved);
                // Refusal is looked at first, because a layout that was not played has no outcome
                // to count as lost.
                ++(!result.placeable ? ring.refused : result.goalMet ? ring.won : ring.lost);
            }
            // A refused move is no loss, as the player could not make it, but a ring with no win
            // does not raise the tolerance. Eight wins at 0.01, six wins and two refusals at 0.02
            // and one loss at 0.03 give 0.02, whatever farther rings do; those are still played
            // and reported.
            winning = winning && ring.lost == 0;
            if (winning && ring.won > 0)
            {
                piece.tolerance = distance;
            }
            piece.rings.push_back(ring);
        }
        pieces.push_back(piece);
    }
    return pieces;
}

float LevelProbe::tolerance(const std::vector<ProbePiece>& pieces)
{
    float least = 0.0f;
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        // The first piece sets the start value; comparing it with the initial 0 would always give
        // 0. Pieces of 0.05 and 0.02 give 0.02, and no pieces give 0.
        least = i == 0 ? pieces[i].tolerance : std::fmin(least, pieces[i].tolerance);
    }
    return least;
}

ProbeDrops LevelProbe::dropAtRandom(int trials, uint32_t seed) const
{
    ProbeDrops drops;
    const std::unique_ptr<LevelLayout> layout = std::make_unique<LevelLayout>();
    for (int trial = 0; trial < trials; ++trial)
    {
        // A trial's drops depend on the seed and its own number only, so a longer series repeats
        // the shorter one's trials first. Seed 1 gives 1, 7920, 15839; the unsigned sum may wrap.
        std::mt19937 random(seed + static_cast<uint32_t>(trial) * 7919u);
        *layout = m_level;
        bool complete = true;
        for (int slot = 0; slot < m_level.toolboxSlotCount; ++slot)
        {
            const auto type = static_cast<zq::ItemType::Enum>(m_level.toolboxSlots[slot].type);
            for (int n = 0; n < m_level.toolboxSlots[slot].amount; ++n)
            {
                bool placed = false;
                for (int attempt = 0; attempt < DropAttempts && !placed; ++attempt)
                {
                    // Braces fix the order of the two draws, x before y; as plain function
                    // arguments they could swap between compilers.
                    const zq::Vec2 at{Uniform(random, DropMargin, zq::Field::Width - DropMargin),
                                      Uniform(random, DropMargin, zq::Field::Height - DropMargin)};
                    // A new world for each attempt, since a rejected piece would stay in the old
                    // one and block later places.
                    SetUpWorld world(*layout);
                    if (!world.built)
                    {
                        // The layout is unchanged by a failed attempt, so trying again would fail
                        // the same way.
                        break;
                    }
                    zq::WorldState& state = world.state->world;
                    zq::GameItem* item = zq::WorldStateUtils::AddNewItem(state, type, at, 0.0f, true);
                    if (item == nullptr)
                    {
                        break;
                    }
                    const zq::Handle handle = item->handle;
                    // The world's physics was set up before this item was added, so its bodies are
                    // made here; the contact test needs them.
                    zq::PhysicsObjectUtils::CreatePhysics(
                        state.physicsObjects.objects[item->physicsObjectIndex], *state.physicsWorld,
                        state.handleManager, zq::PhysicsMode::SetUp);
                    world.settle();
                    if (world.fits(handle))
                    {
                        // Stores the piece in the layout, so that the next one is tested against
                        // it.
                        zq::LevelLayoutUtils::Get(*layout, *world.state);
                        placed = true;
                    }
                }
                // One piece without a place marks the trial incomplete, but the remaining pieces
                // are still dropped.
                complete = complete && placed;
            }
        }
        ++drops.trials;
        drops.incomplete += complete ? 0 : 1;
        // Incomplete trials are played too and can win. A layout that cannot be built counts as a
        // trial without a win.
        SetUpWorld world(*layout);
        if (world.built && zq::LevelRunUtils::Run(*world.state, world.queue, m_seconds).goalMet)
        {
            ++drops.wins;
        }
    }
    return drops;
}

std::string LevelProbe::toJson(const ProbeRun& solution, const std::vector<ProbePiece>& pieces,
                               const ProbeDrops& drops)
{
    std::string out = "{\"solution\": {\"placeable\": ";
    out += solution.placeable ? "true" : "false";
    out += ", \"goalMet\": ";
    out += solution.goalMet ? "true" : "false";
    out += ", \"stars\": " + std::to_string(solution.stars);
    if (!solution.refusal.empty())
    {
        // The refusals written by run hold only numbers and fixed words, so the text needs no JSON
        // escaping.
        out += ", \"refused\": \"" + solution.refusal + "\"";
    }
    out += "}";
    out += ", \"tolerance\": ";
    AppendNumber(out, tolerance(pieces));
    out += ", \"pieces\": [";
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        const ProbePiece& piece = pieces[i];
        out += i == 0 ? "" : ", ";
        out += "{\"type\": " + std::to_string(piece.type) + ", \"handle\": " + std::to_string(piece.handle);
        out += ", \"x\": ";
        AppendNumber(out, piece.x);
        out += ", \"y\": ";
        AppendNumber(out, piece.y);
        out += ", \"tolerance\": ";
        AppendNumber(out, piece.tolerance);
        out += ", \"moves\": [";
        for (size_t r = 0; r < piece.rings.size(); ++r)
        {
            const ProbeRing& ring = piece.rings[r];
            out += r == 0 ? "{\"distance\": " : ", {\"distance\": ";
            AppendNumber(out, ring.distance);
            out += ", \"won\": " + std::to_string(ring.won) + ", \"lost\": " + std::to_string(ring.lost) +
                   ", \"refused\": " + std::to_string(ring.refused) + "}";
        }
        out += "]}";
    }
    out += "], \"randomDrops\": {\"trials\": " + std::to_string(drops.trials) +
           ", \"wins\": " + std::to_string(drops.wins) +
           ", \"incomplete\": " + std::to_string(drops.incomplete) + ", \"rate\": ";
    AppendNumber(out, drops.rate());
    out += "}}";
    return out;
}

} // namespace tools

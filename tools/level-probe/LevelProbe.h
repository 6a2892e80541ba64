#pragma once

#include "world/levels/LevelLayout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tools
{

// How one set-up of a level fared: whether the game would take the pieces where they stand, and how
// the run went when it would.
struct ProbeRun
{
    // False when a piece overlaps something, as the game refuses it on dropping.
    bool placeable = false;
    bool goalMet = false;
    int stars = 0;
    // For a set-up the game refuses: the piece and what it touches.
    std::string refusal;
};

// The moves of one piece by one distance in each of the eight compass directions.
struct ProbeRing
{
    float distance = 0.0f;
    int won = 0;
    int lost = 0;
    // Moves the game would not take: the piece would overlap something there.
    int refused = 0;
};

// One piece of the solution: what it is, where it stands, and how far it can be moved and still win.
struct ProbePiece
{
    int type = 0;
    int32_t handle = 0;
    float x = 0.0f;
    float y = 0.0f;
    // The largest probed distance up to which every move the game takes still wins; 0 when a move of
    // the smallest distance already loses.
    float tolerance = 0.0f;
    std::vector<ProbeRing> rings;
};

// The toolbox's pieces dropped at random places of the field, upright, each where the game takes it.
struct ProbeDrops
{
    int trials = 0;
    int wins = 0;
    // Trials in which some piece found no free place and was left out.
    int incomplete = 0;
    double rate() const { return trials > 0 ? static_cast<double>(wins) / trials : 0.0; }
};

// A level designer's measurements of a level and its solution, made by playing them as the level
// runner does: how far each piece of the solution may be moved and still win, and how often the
// toolbox dropped at random wins.
class LevelProbe
{
public:
    // The distances a piece is moved by when its tolerance is measured, in metres.
    static const std::vector<float> DefaultDistances;

    // Reads a level or solution file, enciphered or plain XML, into a fresh layout; false with the
    // reason otherwise.
    static bool ReadLayout(const std::string& path, zq::LevelLayout& layout, std::string& error);

    // The solution must be the level with pieces added (an empty solution probes the level alone).
    LevelProbe(const zq::LevelLayout& level, const zq::LevelLayout& solution, float seconds);

    // The solution items that the level does not hold: what the player places.
    std::vector<int> pieceIndices() const;
    // Plays a set-up of the level.
    ProbeRun run(const zq::LevelLayout& layout) const;
    // The solution as stored.
    ProbeRun runSolution() const { return run(m_solution); }
    // Each piece moved by each distance in eight directions, the rest standing where the solution has it.
    std::vector<ProbePiece> measureTolerance(const std::vector<float>& distances) const;
    // The smallest tolerance of any piece; 0 for a solution without pieces.
    static float tolerance(const std::vector<ProbePiece>& pieces);
    // Trials of the level's toolbox dropped at random, reproducible by the seed.
    ProbeDrops dropAtRandom(int trials, uint32_t seed) const;

    // The measurements as one JSON object.
    static std::string toJson(const ProbeRun& solution, const std::vector<ProbePiece>& pieces,
                              const ProbeDrops& drops);

private:
    const zq::LevelLayout& m_level;
    const zq::LevelLayout& m_solution;
    float m_seconds;
};

} // namespace tools

#pragma once

namespace zq
{

// How item bodies are built and which contact listener the physics world reports to.
struct PhysicsMode
{
    enum Enum
    {
        // The player edits: bodies exist for overlap tests and picking, the world steps with zero time.
        SetUp = 0,
        Simulation = 1
    };
};

} // namespace zq

#pragma once

namespace zq
{

// The states of the level screen.
struct GameScreenState
{
    enum Enum
    {
        // No level running yet.
        None = 0,
        // Lasts one frame.
        DisplayGoals = 1,
        // Physics paused while the player places, moves, turns and removes items.
        SetUp = 2,
        // The toolbox and the toolbar button leave, the camera zooms out.
        SetUpToSimulationTransition = 3,
        Simulation = 4,
        // The toolbox comes back.
        SimulationToSetUpTransition = 5,
        Completed = 6,
        Editor = 7,
        // The level's pause menu is open.
        LevelMenu = 8
    };
};

} // namespace zq

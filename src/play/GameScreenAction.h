#pragma once

// The level screen's actions whose availability the controller reports.
struct GameScreenAction
{
    enum Enum
    {
        Undo = 0,
        Redo = 1
    };
};

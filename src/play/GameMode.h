#pragma once

// The kinds of level play.
struct GameMode
{
    enum Enum
    {
        // A level of a chapter: goals panel at start, tutorials, stars and progress.
        Chapter = 0,
        // Editing an own level in the level editor.
        SandboxEdit = 1,
        // A downloaded level, shared or featured.
        SharedLevel = 2,
        // Watching a downloaded solution; the toolbox and the toolbar button stay hidden.
        SolutionReplay = 3,
        // Trying an own level from the editor; three stars save its solution and allow sharing.
        SandboxTest = 4,
        // Preparing an own level for sharing by moving the pieces the player must place into the toolbox.
        SandboxPuzzle = 5
    };
};

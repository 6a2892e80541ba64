#pragma once

#include "screens/StandInScene.h"

namespace UI
{

// The chapter picker, while its own screen is to come. It keeps whether it was told that the player comes
// back from a level.
class ChapterSelectionScene : public StandInScene
{
public:
    ChapterSelectionScene();

    lang::String GetName() const override { return "ChapterSelectionScene"; }
    void SetReturningFromGame(bool returning) { m_returningFromGame = returning; }
    bool IsReturningFromGame() const { return m_returningFromGame; }

private:
    bool m_returningFromGame;
};

} // namespace UI

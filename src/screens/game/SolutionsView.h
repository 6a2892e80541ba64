#pragma once

#include "ui/View.h"

class GameScreenController;

namespace UI
{

// The browser of friends' solutions over a completed level. For now it only knows the controller; the
// list, its downloads and the replays follow.
class SolutionsView : public View
{
public:
    SolutionsView();

    lang::String GetName() const override;

    void SetGame(GameScreenController* controller) { m_controller = controller; }
    GameScreenController* GetGame() const { return m_controller; }

private:
    GameScreenController* m_controller;
};

} // namespace UI

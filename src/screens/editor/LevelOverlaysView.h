#pragma once

#include "ui/widgets/View.h"

class GameScreenController;

namespace UI
{

// Draws what the level's frame kept to lie over the widgets before it (the toolbox, the handled item's
// marks, the tutorial hand), at its own place in its parent's drawing order. It takes no touches.
class LevelOverlaysView : public View
{
public:
    LevelOverlaysView();

    void SetGame(GameScreenController* controller) { m_controller = controller; }
    void Draw(gr::Context* context, UIRect screenRect) override;
    lang::String GetName() const override { return "LevelOverlaysView"; }

private:
    GameScreenController* m_controller;
};

} // namespace UI

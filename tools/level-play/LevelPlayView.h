#pragma once

#include "ui/widgets/View.h"

class GameScreenController;

namespace levelplay
{

// The level as the in-game view shows it: it copies its touches into the controller's touch store and
// runs the controller's frame from its drawing, with the time of the update before it.
class LevelPlayView : public UI::View
{
public:
    explicit LevelPlayView(GameScreenController& controller);

    void TouchesStarted(const UI::Event& event) override;
    void TouchesMovedInside(const UI::Event& event) override;
    void TouchesMovedOutside(const UI::Event& event) override;
    void TouchesFinishedInside(const UI::Event& event) override;
    void TouchesFinishedOutside(const UI::Event& event) override;
    void TouchesCancel(const UI::Event& event) override;

    void Update(float dt) override;
    void Draw(gr::Context* context, UIRect screenRect) override;

private:
    GameScreenController& m_controller;
    float m_frameTime;
};

} // namespace levelplay

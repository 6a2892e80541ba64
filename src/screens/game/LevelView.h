#pragma once

#include "screens/game/LetterBoxView.h"
#include "ui/scenes/AnimatorDelegate.h"
#include "ui/widgets/View.h"
#include "world/base/math/Vec2.h"

class GameScreenController;

namespace UI
{

// The base of the views over a running level, the in-game view and the editor's: it runs the level-play
// controller's frame, which draws the world, under its widgets, hands the controller the touches no
// widget takes, and on a letter-boxed screen holds the borders beside the frame.
class LevelView : public View, public AnimatorDelegate
{
public:
    void TouchesStarted(const Event& event) override;
    void TouchesFinishedInside(const Event& event) override;
    void TouchesFinishedOutside(const Event& event) override;
    void TouchesMovedInside(const Event& event) override;
    void TouchesMovedOutside(const Event& event) override;
    void TouchesCancel(const Event& event) override;
    // Keeps the frame's time for the controller's frame in the next draw.
    void Update(float dt) override;
    void Draw(gr::Context* context, UIRect screenRect) override;

    void SetGame(GameScreenController* controller) { m_controller = controller; }

    // The screen point (y downwards) where the world renderer draws a point of the field, in metres, with
    // the camera at rest: the letter-box frame, the floor band and the renderer's scale of the screen.
    static UIPoint ScreenPointOf(const zq::Vec2& metres);

protected:
    LevelView();

    GameScreenController* GetController() const { return m_controller; }
    // As the controller's play button: starts or stops the simulation.
    void StartOrStopSimulation();
    // The entrance and exit fade of the whole view, with this view told of the end.
    int Fade(float alpha);

    // ---- The letter-box borders, made only on a letter-boxed screen
    // "BorderLeft" and "BorderRight" from those entries below the view's entry of the settings file.
    void InitLetterBox(const char* settingsFile, const char* viewEntry);
    // Adds the borders where the drawing order puts them.
    void AddLetterBox();
    // Against the frame, once the anchors are placed.
    void PlaceLetterBox();

private:
    GameScreenController* m_controller;
    float m_frameTime;
    bool m_letterBoxed;
    LetterBoxView m_borderLeft;
    LetterBoxView m_borderRight;
};

} // namespace UI

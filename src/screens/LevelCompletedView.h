#pragma once

#include "ui/View.h"

class GameScreenController;

namespace UI
{

// The level results over a completed level. For now it keeps what the in-game scene tells it and is
// shown and hidden; its stars, buttons and sharing follow.
class LevelCompletedView : public View
{
public:
    LevelCompletedView();

    lang::String GetName() const override;

    void SetGame(GameScreenController* controller) { m_controller = controller; }
    void SetLevelImproved(bool improved) { m_levelImproved = improved; }
    void SetDisableShare(bool disable) { m_shareDisabled = disable; }
    void ReturnFromSolutions(bool showNews);

    GameScreenController* GetGame() const { return m_controller; }
    bool IsLevelImproved() const { return m_levelImproved; }
    bool IsShareDisabled() const { return m_shareDisabled; }
    // How often the solutions browser returned to it.
    int GetReturnsFromSolutions() const { return m_returnsFromSolutions; }

private:
    GameScreenController* m_controller;
    bool m_levelImproved;
    bool m_shareDisabled;
    int m_returnsFromSolutions;
};

} // namespace UI

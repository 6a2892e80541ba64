#pragma once

#include "world/ActionProcessor.h"
#include "world/GameState.h"
#include "world/SoundPlayer.h"
#include "world/base/ActionQueue.h"

namespace zq
{

// The controller's part of the action processing that a run without a screen needs: the world's own
// actions, and the goal. The run has nothing to play its sounds on.
class LevelRunProcessor : public ActionProcessor, public SoundPlayer
{
public:
    explicit LevelRunProcessor(GameState& gameState) : state(gameState) {}

    void processActions(ActionQueue& queue) override;
    void PlaySound(int, float, const Vec2&) override {}

private:
    GameState& state;
};

} // namespace zq

#pragma once

#include "play/resources/AudioSystem.h"
#include "play/resources/GameResources.h"
#include "world/ActionProcessor.h"
#include "world/GameState.h"
#include "world/base/ActionQueue.h"

namespace zq
{

// The controller's part of the action processing that a run without a screen needs: the world's own
// actions, and the goal.
class LevelRunProcessor : public ActionProcessor
{
public:
    explicit LevelRunProcessor(GameState& gameState) : state(gameState) {}

    void processActions(ActionQueue& queue) override;

private:
    GameState& state;
    GameResources resources;
    AudioSystem audio;
};

} // namespace zq

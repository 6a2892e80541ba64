#pragma once

#include "world/base/ActionQueue.h"

// Carries out what the world queued: the simulation step hands its queue over after every physics
// step, and the processor empties it.
class ActionProcessor
{
public:
    virtual ~ActionProcessor() = default;
    virtual void processActions(zq::ActionQueue& queue) = 0;
};

#pragma once

#include "framework/App.h"

// The game's application until the game itself starts up: every frame is the screen cleared to the
// game's background colour through the rendering context, and input keeps the base's state.
class ClearScreenApp : public framework::App
{
public:
    static const unsigned int BACKGROUND_COLOR = 0xFF204080;

    explicit ClearScreenApp(framework::OSInterface* os);

    void update(float dt, gr::Context* context, int flags) override;
};

#pragma once

#include "framework/App.h"

namespace gr
{
class Context;
}

namespace framework
{

class OSInterface;

// The game's hooks, called by the entry layer at initialisation and defined by the game.

// Adjusts the start-up configuration and the operating-system interface before the rendering context
// exists.
void configure(App::Configuration& configuration, OSInterface& os);

// Creates the application over the new rendering context; null when it cannot be made.
App* init(OSInterface* os, gr::Context* context);

} // namespace framework

// The game's hooks into the engine's start-up.
#include "framework/init.h"

#include "GameApp/GameApp.h"

namespace framework
{

void configure(App::Configuration&, OSInterface&) {}

App* init(OSInterface* os, gr::Context* context)
{
    return new GameApp(context, os);
}

} // namespace framework

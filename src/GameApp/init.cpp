// The game's hooks into the engine's start-up.
#include "framework/init.h"

#include "GameApp/ClearScreenApp.h"

namespace framework
{

void configure(App::Configuration&, OSInterface&) {}

App* init(OSInterface* os, gr::Context*)
{
    return new ClearScreenApp(os);
}

} // namespace framework

#include "GameApp/ClearScreenApp.h"

#include "gr/Context.h"

ClearScreenApp::ClearScreenApp(framework::OSInterface* os) : framework::App(os) {}

void ClearScreenApp::update(float, gr::Context* context, int)
{
    const gr::Context::RenderScene scene(context);
    context->clear(BACKGROUND_COLOR, true, true, false);
    context->present();
}

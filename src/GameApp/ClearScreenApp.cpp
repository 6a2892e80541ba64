#include "GameApp/ClearScreenApp.h"

#include "gr/Context.h"

ClearScreenApp::ClearScreenApp(framework::OSInterface* os)
    : framework::App(os), m_gameState(nullptr), m_resources(nullptr), m_audio(nullptr), m_device(nullptr),
      m_ads(nullptr)
{
}

void ClearScreenApp::update(float, gr::Context* context, int)
{
    const gr::Context::RenderScene scene(context);
    context->clear(BACKGROUND_COLOR, true, true, false);
    context->present();
}

void ClearScreenApp::setGameObjects(zq::GameState* state, zq::GameResources* resources,
                                    zq::AudioSystem* audio, zq::GraphicsDevice* device, VemoAds* ads)
{
    m_gameState = state;
    m_resources = resources;
    m_audio = audio;
    m_device = device;
    m_ads = ads;
}

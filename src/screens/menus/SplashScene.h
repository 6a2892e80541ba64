#pragma once

#include "screens/menus/SplashView.h"
#include "ui/scenes/Scene.h"

namespace UI
{

// The splash screen that start-up roots the stack at: the application waits for its first page before
// it sets the game up and for its second before the main menu comes.
class SplashScene : public Scene
{
public:
    // Nothing while initialised; otherwise the base's and the view over the root, visible.
    void Init(gr::Context* context, zq::AudioSystem* audio) override;
    // The base's, then the view's Show. Inactivation is the base's: the view stays as it is while the
    // next screen comes.
    void Activate() override;
    lang::String GetName() const override { return "SplashScene"; }

    bool IsPageCompleted(int page) const { return m_view.IsPageCompleted(page); }

private:
    SplashView m_view;
};

} // namespace UI

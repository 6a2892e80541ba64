/*
 * Owns the main menu view and ties its resources, music and appearance to the scene's activation;
 * references from GetMainMenuView end with the scene.
 */
#pragma once

#include "screens/menus/MainMenuView.h"
#include "ui/scenes/Scene.h"

namespace UI
{

// The main menu, registered as "MainMenuScene".
class MainMenuScene : public Scene
{
public:
    void Init(gr::Context* context, zq::AudioSystem* audio) override;
    void AboutToActivate() override;
    void Activate() override;
    lang::String GetName() const override;

    MainMenuView& GetMainMenuView() { return m_view; }

private:
    MainMenuView m_view;
};

} // namespace UI

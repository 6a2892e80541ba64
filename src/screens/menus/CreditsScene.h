/*
 * Holds the credits view by value, so the view lives and dies with the scene and references from
 * GetCreditsView end with it.
 */
#pragma once

#include "screens/menus/CreditsView.h"
#include "ui/scenes/Scene.h"

namespace UI
{

// The credits, registered as "CreditsScene".
class CreditsScene : public Scene
{
public:
    void Init(gr::Context* context, zq::AudioSystem* audio) override;
    void Activate() override;
    lang::String GetName() const override;

    CreditsView& GetCreditsView() { return m_view; }

private:
    CreditsView m_view;
};

} // namespace UI

#pragma once

#include "ui/LabelView.h"
#include "ui/Scene.h"

namespace UI
{

// A screen whose own views are still to come: the whole context in a colour of its own with the
// scene's registry name written in the middle, so that the flow between screens can be seen and
// followed before the screen itself exists.
class StandInScene : public Scene
{
public:
    // ARGB.
    explicit StandInScene(unsigned int colour);

    // Nothing while initialised; otherwise the base's, then the colour and the name.
    void Init(gr::Context* context, zq::AudioSystem* audio) override;

    unsigned int GetColour() const { return m_colour; }

private:
    unsigned int m_colour;
    LabelView m_name;
};

} // namespace UI

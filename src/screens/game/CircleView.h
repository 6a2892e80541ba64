#pragma once

#include "ui/widgets/View.h"

namespace UI
{

// A filled disc in the view's own coordinates, as wide as twice its radius; the in-game view grows one
// where a level was completed.
class CircleView : public View
{
public:
    CircleView();

    void Draw(gr::Context* context, UIRect screenRect) override;

    void SetRadius(float radius) { m_radius = radius; }
    float GetRadius() const { return m_radius; }
    // Packed ARGB.
    void SetColor(unsigned int color) { m_color = color; }
    unsigned int GetColor() const { return m_color; }

private:
    float m_radius;
    unsigned int m_color;
};

} // namespace UI

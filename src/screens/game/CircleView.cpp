/*
 * Fills a disc centred at (radius, radius), so that it touches the view's top and left edges; the
 * radius is cut to whole pixels and a view without alpha draws no disc.
 */
#include "screens/game/CircleView.h"

#include "gr/Context.h"

namespace UI
{

CircleView::CircleView() : m_radius(1.0f), m_color(0xFFFFFFFFu) {}

void CircleView::Draw(gr::Context* context, UIRect screenRect)
{
    View::Draw(context, screenRect);
    if (!(GetAlpha() > 0.0f))
    {
        return;
    }
    const unsigned int alpha = static_cast<unsigned int>(GetAlpha() * 255.0f);
    const int radius = static_cast<int>(m_radius);
    context->fillCircle2D(m_color | alpha << 24, radius, radius, radius);
}

} // namespace UI

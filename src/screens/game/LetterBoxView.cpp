/*
 * Draws the border picture at the view's own alpha and sets a pair of such borders at the screen's
 * sides.
 */
#include "screens/game/LetterBoxView.h"

#include "gr/Context.h"
#include "gr/RenderState2D.h"
#include "shell/GameParams.h"

namespace UI
{

void LetterBoxView::Draw(gr::Context* context, UIRect screenRect)
{
    context->getRenderState2D().alphaFactor = GetAlpha();
    ImageView::Draw(context, screenRect);
}

void LetterBoxView::PlaceBesideFrame(LetterBoxView& left, LetterBoxView& right)
{
    const float frameWidth = zq::GameParams::PixelScale * zq::GameParams::LetterBoxFrameWidth;
    // Subtracting the width puts the bar's right edge at the frame width; a picture wider than the
    // frame gets a negative x.
    left.SetPosition({frameWidth - left.GetSize().width, left.GetPosition().y});
    right.SetPosition(
        {static_cast<float>(zq::GameParams::NativeScreenWidth) - frameWidth - 1.0f, right.GetPosition().y});
}

} // namespace UI

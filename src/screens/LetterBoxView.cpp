/*
 * Puts the view's own alpha into the 2D render state before the image draws.
 */
#include "screens/LetterBoxView.h"

#include "gr/Context.h"
#include "gr/RenderState2D.h"

namespace UI
{

void LetterBoxView::Draw(gr::Context* context, UIRect screenRect)
{
    context->getRenderState2D().alphaFactor = GetAlpha();
    ImageView::Draw(context, screenRect);
}

} // namespace UI

/*
 * Empty default bodies, so a delegate overrides just the calls it needs.
 */
#include "ui/widgets/ScrollViewDelegate.h"

namespace UI
{

void ScrollViewDelegate::ScrollViewStartedDecelerating(int) {}

void ScrollViewDelegate::ScrollViewFinishedDecelerating(int) {}

void ScrollViewDelegate::ScrollViewMoved(int) {}

} // namespace UI

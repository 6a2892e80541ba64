/*
 * Empty default callbacks, so that a delegate overrides just those it needs.
 */
#include "ui/scenes/AnimatorDelegate.h"

namespace UI
{

void AnimatorDelegate::AnimationStarted(int) {}
void AnimatorDelegate::AnimationFinished(int) {}
void AnimatorDelegate::AnimationCanceled(int) {}

} // namespace UI

/*
 * Gives both answers empty defaults, so a delegate overrides only what it needs.
 */
#include "ui/dialogs/MessageDialogDelegate.h"

namespace UI
{

void MessageDialogDelegate::MessageConfirmed(int) {}

void MessageDialogDelegate::MessageCanceled(int) {}

} // namespace UI

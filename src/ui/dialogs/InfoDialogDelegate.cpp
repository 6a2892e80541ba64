/*
 * Gives the confirmation callback an empty default, so overriding it is optional.
 */
#include "ui/dialogs/InfoDialogDelegate.h"

namespace UI
{

void InfoDialogDelegate::MessageConfirmed(int) {}

} // namespace UI

/*
 * Gives both notifications empty bodies, so a delegate overrides only those it needs.
 */
#include "ui/widgets/ButtonDelegate.h"

namespace UI
{

void ButtonDelegate::ButtonPressed(int) {}

void ButtonDelegate::ButtonAboutToBePressed(int) {}

} // namespace UI

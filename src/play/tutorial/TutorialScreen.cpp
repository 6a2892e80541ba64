/*
 * Keeps a global pointer to the screen constructed last, for Find to return.
 */
#include "play/tutorial/TutorialScreen.h"

namespace zq
{

namespace
{

const TutorialScreen* g_installed = nullptr;

} // namespace

const TutorialScreen* TutorialScreen::Find()
{
    return g_installed;
}

TutorialScreen::TutorialScreen()
{
    g_installed = this;
}

TutorialScreen::~TutorialScreen()
{
    // An older screen destroyed late must not uninstall its successor.
    if (g_installed == this)
    {
        g_installed = nullptr;
    }
}

} // namespace zq

/*
 * Hands out the installed application's services, asserting first that there are any.
 */
#include "play/GameServices.h"

#include <cassert>

GameServices& GameServices::Get()
{
    GameServices* const installed = Find();
    assert(installed != nullptr);
    return *installed;
}

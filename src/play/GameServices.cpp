#include "play/GameServices.h"

#include <cassert>

namespace
{

GameServices* g_installed = nullptr;

} // namespace

GameServices& GameServices::Get()
{
    assert(g_installed != nullptr);
    return *g_installed;
}

GameServices* GameServices::Find()
{
    return g_installed;
}

GameServices::GameServices()
{
    g_installed = this;
}

GameServices::~GameServices()
{
    if (g_installed == this)
    {
        g_installed = nullptr;
    }
}

#include "hgr/Globals.h"

#include "lang/GlobalStorage.h"

namespace hgr
{

void Globals::init()
{
    cleanup();
    lang::GlobalStorage::sm_instance.hgrGlobals = new Globals();
}

void Globals::cleanup()
{
    // Cleared first, so that nothing the manager's release runs finds a half-destroyed record.
    Globals* const globals = lang::GlobalStorage::sm_instance.hgrGlobals;
    lang::GlobalStorage::sm_instance.hgrGlobals = nullptr;
    delete globals;
}

} // namespace hgr

#include "hgr/DefaultResourceManager.h"

#include "hgr/Globals.h"
#include "lang/GlobalStorage.h"

namespace hgr
{

DefaultResourceManager::DefaultResourceManager(gr::Context* context) : m_context(context) {}

DefaultResourceManager::~DefaultResourceManager() = default;

void DefaultResourceManager::set(ResourceManager* manager)
{
    if (!lang::GlobalStorage::sm_instance.hgrGlobals)
    {
        Globals::init();
    }
    lang::GlobalStorage::sm_instance.hgrGlobals->resourceManager = manager;
}

} // namespace hgr

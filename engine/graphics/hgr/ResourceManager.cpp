/*
 * Gives the abstract resource interface its one out-of-line member, a defaulted destructor.
 */
#include "hgr/ResourceManager.h"

namespace hgr
{

ResourceManager::~ResourceManager() = default;

} // namespace hgr

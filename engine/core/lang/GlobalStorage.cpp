/*
 * Defines the one process-wide record; static storage makes its slots start null.
 */
#include "lang/GlobalStorage.h"

namespace lang
{

GlobalStorage GlobalStorage::sm_instance;

void GlobalStorage::release() {}

} // namespace lang

/*
 * Starts a collection out with zero records, all offsets at zero.
 */
#include "world/items/GameItemCollection.h"

namespace zq
{

GameItemCollection::GameItemCollection() : total(0), start(), count() {}

} // namespace zq

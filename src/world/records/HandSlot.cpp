/*
 * Starts a slot as an overlay without a picture.
 */
#include "world/records/HandSlot.h"

namespace zq
{

HandSlot::HandSlot()
    : active(false), imageIndex(-1), position{0.0f, 0.0f}, pivot{0.0f, 0.0f}, angle(0.0f),
      alpha(1.0f), scale{1.0f, 1.0f}, kind(KindOverlay)
{
}

} // namespace zq

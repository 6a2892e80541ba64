#include <box2d/b2_common.h>

// Items are small and rest on each other; the whole tuning of the game assumes the halved slop.
static_assert(b2_linearSlop == 0.0025f, "Box2D must be built with a linear slop of 0.0025 (tools/setup.sh)");
static_assert(b2_polygonRadius == 0.005f, "the polygon radius follows from the linear slop");

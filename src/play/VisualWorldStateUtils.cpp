#include "play/VisualWorldStateUtils.h"

namespace zq
{

void VisualWorldStateUtils::UpdateStars(float, VisualWorldState&, const GoalStar*, int)
{
    // Drawing the stars is the world renderer's; a world run without a screen animates nothing.
}

} // namespace zq

/*
 * Builds the hand's record; the unnamed third parameter is ignored.
 */
#include "world/records/Hand.h"

namespace zq
{

Hand::Hand() : position{0.0f, 0.0f}, alpha(0.0f), angle(0.0f), image(ImagePoint) {}

Hand::Hand(const Vec2& position, float alpha, float, int32_t image)
    : position(position), alpha(alpha), angle(0.0f), image(image)
{
}

} // namespace zq

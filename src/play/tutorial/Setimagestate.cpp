/*
 * Switches the hand's picture and ends its step within a single update.
 */
#include "play/tutorial/Setimagestate.h"

#include "world/records/TutorialState.h"

namespace zq
{

Setimagestate::Setimagestate(int32_t image) : m_image(image) {}

void Setimagestate::update(float, TutorialState& tutorial)
{
    tutorial.hand.image = m_image;
    endStep(tutorial);
}

} // namespace zq

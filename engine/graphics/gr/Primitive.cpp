/*
 * Supplies empty bodies for the three setters a back end may leave out.
 */
#include "gr/Primitive.h"

namespace gr
{

Primitive::Primitive() : ContextObject(CLASSID_PRIMITIVE) {}

Primitive::~Primitive() = default;

void Primitive::setPerspectiveCorrection(int) {}

void Primitive::setOpacity(int) {}

void Primitive::setWireframeColor(int) {}

} // namespace gr

/*
 * Passes the palette class id to the context object base.
 */
#include "gr/Palette.h"

namespace gr
{

Palette::Palette() : ContextObject(CLASSID_PALETTE) {}

Palette::~Palette() = default;

} // namespace gr

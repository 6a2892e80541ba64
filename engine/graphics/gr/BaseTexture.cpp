/*
 * Hands the class id of a texture kind to ContextObject.
 */
#include "gr/BaseTexture.h"

namespace gr
{

BaseTexture::BaseTexture(ClassId classId) : ContextObject(classId) {}

BaseTexture::~BaseTexture() = default;

} // namespace gr

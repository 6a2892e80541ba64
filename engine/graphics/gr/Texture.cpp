/*
 * Hands the texture class id to the base and defaults the destructor.
 */
#include "gr/Texture.h"

namespace gr
{

Texture::Texture() : BaseTexture(CLASSID_TEXTURE) {}

Texture::~Texture() = default;

} // namespace gr

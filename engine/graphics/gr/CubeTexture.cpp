/*
 * Adds only the cube-texture class id to what BaseTexture does.
 */
#include "gr/CubeTexture.h"

namespace gr
{

CubeTexture::CubeTexture() : BaseTexture(CLASSID_CUBETEXTURE) {}

CubeTexture::~CubeTexture() = default;

} // namespace gr

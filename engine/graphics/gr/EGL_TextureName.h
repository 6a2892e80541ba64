#pragma once

#include <GLES/gl.h>

namespace gr
{

class BaseTexture;

// The GL texture object that holds a texture of the rendering context, as shaders bind it.
GLuint glTextureName(const BaseTexture* texture);

} // namespace gr

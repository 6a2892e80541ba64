#include "gr/EGL_TextureName.h"

namespace gr
{

// The context creates no GL textures yet, so a map set on a shader binds GL's default texture.
GLuint glTextureName(const BaseTexture*)
{
    return 0;
}

} // namespace gr

#include "play/render/Texture.h"

namespace zq
{

Texture::Texture() : name(0), byteSize(0), width(0), height(0), format(0), type(0) {}

void Texture::Unload()
{
    *this = Texture();
}

} // namespace zq

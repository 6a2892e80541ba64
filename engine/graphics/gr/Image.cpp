/*
 * Gives images their class id and a null default texture.
 */
#include "gr/Image.h"

namespace gr
{

Image::Image() : ContextObject(CLASSID_IMAGE) {}

Image::~Image() = default;

Texture* Image::getTexture() const
{
    return nullptr;
}

} // namespace gr

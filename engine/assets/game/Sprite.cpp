/*
 * Fixes a sprite's texture coordinates once, at construction, and sends both draw calls back to
 * the owning sheet, which holds the image and does the placing. The coordinates are not recomputed
 * later, so the sheet needs its image before it makes sprites.
 */
#include "game/Sprite.h"

#include "game/SpriteSheet.h"
#include "gr/Image.h"
#include "gr/Texture.h"

namespace game
{

Sprite::Sprite(SpriteSheet* sheet, int x, int y, int width, int height, int pivotX, int pivotY)
    : m_sheet(sheet), m_x(static_cast<short>(x)), m_y(static_cast<short>(y)),
      m_width(static_cast<short>(width)), m_height(static_cast<short>(height)),
      m_pivotX(static_cast<short>(pivotX)), m_pivotY(static_cast<short>(pivotY))
{
    const gr::Image* const image = sheet ? sheet->getImage() : nullptr;
    const gr::Texture* const texture = image ? image->getTexture() : nullptr;
    // A missing sheet, image or texture, or an empty texture, skips the division and leaves the
    // coordinates as they were initialised.
    if (texture && texture->width() > 0 && texture->height() > 0)
    {
        const float textureWidth = static_cast<float>(texture->width());
        const float textureHeight = static_cast<float>(texture->height());
        // Pixels become fractions of the texture's size: x 64 and width 32 in a 256 wide texture
        // give left 0.25 and right 0.375.
        const float left = static_cast<float>(m_x) / textureWidth;
        const float top = static_cast<float>(m_y) / textureHeight;
        const float right = static_cast<float>(m_x + m_width) / textureWidth;
        const float bottom = static_cast<float>(m_y + m_height) / textureHeight;
        m_texCoords[0] = math::float2(left, top);
        m_texCoords[1] = math::float2(right, top);
        m_texCoords[2] = math::float2(left, bottom);
        m_texCoords[3] = math::float2(right, bottom);
    }
}

Sprite::~Sprite() = default;

void Sprite::draw(gr::Context* context, float x, float y, Anchor anchor) const
{
    // The sheet is used unchecked here, so drawing needs a live one.
    m_sheet->drawSprite(context, this, x, y, static_cast<float>(m_width), static_cast<float>(m_height),
                        anchor);
}

void Sprite::draw(gr::Context* context, float x, float y, float w, float h, Anchor anchor) const
{
    m_sheet->drawSprite(context, this, x, y, w, h, anchor);
}

} // namespace game

/*
 * Builds a sheet from a resource file or an existing image, keeps its sprites by name and draws
 * them. The path constructor decodes each matching chunk and hands it to read, which fills in the
 * image and sprites. Both draws by name look the sprite up and end in the overload that takes a
 * Sprite, where placement and the kind of image draw are decided.
 */
#include "game/SpriteSheet.h"

#include "game/ResourceFile.h"
#include "game/SpriteSheetChunk.h"
#include "gr/Context.h"

namespace game
{

SpriteSheet::SpriteSheet(gr::Context* context, const lang::String& path)
{
    ResourceFile file(path);
    SpriteSheetChunk chunk;
    file.forEachBody(ResourceFile::TAG_SPRT, SpriteSheetChunk::VERSION,
                     [&]
                     {
                         chunk.read(file.in());
                         read(context, file.siblingPath(chunk.image), chunk);
                     });
}

SpriteSheet::SpriteSheet(gr::Image* image) : m_image(image) {}

SpriteSheet::~SpriteSheet() = default;

void SpriteSheet::read(gr::Context* context, const lang::String& imagePath, const SpriteSheetChunk& chunk)
{
    // The image must be set before the loop: each Sprite constructor takes its texture coordinates
    // from the sheet's current image.
    m_image = context->createImage(imagePath);
    for (const SpriteSheetChunk::Sprite& sprite : chunk.sprites)
    {
        createSprite(sprite.name, sprite.x, sprite.y, sprite.width, sprite.height, sprite.pivotX,
                     sprite.pivotY);
    }
}

Sprite* SpriteSheet::createSprite(const lang::String& name, int x, int y, int width, int height, int pivotX,
                                  int pivotY)
{
    // The local reference holds the sprite until the table has its own; the returned raw pointer
    // then relies on that entry and can dangle once the name is replaced or removed.
    const lang::Ptr<Sprite> sprite = new Sprite(this, x, y, width, height, pivotX, pivotY);
    m_sprites.put(name, sprite);
    return sprite.ptr();
}

Sprite* SpriteSheet::getSprite(const lang::String& name) const
{
    return m_sprites.get(name).ptr();
}

void SpriteSheet::removeSprite(const lang::String& name)
{
    m_sprites.remove(name);
}

int SpriteSheet::getWidth() const
{
    return m_image ? m_image->width() : 0;
}

int SpriteSheet::getHeight() const
{
    return m_image ? m_image->height() : 0;
}

void SpriteSheet::drawSprite(gr::Context* context, const Sprite* sprite, float x, float y, float w, float h,
                             Anchor anchor) const
{
    if (!m_image)
    {
        return;
    }
    // The sprite's own size and pivot place it, whatever size it is drawn at.
    x -= static_cast<float>(anchor.horizontalOffset(sprite->getWidth(), sprite->getPivotX()));
    // With an offset of 16, y 100 becomes 84, and stays 84 even if a 32 high sprite is stretched
    // to 64.
    y -= static_cast<float>(anchor.verticalOffset(sprite->getHeight(), sprite->getPivotY()));
    // A texture is addressed by the precomputed coordinates; without one, the source rectangle
    // goes along in pixels, separate from the target size w x h.
    if (m_image->getTexture())
    {
        m_image->draw(context, x, y, w, h, sprite->getTexCoords());
    }
    else
    {
        m_image->draw(context, x, y, sprite->getPositionInSheetX(), sprite->getPositionInSheetY(),
                      sprite->getWidth(), sprite->getHeight(), w, h);
    }
}

bool SpriteSheet::drawSprite(gr::Context* context, const lang::String& name, float x, float y, float w,
                             float h, Anchor anchor) const
{
    const Sprite* const sprite = getSprite(name);
    if (!sprite)
    {
        return false;
    }
    drawSprite(context, sprite, x, y, w, h, anchor);
    // True means the name was found: a sheet without an image also returns it, having drawn
    // nothing.
    return true;
}

bool SpriteSheet::drawSprite(gr::Context* context, const lang::String& name, float x, float y,
                             Anchor anchor) const
{
    const Sprite* const sprite = getSprite(name);
    if (!sprite)
    {
        return false;
    }
    drawSprite(context, sprite, x, y, static_cast<float>(sprite->getWidth()),
               static_cast<float>(sprite->getHeight()), anchor);
    return true;
}

} // namespace game

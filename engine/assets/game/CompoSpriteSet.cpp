/*
 * Loads named composite sprites from a resource file and keeps them in a table by name. Each chunk
 * is first read into plain records; then every part name is resolved through the provider, so the
 * sprites must be loaded before this set. A part that can't be resolved ends the whole load with
 * an exception, and no set comes into being.
 */
#include "game/CompoSpriteSet.h"

#include "game/CompoSpriteChunk.h"
#include "game/ResourceFile.h"
#include "game/SpriteProvider.h"
#include "lang/Exception.h"

namespace game
{

CompoSpriteSet::CompoSpriteSet() = default;

CompoSpriteSet::CompoSpriteSet(const lang::String& path, SpriteProvider* provider)
{
    ResourceFile file(path);
    if (!file.readHeader(ResourceFile::LENGTH_UNSIGNED))
    {
        lang::throwError(file.malformed());
    }
    CompoSpriteChunk chunk;
    file.forEachChunk(
        ResourceFile::TAG_COMP,
        [&](int version)
        {
            if (!CompoSpriteChunk::readsVersion(version))
            {
                return false;
            }
            chunk.read(file.in(), version);
            for (const CompoSpriteChunk::Record& record : chunk.records)
            {
                const lang::Ptr<CompoSprite> sprite = new CompoSprite();
                for (const CompoSpriteChunk::Part& part : record.parts)
                {
                    // Without a provider no part resolves, so only composites with no parts can
                    // load.
                    Sprite* const partSprite = provider ? provider->getSprite(part.sprite) : nullptr;
                    if (!partSprite)
                    {
                        lang::throwError(lang::Exception(
                            lang::Format("Sprite \"{0}\" not loaded while loading {1}", part.sprite, path)));
                    }
                    // The current count as index appends, which keeps the file's part order as the
                    // drawing order.
                    sprite->addSprite(sprite->getSpriteCount(), part.sprite, part.x, part.y, partSprite);
                }
                add(record.name, sprite.ptr());
            }
            return true;
        });
}

CompoSpriteSet::~CompoSpriteSet() = default;

void CompoSpriteSet::add(const lang::String& name, CompoSprite* sprite)
{
    m_sprites.put(name, sprite);
}

CompoSprite* CompoSpriteSet::getCompoSprite(const lang::String& name) const
{
    // Hands out a bare pointer; a caller that keeps it beyond the table's entry needs its own
    // lang::Ptr.
    return m_sprites.get(name).ptr();
}

void CompoSpriteSet::removeSprite(const lang::String& name)
{
    m_sprites.remove(name);
}

} // namespace game

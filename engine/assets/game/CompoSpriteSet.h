#pragma once

#include "game/CompoSprite.h"
#include "lang/Hash.h"
#include "lang/Hashtable.h"
#include "lang/Ptr.h"
#include "lang/String.h"

namespace game
{

class SpriteProvider;

// Named composite sprites, read from the "COMP" chunks of a resource file. The set owns them; their
// parts come from sheets loaded before it.
class CompoSpriteSet : public lang::Object
{
public:
    using CompoSpriteTable = lang::Hashtable<lang::String, lang::Ptr<CompoSprite>, lang::Hash<lang::String>>;

    CompoSpriteSet();
    // Reads the resource file at path, finding every part sprite through the provider. Throws the
    // container's errors (a file without the magic is "Malformed LU4M file: {0}": composite files have
    // no legacy layout) and lang::Exception "Sprite "{0}" not loaded while loading {1}" for a part the
    // provider does not know; nothing read so far survives a failure.
    CompoSpriteSet(const lang::String& path, SpriteProvider* provider);
    ~CompoSpriteSet() override;

    // Files the composite sprite under the name, releasing one filed there before.
    void add(const lang::String& name, CompoSprite* sprite);
    // Null when the set has none of that name.
    CompoSprite* getCompoSprite(const lang::String& name) const;
    const CompoSpriteTable& getCompoSprites() const { return m_sprites; }
    void removeSprite(const lang::String& name);

private:
    CompoSpriteTable m_sprites;
};

} // namespace game

#pragma once

#include "game/Anchor.h"
#include "game/Sprite.h"
#include "gr/Image.h"
#include "lang/Hash.h"
#include "lang/Hashtable.h"
#include "lang/Ptr.h"
#include "lang/String.h"

namespace gr
{
class Context;
}

namespace game
{

class SpriteSheetChunk;

// One image and the named sprites cut from it, read from the "SPRT" chunks of a resource file or built
// over an existing image. The sheet owns its sprites; a sheet and its sprites go together.
class SpriteSheet : public lang::Object
{
public:
    using SpriteTable = lang::Hashtable<lang::String, lang::Ptr<Sprite>, lang::Hash<lang::String>>;

    // Reads the resource file at path and loads its image beside it through the context. Throws the
    // asset's, the image's and the stream's errors, and io::IOException "Malformed LU4M file: {0}";
    // nothing read so far survives a failure.
    SpriteSheet(gr::Context* context, const lang::String& path);
    // Over an image that already exists, without sprites.
    explicit SpriteSheet(gr::Image* image);
    ~SpriteSheet() override;

    // Files a new sprite under the name, releasing one filed there before, and returns it.
    Sprite* createSprite(const lang::String& name, int x, int y, int width, int height, int pivotX,
                         int pivotY);
    // Null when the sheet has none of that name.
    Sprite* getSprite(const lang::String& name) const;
    void removeSprite(const lang::String& name);

    // Null while no "SPRT" chunk was read.
    gr::Image* getImage() const { return m_image.ptr(); }
    // The image's size, 0 without one.
    int getWidth() const;
    int getHeight() const;
    const SpriteTable& getSprites() const { return m_sprites; }

    // Draws a sprite of this sheet stretched to w x h, placed by the anchor from its own size and pivot.
    // A sheet without image draws nothing.
    void drawSprite(gr::Context* context, const Sprite* sprite, float x, float y, float w, float h,
                    Anchor anchor) const;
    // False, drawing nothing, when the sheet has no sprite of the name.
    bool drawSprite(gr::Context* context, const lang::String& name, float x, float y, float w, float h,
                    Anchor anchor) const;
    // At the sprite's own size.
    bool drawSprite(gr::Context* context, const lang::String& name, float x, float y, Anchor anchor) const;

private:
    void read(gr::Context* context, const lang::String& imagePath, const SpriteSheetChunk& chunk);

    // Released after the sprites.
    lang::Ptr<gr::Image> m_image;
    SpriteTable m_sprites;
};

} // namespace game

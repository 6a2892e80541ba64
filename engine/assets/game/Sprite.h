#pragma once

#include "game/Anchor.h"
#include "lang/Object.h"
#include "math/float2.h"

namespace gr
{
class Context;
}

namespace game
{

class SpriteSheet;

// A rectangle of a sprite sheet's image with a pivot point. Owned by its sheet, which it points back
// to without a reference: it must not be used once the sheet is gone.
class Sprite : public lang::Object
{
public:
    // The values are kept in 16 bits each; the pivot is relative to the rectangle's top-left corner.
    // The texture coordinates come from the sheet's image as it is now.
    Sprite(SpriteSheet* sheet, int x, int y, int width, int height, int pivotX, int pivotY);
    ~Sprite() override;

    SpriteSheet* getSheet() const { return m_sheet; }
    int getPositionInSheetX() const { return m_x; }
    int getPositionInSheetY() const { return m_y; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    int getPivotX() const { return m_pivotX; }
    int getPivotY() const { return m_pivotY; }
    // Top-left, top-right, bottom-left, bottom-right in the image's texture; zero when the image had
    // none when the sprite was made.
    const math::float2* getTexCoords() const { return m_texCoords; }

    // At its own size.
    void draw(gr::Context* context, float x, float y, Anchor anchor) const;
    // Stretched to w x h; the anchor still places it by its own size and pivot.
    void draw(gr::Context* context, float x, float y, float w, float h, Anchor anchor) const;

private:
    SpriteSheet* m_sheet;
    short m_x;
    short m_y;
    short m_width;
    short m_height;
    short m_pivotX;
    short m_pivotY;
    math::float2 m_texCoords[4];
};

} // namespace game

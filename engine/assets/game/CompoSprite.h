#pragma once

#include "game/Anchor.h"
#include "game/SpriteSheet.h"
#include "lang/Array.h"
#include "lang/Object.h"
#include "lang/Ptr.h"
#include "lang/String.h"

namespace gr
{
class Context;
}

namespace game
{

// One picture made of sprites of loaded sheets, each placed with its pivot at an offset from a common
// origin. Each part holds its sprite's sheet, so a sheet released elsewhere lives on while it is drawn.
class CompoSprite : public lang::Object
{
public:
    struct Entry
    {
        lang::String name;
        Sprite* sprite = nullptr;
        // Keeps the sprite alive: a sheet owns its sprites.
        lang::Ptr<SpriteSheet> sheet;
        // The offset of the part sprite's pivot from the origin.
        float x = 0.0f;
        float y = 0.0f;
    };

    // No parts, a zero box.
    CompoSprite();
    ~CompoSprite() override;

    int getSpriteCount() const { return m_parts.size(); }
    // Null for an index outside 0 to the part count - 1.
    Entry* getSpriteEntry(int index);
    // The bounding box as last computed: its size, and the origin's place inside it.
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    int getPivotX() const { return m_pivotX; }
    int getPivotY() const { return m_pivotY; }

    // Inserts a part at the index (clamped to 0 .. the part count), the later parts moving up, and
    // computes the box again.
    void addSprite(int index, const lang::String& name, float x, float y, Sprite* sprite);
    // Removes the part at the index, the later parts moving down, and computes the box again; an index
    // outside the parts removes nothing.
    void removeSprite(int index);
    // The box over all parts from their offsets (truncated toward zero) and their sprites' sizes and
    // pivots; a composite without parts has a zero box.
    void calculateBounds();

    // Draws every part in order so that the anchor refers to the bounding box. With a rotation in the
    // context's 2D state, each part turns about its own pivot and the offsets about the origin.
    void draw(gr::Context* context, float x, float y, Anchor anchor) const;

private:
    lang::Array<Entry> m_parts;
    int m_width;
    int m_height;
    int m_pivotX;
    int m_pivotY;
};

} // namespace game

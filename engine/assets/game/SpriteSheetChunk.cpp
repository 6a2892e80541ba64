/*
 * Fills the chunk from a stream in one fixed field order, so the reads must stay in step with the
 * layout; an exception midway leaves the chunk partly filled.
 */
#include "game/SpriteSheetChunk.h"

#include "io/DataInput.h"

namespace game
{

void SpriteSheetChunk::read(io::DataInput& in)
{
    image = in.readUTF();
    sprites.clear();
    const int count = in.readShort();
    for (int i = 0; i < count; ++i)
    {
        Sprite sprite;
        sprite.name = in.readUTF();
        sprite.x = in.readShort();
        sprite.y = in.readShort();
        sprite.width = in.readShort();
        sprite.height = in.readShort();
        sprite.pivotX = in.readShort();
        sprite.pivotY = in.readShort();
        sprites.add(sprite);
    }
}

} // namespace game

#include "game/SpriteSheetChunk.h"

#include "game/ResourceFileWriter.h"
#include "io/DataInput.h"
#include "io/DataOutputStream.h"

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

void SpriteSheetChunk::write(io::DataOutputStream& out) const
{
    out.writeUTF(image);
    ResourceFileWriter::writeCount(out, sprites.size());
    for (const Sprite& sprite : sprites)
    {
        out.writeUTF(sprite.name);
        out.writeShort(sprite.x);
        out.writeShort(sprite.y);
        out.writeShort(sprite.width);
        out.writeShort(sprite.height);
        out.writeShort(sprite.pivotX);
        out.writeShort(sprite.pivotY);
    }
}

} // namespace game

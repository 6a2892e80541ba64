/*
 * Reads composite sprite records in strict file order; nothing is looked up here, so parts remain
 * sprite names.
 */
#include "game/CompoSpriteChunk.h"

#include "io/DataInput.h"

namespace game
{

void CompoSpriteChunk::read(io::DataInput& in, int version)
{
    // One object can read several chunks in turn, each replacing the records before it.
    records.clear();
    const int count = in.readShort();
    for (int i = 0; i < count; ++i)
    {
        Record record;
        record.name = in.readUTF();
        const int parts = in.readShort();
        for (int p = 0; p < parts; ++p)
        {
            Part part;
            part.sprite = in.readUTF();
            part.x = in.readShort();
            part.y = in.readShort();
            record.parts.add(part);
        }
        // The extras must be read even if unused, because the next record starts right after them.
        if (version == 2)
        {
            const int extras = in.readShort();
            for (int e = 0; e < extras; ++e)
            {
                Extra extra;
                extra.name = in.readUTF();
                extra.a = in.readShort();
                extra.b = in.readShort();
                record.extras.add(extra);
            }
        }
        records.add(record);
    }
}

} // namespace game

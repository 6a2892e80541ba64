#include "game/CompoSpriteChunk.h"

#include "game/ResourceFileWriter.h"
#include "io/DataInput.h"
#include "io/DataOutputStream.h"
#include "io/IOException.h"

namespace game
{

void CompoSpriteChunk::read(io::DataInput& in, int version)
{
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

void CompoSpriteChunk::write(io::DataOutputStream& out, int version) const
{
    ResourceFileWriter::writeCount(out, records.size());
    for (const Record& record : records)
    {
        out.writeUTF(record.name);
        ResourceFileWriter::writeCount(out, record.parts.size());
        for (const Part& part : record.parts)
        {
            out.writeUTF(part.sprite);
            out.writeShort(part.x);
            out.writeShort(part.y);
        }
        if (version != 2 && record.extras.size() > 0)
        {
            throw io::IOException(lang::Format(
                "Composite sprite \"{0}\" has extra entries, which only version 2 holds", record.name));
        }
        if (version == 2)
        {
            ResourceFileWriter::writeCount(out, record.extras.size());
            for (const Extra& extra : record.extras)
            {
                out.writeUTF(extra.name);
                out.writeShort(extra.a);
                out.writeShort(extra.b);
            }
        }
    }
}

} // namespace game

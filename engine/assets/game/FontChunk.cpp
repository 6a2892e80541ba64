#include "game/FontChunk.h"

#include "game/ResourceFileWriter.h"
#include "io/DataInput.h"
#include "io/DataOutputStream.h"

namespace game
{

void FontChunk::read(io::DataInput& in)
{
    image = in.readUTF();
    leading = in.readShort();
    tracking = in.readShort();
    glyphs.clear();
    const int count = in.readShort();
    for (int i = 0; i < count; ++i)
    {
        Glyph glyph;
        glyph.code = static_cast<unsigned short>(in.readShort());
        glyph.x = in.readShort();
        glyph.y = in.readShort();
        glyph.width = in.readShort();
        glyph.height = in.readShort();
        glyph.baseline = in.readShort();
        glyphs.add(glyph);
    }
}

void FontChunk::write(io::DataOutputStream& out) const
{
    out.writeUTF(image);
    out.writeShort(leading);
    out.writeShort(tracking);
    ResourceFileWriter::writeCount(out, glyphs.size());
    for (const Glyph& glyph : glyphs)
    {
        out.writeShort(glyph.code);
        out.writeShort(glyph.x);
        out.writeShort(glyph.y);
        out.writeShort(glyph.width);
        out.writeShort(glyph.height);
        out.writeShort(glyph.baseline);
    }
}

} // namespace game

/*
 * Decodes a font body in the fixed order of its fields, replacing what the object held before.
 */
#include "game/FontChunk.h"

#include "io/DataInput.h"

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
        // The cast turns a code read as negative back into its unit: -1 becomes 0xFFFF.
        glyph.code = static_cast<unsigned short>(in.readShort());
        glyph.x = in.readShort();
        glyph.y = in.readShort();
        glyph.width = in.readShort();
        glyph.height = in.readShort();
        glyph.baseline = in.readShort();
        glyphs.add(glyph);
    }
}

} // namespace game

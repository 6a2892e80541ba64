/*
 * Turns the recipes of the font table into the font files, pictures and settings of each asset
 * profile. For a profile, build rasterizes a recipe at the profile's pixel scale, once as the main
 * font and a second time if it is outlined, and addFont serializes the result into the tree. The
 * settings take their offsets from the same FontRasterizer::stroke that sized the outline's cells,
 * so both must be given the same scale or the text no longer lies on its outline.
 */
#include "asset-build/fonts/FontBuild.h"

#include "Containers/DataDictionary.h"
#include "asset-build/BuildError.h"
#include "asset-build/fonts/FontRasterizer.h"
#include "asset-build/plists/PropertyListFile.h"
#include "common/PngFile.h"
#include "common/ResourceFileWriter.h"
#include "game/FontChunk.h"
#include "io/ByteArrayOutputStream.h"
#include "lang/Throwable.h"

#include <stdexcept>

namespace assetbuild
{

namespace
{

// The font file: one "FONT" chunk naming the picture beside it.
std::string fontFile(const BitmapFontData& font)
{
    game::FontChunk chunk;
    chunk.image = font.image.c_str();
    chunk.leading = static_cast<short>(font.leading);
    chunk.tracking = static_cast<short>(font.tracking);
    for (const BitmapFontData::Glyph& glyph : font.glyphs)
    {
        game::FontChunk::Glyph record;
        record.code = glyph.code;
        // GlyphAtlas ends at 4096 pixels and its height never exceeds its width, so positions and
        // sizes on the picture fit a short.
        record.x = static_cast<short>(glyph.x);
        record.y = static_cast<short>(glyph.y);
        record.width = static_cast<short>(glyph.width);
        record.height = static_cast<short>(glyph.height);
        record.baseline = static_cast<short>(glyph.baseline);
        chunk.glyphs.add(record);
    }
    tools::ResourceFileWriter writer;
    writer.add(chunk);
    io::ByteArrayOutputStream out(0);
    writer.write(out);
    return std::string(out.bytes().begin(), out.bytes().end());
}

// Both files are encoded before either is added, so a font that fails to encode leaves neither
// half in the tree.
void addFont(const std::string& folder, const BitmapFontData& font, AssetTree& tree)
{
    std::string file;
    std::string picture;
    try
    {
        file = fontFile(font);
        picture = tools::PngFile::encode(font.imageWidth, font.imageHeight, font.rgba.data());
    }
    catch (const lang::Throwable& error)
    {
        throw BuildError(folder + font.name + ".dat: " + error.getMessage().format().c_str());
    }
    catch (const std::runtime_error& error)
    {
        throw BuildError(folder + font.image + ": " + error.what());
    }
    tree.add(folder + font.name + ".dat", file);
    tree.add(folder + font.image, picture);
}

} // namespace

void FontBuild::build(const std::vector<FontRecipe>& fonts, const std::vector<AssetProfile>& profiles,
                      const lang::Array<unsigned char>& key, AssetTree& tree)
{
    for (const AssetProfile& profile : profiles)
    {
        const std::string folder = profile.name + "/";
        for (const FontRecipe& font : fonts)
        {
            // Main and outline are separate rasterizations, each opening the face anew; they agree
            // only because both derive their cells from the main glyphs at the same scale.
            addFont(folder, FontRasterizer::main(font, profile.pixelScale), tree);
            if (font.outlined)
            {
                addFont(folder, FontRasterizer::outline(font, profile.pixelScale), tree);
            }
        }
        const std::string path = folder + "XML/Fonts.xml";
        tree.add(path, PropertyListFile::encipher(path, settings(fonts, profile.pixelScale), key));
    }
}

// Only outlined fonts get an entry, under the main font's name; without any, "Fonts" is still
// there as an empty dictionary. An outline stroke of 1.5 at scale 2 gives 3 for both offsets.
std::string FontBuild::settings(const std::vector<FontRecipe>& fonts, float scale)
{
    Containers::DataDictionary* entries = new Containers::DataDictionary();
    for (const FontRecipe& font : fonts)
    {
        if (font.outlined)
        {
            const int stroke = FontRasterizer::stroke(font, scale);
            Containers::DataDictionary* entry = new Containers::DataDictionary();
            entry->AddValueString("OutlineFont", font.outline.name.c_str());
            entry->AddValueInteger("OutlineOffsetX", stroke);
            entry->AddValueInteger("OutlineOffsetY", stroke);
            entries->AddValueDictionary(font.name.c_str(), entry);
        }
    }
    Containers::DataDictionary root;
    root.AddValueDictionary("Fonts", entries);
    lang::String text;
    root.ToString(text);
    return text.c_str();
}

} // namespace assetbuild

/*
 * Draws the bitmap fonts for each asset profile at its pixel scale and adds the pictures to the
 * tree, with one enciphered settings file per profile. An outlined font gets a second picture. The
 * settings name that outline font and give its offsets, computed from the same scale as the
 * pictures so that the two agree.
 */
#include "assetbuild/FontBuild.h"

#include "Containers/DataDictionary.h"
#include "assetbuild/FontRasterizer.h"
#include "assetbuild/PngFile.h"
#include "assetbuild/PropertyListFile.h"

namespace assetbuild
{

namespace
{

void addFont(const std::string& folder, const BitmapFontData& font, AssetTree& tree)
{
    tree.add(folder + font.image, PngFile::rgba(font.imageWidth, font.imageHeight, font.rgba));
}

} // namespace

void FontBuild::build(const std::vector<FontSpec>& fonts, const std::vector<AssetProfile>& profiles,
                      const lang::Array<unsigned char>& key, AssetTree& tree)
{
    for (const AssetProfile& profile : profiles)
    {
        // The profile's folder keeps paths apart, since a font may use the same image name in
        // several profiles.
        const std::string folder = profile.name + "/";
        for (const FontSpec& font : fonts)
        {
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

std::string FontBuild::settings(const std::vector<FontSpec>& fonts, float scale)
{
    Containers::DataDictionary* entries = new Containers::DataDictionary();
    for (const FontSpec& font : fonts)
    {
        // Fonts without an outline get no entry; if none has one, "Fonts" is an empty dictionary.
        if (font.outlined)
        {
            // The stroke depends on the scale, which is why the settings are made anew for each
            // profile.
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

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetbuild
{

// One bitmap font of the game as the font table describes it (assets/fonts.txt): the face, found
// through fontconfig, its size and colour at 1024X768, the characters it holds and, for fonts drawn
// with an outline, the outline font made from the same glyphs grown by a stroke.
struct FontRecipe
{
    struct Outline
    {
        std::string name;
        // Pixels on every side at 1024X768.
        double stroke = 0.0;
        std::uint32_t colour = 0;
    };

    std::string name;
    // A fontconfig pattern such as "DejaVu Sans:style=Bold".
    std::string face;
    // Pixels per em at 1024X768.
    double size = 0.0;
    // 0xRRGGBB.
    std::uint32_t colour = 0xFFFFFF;
    std::vector<std::uint32_t> characters;
    bool outlined = false;
    Outline outline;

    // The fonts of a font table; every mistake is a BuildError naming the table and the line.
    static std::vector<FontRecipe> parse(const std::string& name, const std::string& text);
    // The characters of a named set: "text" (printable ASCII, Latin-1 and the common typographic
    // signs) or "counter" (digits, the signs of counters and the space); empty for another name.
    static std::vector<std::uint32_t> characterSet(const std::string& name);
};

} // namespace assetbuild

/*
 * Turns the text of a sheet manifest into the sheet's name and its list of sprites with SVG paths
 * and pivots. Each line passes its checks before its sprite is added: the argument count, the
 * pivot range, a name not used before, and an SVG that exists on disk. Sprites keep the order of
 * their lines, and the first broken rule ends the parse with an error.
 */
#include "asset-build/art/SheetManifest.h"

#include "asset-build/BuildError.h"
#include "asset-build/texts/SourceText.h"

#include <filesystem>
#include <set>

namespace assetbuild
{

namespace
{

// Pivots may lie outside the sprite (a part placed beside its origin) but within the 16-bit fields.
const double PIVOT_LIMIT = 8192.0;

} // namespace

SheetManifest SheetManifest::parse(const std::string& path, const std::string& text)
{
    const std::filesystem::path file(path);
    SheetManifest manifest;
    // "art/units.sheet" gives the name "units".
    manifest.name = file.stem().string();
    manifest.path = path;
    const SourceText source(path, text);
    std::set<std::string> names;
    for (const SourceText::Line& line : source.lines())
    {
        if (line.words[0] != "sprite")
        {
            source.fail(line, "a sheet holds \"sprite NAME SVG PIVOTX PIVOTY\" lines, not \"" +
                                  line.words[0] + "\"");
        }
        source.expectArguments(line, 4, 4);
        Sprite sprite;
        sprite.name = line.words[1];
        sprite.svg = (file.parent_path() / line.words[2]).string();
        sprite.pivotX = source.number(line, 3, -PIVOT_LIMIT, PIVOT_LIMIT);
        sprite.pivotY = source.number(line, 4, -PIVOT_LIMIT, PIVOT_LIMIT);
        sprite.where = path + ":" + std::to_string(line.number);
        if (!names.insert(sprite.name).second)
        {
            source.fail(line, "a second sprite named " + sprite.name);
        }
        if (!std::filesystem::is_regular_file(sprite.svg))
        {
            source.fail(line, sprite.svg + ": no such SVG");
        }
        manifest.sprites.push_back(sprite);
    }
    // A manifest without statements has no line to point at, so this error names only the path.
    if (manifest.sprites.empty())
    {
        throw BuildError(path + ": a sheet needs at least one sprite");
    }
    return manifest;
}

} // namespace assetbuild

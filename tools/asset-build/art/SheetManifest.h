#pragma once

#include <string>
#include <vector>

namespace assetbuild
{

// The source of one sprite sheet, "art/{SHEET}.sheet": one statement per sprite,
//   sprite NAME SVG PIVOTX PIVOTY
// naming the sprite, its SVG (relative to the manifest's folder) and its pivot in 1024X768 pixels. The
// sprite's size is the SVG's own width and height in 1024X768 pixels.
class SheetManifest
{
public:
    struct Sprite
    {
        std::string name;
        // The path of the SVG, the manifest's folder joined with the name given.
        std::string svg;
        double pivotX = 0.0;
        double pivotY = 0.0;
        // Where the manifest names the sprite, "path:line", for the messages.
        std::string where;
    };

    // The sheet is named after the file without ".sheet". An SVG that does not exist is a BuildError
    // naming its path, as is a sprite named twice or a manifest without sprites.
    static SheetManifest parse(const std::string& path, const std::string& text);

    std::string name;
    std::string path;
    std::vector<Sprite> sprites;
};

} // namespace assetbuild

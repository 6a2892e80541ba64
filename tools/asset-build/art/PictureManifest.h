#pragma once

#include <string>
#include <vector>

namespace assetbuild
{

// The source of pictures the game loads whole by file name rather than from a sheet,
// "art/{NAME}.pictures": one statement per picture,
//   picture FILE SVG
// naming the PNG file written into every profile's folder and its SVG (relative to the manifest's
// folder). The picture's size is the SVG's own width and height in 1024X768 pixels.
class PictureManifest
{
public:
    struct Picture
    {
        // A plain file name ending in ".png".
        std::string file;
        // The path of the SVG, the manifest's folder joined with the name given.
        std::string svg;
        // Where the manifest names the picture, "path:line", for the messages.
        std::string where;
    };

    // An SVG that does not exist is a BuildError naming its path, as is a file named twice, a file name
    // with a folder or without ".png", or a manifest without pictures.
    static PictureManifest parse(const std::string& path, const std::string& text);

    std::string path;
    std::vector<Picture> pictures;
};

} // namespace assetbuild

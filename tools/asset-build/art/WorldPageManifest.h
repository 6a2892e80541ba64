#pragma once

#include <string>
#include <vector>

namespace assetbuild
{

// The source of one world sprite page, "art/world/{name}.page": the page's texture and frame list
// (".pvr" and ".plist" in the tree) and its frames in index order, one statement each:
//   page PATH               the page's path in the tree without extension ("Common/Game/GameItems2"); first
//   profiles                the page stands in every asset profile's folder ("{profile}/PATH"), its
//                           frames scaled by the profile's pixel scale
//   texture WIDTH HEIGHT    the texture's size; otherwise the packed frames' page padded to powers of two
//   list LIST FOLDER        the frames are those of the frame list LIST, at its rectangles, each drawn from
//                           FOLDER/{frame name}.svg to fill its rectangle; the list goes into the tree as it
//                           stands, so it is not written again
//   frame NAME SVG [W H]    a frame drawn from SVG at W x H 1024X768 pixels (default: the SVG's own size)
//   placeholder NAME        a 1 x 1 transparent frame that keeps the later frames' indices
// Paths are relative to the manifest's folder.
class WorldPageManifest
{
public:
    struct Frame
    {
        std::string name;
        // Empty for a placeholder.
        std::string svg;
        // 0 when the SVG's own size stands.
        int width = 0;
        int height = 0;
        // "path:line", for the messages.
        std::string where;
    };

    // A statement out of place, a missing SVG, list or page, a frame named twice, a list page with frames
    // of its own, scaled or without a texture size, and a page without frames are BuildErrors naming the
    // manifest and line.
    static WorldPageManifest parse(const std::string& path, const std::string& text);

    std::string path;
    std::string page;
    bool profiles = false;
    int textureWidth = 0;
    int textureHeight = 0;
    // The frame list of a list page, empty otherwise, and the folder of its SVGs.
    std::string list;
    std::string listArt;
    std::vector<Frame> frames;
};

} // namespace assetbuild

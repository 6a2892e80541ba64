#pragma once

#include "assetbuild/AssetTree.h"
#include "assetbuild/SvgRenderer.h"

#include <string>
#include <vector>

namespace assetbuild
{

// The read-only thumbnails of the chapter levels, "LevelThumbnails_{size}/{level}_{size}.jpg" for every
// size of the manifest "{folder}/thumbnails.txt": each level of a chapter's list is drawn from the
// chapter's picture, whose "{number}" becomes the level's number, as a square JPEG.
//
//     sizes 65 98 130 175 350
//     chapter Levels/00_Classroom/0_Location.xml classroom.svg
//
// The list's path is inside the source folder, the picture's inside the thumbnails folder.
class ThumbnailBuild
{
public:
    struct Chapter
    {
        std::string list;
        std::string picture;
    };
    struct Manifest
    {
        std::vector<int> sizes;
        std::vector<Chapter> chapters;
    };

    static const int QUALITY = 85;

    // A line that is not one of the two forms, a size outside 16 to 1024 and a manifest without sizes
    // or chapters are BuildErrors naming the line.
    static Manifest parse(const std::string& path, const std::string& text);
    // An unreadable list or picture is a BuildError naming it.
    static void build(const std::string& source, const std::string& folder, const SvgRenderer& renderer,
                      AssetTree& tree);
    // The pixels (premultiplied RGBA of an opaque picture) as a JPEG file.
    static std::string encode(const SvgRenderer::Picture& picture);
};

} // namespace assetbuild

/*
 * Turns the text of a picture list into checked entries that pair a PNG name with the path of its
 * SVG. SourceText splits the text into numbered lines of words, and parse takes them one at a
 * time, so an entry joins the list only after its name proves plain and unused and its SVG is
 * found on disk. The first broken rule ends the parse with an error that points at its line.
 */
#include "asset-build/art/PictureManifest.h"

#include "asset-build/BuildError.h"
#include "asset-build/texts/SourceText.h"

#include <filesystem>
#include <set>

namespace assetbuild
{

namespace
{

const std::string PNG = ".png";

// The size test is strict, so ".png" alone is refused, and the comparison is case-sensitive, so
// "A.PNG" is refused too.
bool plainPngName(const std::string& file)
{
    return file.size() > PNG.size() && file.compare(file.size() - PNG.size(), PNG.size(), PNG) == 0 &&
           file.find_first_of("/\\") == std::string::npos;
}

} // namespace

PictureManifest PictureManifest::parse(const std::string& path, const std::string& text)
{
    const std::filesystem::path manifestFile(path);
    PictureManifest manifest;
    manifest.path = path;
    const SourceText source(path, text);
    std::set<std::string> files;
    for (const SourceText::Line& line : source.lines())
    {
        if (line.words[0] != "picture")
        {
            source.fail(line,
                        "a picture list holds \"picture FILE SVG\" lines, not \"" + line.words[0] + "\"");
        }
        source.expectArguments(line, 2, 2);
        Picture picture;
        picture.file = line.words[1];
        // On joining, an absolute SVG path replaces the manifest's folder instead of being
        // appended to it.
        picture.svg = (manifestFile.parent_path() / line.words[2]).string();
        picture.where = path + ":" + std::to_string(line.number);
        if (!plainPngName(picture.file))
        {
            source.fail(line,
                        picture.file + ": a picture is a file name ending in \".png\", without a folder");
        }
        if (!files.insert(picture.file).second)
        {
            source.fail(line, "a second picture named " + picture.file);
        }
        if (!std::filesystem::is_regular_file(picture.svg))
        {
            source.fail(line, picture.svg + ": no such SVG");
        }
        manifest.pictures.push_back(picture);
    }
    if (manifest.pictures.empty())
    {
        throw BuildError(path + ": a picture list needs at least one picture");
    }
    return manifest;
}

} // namespace assetbuild

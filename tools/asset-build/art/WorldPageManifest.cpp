/*
 * Parses the manifest of one world page and checks it in two stages. Within the loop each
 * statement is checked by itself: its arguments, its files and the uniqueness of frame names. The
 * page statement must come first, while the others may follow in any order, so rules that involve
 * several statements wait until all lines are read. The result describes either a page packed from
 * its own frames or one drawn over an existing frame list, and a non-empty list path tells the two
 * apart.
 */
#include "asset-build/art/WorldPageManifest.h"

#include "asset-build/BuildError.h"
#include "asset-build/art/SheetLayout.h"
#include "asset-build/texts/SourceText.h"

#include <filesystem>
#include <set>

namespace assetbuild
{

WorldPageManifest WorldPageManifest::parse(const std::string& path, const std::string& text)
{
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    const SourceText source(path, text);
    WorldPageManifest manifest;
    manifest.path = path;
    std::set<std::string> names;
    // Remembers the last statement so that errors about the manifest as a whole can still point at
    // a line. It stays null when there is no statement at all.
    const SourceText::Line* last = nullptr;
    for (const SourceText::Line& line : source.lines())
    {
        last = &line;
        const std::string& statement = line.words[0];
        // One comparison covers two rules. While no page is set, only "page" passes; once one is
        // set, everything but "page" passes.
        if ((statement == "page") != manifest.page.empty())
        {
            source.fail(line, manifest.page.empty() ? "a page manifest starts with \"page PATH\""
                                                    : "a second page statement");
        }
        if (statement == "page")
        {
            source.expectArguments(line, 1, 1);
            manifest.page = line.words[1];
        }
        else if (statement == "profiles")
        {
            source.expectArguments(line, 0, 0);
            manifest.profiles = true;
        }
        else if (statement == "texture")
        {
            source.expectArguments(line, 2, 2);
            // The lower bound of 1 leaves 0 free to mean that no texture statement was given,
            // which the check after the loop and WorldArtBuild rely on.
            manifest.textureWidth = source.integer(line, 1, 1, SheetLayout::LARGEST);
            manifest.textureHeight = source.integer(line, 2, 1, SheetLayout::LARGEST);
        }
        else if (statement == "list")
        {
            source.expectArguments(line, 2, 2);
            manifest.list = (folder / line.words[1]).string();
            // The art folder is not checked here; WorldArtBuild::build looks in it for the SVG of
            // each listed frame.
            manifest.listArt = (folder / line.words[2]).string();
            if (!std::filesystem::is_regular_file(manifest.list))
            {
                source.fail(line, manifest.list + ": no such frame list");
            }
        }
        else if (statement == "frame" || statement == "placeholder")
        {
            const bool placeholder = statement == "placeholder";
            if (placeholder)
            {
                source.expectArguments(line, 1, 1);
            }
            else
            {
                source.expectArguments(line, 2, 4);
                // The count of 2 to 4 arguments lets 3 through, a width without a height. Four
                // words are the statement, the name, the SVG and that lone width.
                if (line.words.size() == 4)
                {
                    source.fail(line, "a frame's size needs a width and a height");
                }
            }
            Frame frame;
            frame.name = line.words[1];
            frame.where = path + ":" + std::to_string(line.number);
            // A placeholder keeps its svg empty, and WorldArtBuild recognises it by that.
            if (!placeholder)
            {
                frame.svg = (folder / line.words[2]).string();
                if (!std::filesystem::is_regular_file(frame.svg))
                {
                    source.fail(line, frame.svg + ": no such SVG");
                }
                if (line.words.size() == 5)
                {
                    frame.width = source.integer(line, 3, 1, SheetLayout::LARGEST);
                    frame.height = source.integer(line, 4, 1, SheetLayout::LARGEST);
                }
            }
            // Frames and placeholders share one set of names, so a placeholder cannot reuse a
            // frame's name either.
            if (!names.insert(frame.name).second)
            {
                source.fail(line, "a second frame named " + frame.name);
            }
            manifest.frames.push_back(frame);
        }
        else
        {
            source.fail(line, "a page manifest holds page, profiles, texture, list, frame and placeholder "
                              "statements, not \"" +
                                  statement + "\"");
        }
    }
    if (last == nullptr)
    {
        throw BuildError(path + ": a page manifest needs a page and its frames");
    }
    if (!manifest.list.empty())
    {
        // The list fixes the positions and pixel sizes of its frames, so it cannot be combined
        // with frames to pack or with scaling for profiles, and the texture size must be stated.
        if (!manifest.frames.empty() || manifest.profiles || manifest.textureWidth == 0)
        {
            source.fail(*last, "a page drawn over a frame list has a texture size, no frames of its own and "
                               "one size for every profile");
        }
    }
    else if (manifest.frames.empty())
    {
        source.fail(*last, "a page needs at least one frame");
    }
    return manifest;
}

} // namespace assetbuild

/*
 * Parses a composite set line by line, the first word of each line deciding what it adds. A part
 * goes to the composite opened last, so the order of those lines matters, while "after" lines may
 * stand anywhere and add up. Whether a composite has parts is known only once it is over, so that
 * check runs when the next one opens and again at the end of the text.
 */
#include "asset-build/art/CompositeManifest.h"

#include "asset-build/BuildError.h"
#include "asset-build/texts/SourceText.h"

#include <filesystem>
#include <set>

namespace assetbuild
{

namespace
{

// Offsets stay well inside the 16-bit fields at the largest profile scale.
const double OFFSET_LIMIT = 8192.0;

} // namespace

CompositeManifest CompositeManifest::parse(const std::string& path, const std::string& text)
{
    CompositeManifest manifest;
    manifest.name = std::filesystem::path(path).stem().string();
    manifest.path = path;
    const SourceText source(path, text);
    std::set<std::string> names;
    for (const SourceText::Line& line : source.lines())
    {
        const std::string& word = line.words[0];
        if (word == "after")
        {
            source.expectArguments(line, 1, 64);
            manifest.after.insert(manifest.after.end(), line.words.begin() + 1, line.words.end());
        }
        else if (word == "composite")
        {
            source.expectArguments(line, 1, 1);
            if (!manifest.composites.empty() && manifest.composites.back().parts.empty())
            {
                throw BuildError(manifest.composites.back().where + ": composite " +
                                 manifest.composites.back().name + " has no parts");
            }
            // Catches repeats within this set only; names shared between files are compared in the
            // art build, which reads all the manifests.
            if (!names.insert(line.words[1]).second)
            {
                source.fail(line, "a second composite named " + line.words[1]);
            }
            // The place is kept as path:line, such as X.compo:7, so that errors found after
            // parsing can still point at it.
            manifest.composites.push_back({line.words[1], {}, path + ":" + std::to_string(line.number)});
        }
        else if (word == "part")
        {
            source.expectArguments(line, 3, 3);
            if (manifest.composites.empty())
            {
                source.fail(line, "a part belongs to a composite: \"composite NAME\" comes first");
            }
            manifest.composites.back().parts.push_back({line.words[1],
                                                        source.number(line, 2, -OFFSET_LIMIT, OFFSET_LIMIT),
                                                        source.number(line, 3, -OFFSET_LIMIT, OFFSET_LIMIT),
                                                        path + ":" + std::to_string(line.number)});
        }
        else
        {
            source.fail(line, "a composite set holds \"after\", \"composite\" and \"part\" lines, not \"" +
                                  word + "\"");
        }
    }
    if (manifest.after.empty())
    {
        throw BuildError(path + ": \"after SHEET...\" names the sheets that hold the parts");
    }
    // Only the last composite is left to test, the earlier ones having been tested when their
    // successor opened. The set's own emptiness is tested first because back() needs an element.
    if (manifest.composites.empty() || manifest.composites.back().parts.empty())
    {
        throw BuildError(path + ": every composite needs a part, and the set a composite");
    }
    return manifest;
}

} // namespace assetbuild

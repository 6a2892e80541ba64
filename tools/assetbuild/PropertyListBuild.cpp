/*
 * Walks the source folder recursively and adds every regular file it does not skip to the asset
 * tree, enciphered, under its path relative to the source.
 */
#include "assetbuild/PropertyListBuild.h"

#include "assetbuild/BuildError.h"
#include "assetbuild/Files.h"
#include "assetbuild/PropertyListFile.h"

#include <filesystem>

namespace assetbuild
{

void PropertyListBuild::build(const std::string& source, const std::set<std::string>& inputs,
                              const lang::Array<unsigned char>& key, AssetTree& tree)
{
    namespace fs = std::filesystem;
    std::error_code error;
    for (fs::recursive_directory_iterator entry(source, error), end; !error && entry != end;
         entry.increment(error))
    {
        const fs::path relative = entry->path().lexically_relative(source);
        if (entry.depth() == 0 && inputs.count(relative.string()) > 0)
        {
            // Without this the walk would still enter a skipped folder, whose files lie at depth 1
            // and so are not compared with inputs.
            entry.disable_recursion_pending();
            continue;
        }
        if (entry->is_directory())
        {
            continue;
        }
        const std::string path = entry->path().string();
        if (!entry->is_regular_file())
        {
            throw BuildError(path + ": not a regular file");
        }
        tree.add(relative.generic_string(), PropertyListFile::encipher(path, Files::read(path), key));
    }
    // A failed step ends the loop just as a finished walk does, so without this check a partly
    // read folder would pass as complete.
    if (error)
    {
        throw BuildError("cannot read the sources in " + source + ": " + error.message());
    }
}

} // namespace assetbuild

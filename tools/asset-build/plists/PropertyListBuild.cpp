/*
 * Walks a source folder recursively and adds each file that ships to the asset tree, enciphered,
 * under the path that treePath gives it. Files ending in ".html" are enciphered as they are; the
 * others must first pass as property lists, so a stray file stops the build.
 */
#include "asset-build/plists/PropertyListBuild.h"

#include "asset-build/BuildError.h"
#include "asset-build/Files.h"
#include "asset-build/plists/PropertyListFile.h"

#include <filesystem>

namespace assetbuild
{

void PropertyListBuild::build(const std::string& source, const std::set<std::string>& inputs,
                              const lang::Array<unsigned char>& key, AssetTree& tree)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // A failed step ends the loop through the error code instead of throwing, so the check after
    // the loop must stay, or a partly read folder would pass as complete.
    for (fs::recursive_directory_iterator entry(source, error), end; !error && entry != end;
         entry.increment(error))
    {
        const fs::path relative = entry->path().lexically_relative(source);
        if (entry.depth() == 0 && inputs.count(relative.string()) > 0)
        {
            // Without this the walk would still go down into an input that is a folder.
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
        // The generic form has forward slashes on each platform, which treePath looks for.
        const std::string target = treePath(relative.generic_string());
        if (!target.empty())
        {
            const bool message = relative.extension() == ".html";
            tree.add(target, message ? PropertyListFile::encipherText(Files::read(path), key)
                                     : PropertyListFile::encipher(path, Files::read(path), key));
        }
    }
    if (error)
    {
        throw BuildError("cannot read the sources in " + source + ": " + error.message());
    }
}

std::string PropertyListBuild::treePath(const std::string& relative)
{
    const auto endsWith = [&](const std::string& end)
    {
        return relative.size() >= end.size() &&
               relative.compare(relative.size() - end.size(), end.size(), end) == 0;
    };
    // Tested before the ".xml" rule, which would otherwise ship "a_solution.xml" as
    // "a_solution.plist".
    if (endsWith("_solution.xml"))
    {
        return "";
    }
    // Only a whole folder name counts: "XML/a.xml" and "b/XML/a.xml" keep their names, while
    // "MyXML/a.xml" becomes "MyXML/a.plist".
    const bool layout = relative.rfind("XML/", 0) == 0 || relative.find("/XML/") != std::string::npos;
    if (endsWith(".xml") && !layout)
    {
        return relative.substr(0, relative.size() - 4) + ".plist";
    }
    return relative;
}

} // namespace assetbuild

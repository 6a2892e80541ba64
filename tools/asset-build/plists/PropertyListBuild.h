#pragma once

#include "asset-build/AssetTree.h"
#include "lang/Array.h"

#include <set>
#include <string>

namespace assetbuild
{

// The game's property lists: every file of the source tree outside the build's own inputs is a plain
// XML property list, enciphered with the file key into the asset tree under the name the game reads:
// the same path, with ".xml" made ".plist" except for the layout settings in "XML/" folders, whose names
// end in ".xml" in the game too. The e-mail templates (".html") are enciphered the same way. The proven
// solutions beside the chapter levels ("*_solution.xml") are for the tests and are not shipped.
class PropertyListBuild
{
public:
    // inputs names the entries of the source's top folder that the build reads itself (the recipes, the
    // text table, ...), which are not files of the tree. A file that is not a property list is a
    // BuildError naming it.
    static void build(const std::string& source, const std::set<std::string>& inputs,
                      const lang::Array<unsigned char>& key, AssetTree& tree);
    // The path in the tree of a source's path below the source folder; empty for a source that is not
    // shipped.
    static std::string treePath(const std::string& relative);
};

} // namespace assetbuild

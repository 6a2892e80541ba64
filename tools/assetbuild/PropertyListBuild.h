#pragma once

#include "assetbuild/AssetTree.h"
#include "lang/Array.h"

#include <set>
#include <string>

namespace assetbuild
{

// The game's property lists: every file of the source tree outside the build's own inputs is a plain
// XML property list the game reads, and goes into the asset tree under the same path, enciphered with the
// file key.
class PropertyListBuild
{
public:
    // inputs names the entries of the source's top folder that the build reads itself (the recipes, the
    // text table, ...), which are not files of the tree. A file that is not a property list is a
    // BuildError naming it.
    static void build(const std::string& source, const std::set<std::string>& inputs,
                      const lang::Array<unsigned char>& key, AssetTree& tree);
};

} // namespace assetbuild

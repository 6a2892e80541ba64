#pragma once

#include "asset-build/AssetTree.h"
#include "asset-build/texts/TextTable.h"

#include <string>

namespace assetbuild
{

// The game's localised texts, "Common/localization_android": a resource file of one "TEXT" chunk with
// the table's locale codes, its text ids and one group of texts per locale, in the table's order.
class TextBuild
{
public:
    static void build(const TextTable& texts, AssetTree& tree);
    // The bytes of that file; a BuildError naming it for what the chunk cannot hold.
    static std::string file(const TextTable& texts);
};

} // namespace assetbuild

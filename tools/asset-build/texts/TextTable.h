#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace assetbuild
{

// The game's localised texts as one table (assets/texts.tsv): a header row "id" and the locale codes,
// then one row per text id with one UTF-8 cell per locale, the cells separated by tabs. A cell keeps
// "\n" as the two characters the labels break the line at.
struct TextTable
{
    std::vector<std::string> locales;
    std::vector<std::string> ids;
    // texts[locale][id], in the order of locales and ids.
    std::vector<std::vector<std::string>> texts;

    // A row with a missing or empty cell is a BuildError naming the text id and the locale; so are a
    // repeated id, a malformed id or header, and text that is not UTF-8.
    static TextTable parse(const std::string& name, const std::string& text);
    // Which text holds a character outside the set, as "TEXT_ID (de_DE) holds U+201E"; empty when every
    // text can be drawn with it.
    std::string characterOutside(const std::set<std::uint32_t>& characters) const;
};

} // namespace assetbuild

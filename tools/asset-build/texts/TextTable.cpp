/*
 * Turns tab-separated text into a table of localised strings and searches such a table for
 * characters that a given set lacks. Parsing goes row by row: the first non-empty row fixes the
 * locales, and each later one adds an id and one text to each locale's list, so the lists keep the
 * same length as the ids. A cell is checked before it is stored, which lets the search decode the
 * texts of a parsed table without checks of its own.
 */
#include "asset-build/texts/TextTable.h"

#include "asset-build/BuildError.h"

#include <cstdio>
#include <set>
#include <sstream>

namespace assetbuild
{

namespace
{

// The resource file stores counts and string lengths in 16 bits.
const size_t MOST_IDS = 32767;
const size_t LONGEST_TEXT = 65535;

std::vector<std::string> cellsOf(const std::string& row)
{
    std::vector<std::string> cells;
    std::istringstream in(row);
    for (std::string cell; std::getline(in, cell, '\t');)
    {
        cells.push_back(cell);
    }
    // getline yields no cell after a final tab, so "ID\ta\t" would give two cells; the empty third
    // one is added here.
    if (!row.empty() && row.back() == '\t')
    {
        cells.emplace_back();
    }
    return cells;
}

bool isUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();)
    {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // 0 marks a byte that cannot start a sequence: a continuation byte (0x80 to 0xBF), 0xC0
        // and 0xC1, which could only spell ASCII in two bytes, and 0xF5 upwards, beyond U+10FFFF.
        const int length = lead < 0x80                   ? 1
                           : lead >= 0xC2 && lead < 0xE0 ? 2
                           : lead >= 0xE0 && lead < 0xF0 ? 3
                           : lead >= 0xF0 && lead < 0xF5 ? 4
                                                         : 0;
        // Tested before the continuation bytes are read, so a sequence cut short by the end of the
        // text is not read past it.
        if (length == 0 || i + static_cast<size_t>(length) > text.size())
        {
            return false;
        }
        for (int k = 1; k < length; ++k)
        {
            if ((static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0xC0) != 0x80)
            {
                return false;
            }
        }
        i += static_cast<size_t>(length);
    }
    return true;
}

// The code points of valid UTF-8.
std::vector<std::uint32_t> codePoints(const std::string& text)
{
    std::vector<std::uint32_t> points;
    for (size_t i = 0; i < text.size();)
    {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The shifted mask keeps the lead's payload: 5, 4 or 3 bits for lengths 2, 3 and 4. The
        // bytes E2 80 9E give 0x2, then 0x80, then 0x201E.
        std::uint32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k)
        {
            point = point << 6 | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3F);
        }
        points.push_back(point);
        i += static_cast<size_t>(length);
    }
    return points;
}

bool isId(const std::string& id)
{
    if (id.empty())
    {
        return false;
    }
    for (const char c : id)
    {
        if (!(c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
        {
            return false;
        }
    }
    return true;
}

} // namespace

TextTable TextTable::parse(const std::string& name, const std::string& text)
{
    TextTable table;
    std::istringstream in(text);
    // Holds the locale codes during the header row, then is cleared for the text ids.
    std::set<std::string> seen;
    std::string row;
    // Counts empty rows too, so that messages give the line of the source.
    int number = 0;
    const auto fail = [&](const std::string& message)
    { throw BuildError(name + ":" + std::to_string(number) + ": " + message); };
    while (std::getline(in, row))
    {
        ++number;
        if (!row.empty() && row.back() == '\r')
        {
            row.pop_back();
        }
        if (row.empty())
        {
            continue;
        }
        std::vector<std::string> cells = cellsOf(row);
        if (table.locales.empty())
        {
            if (cells.size() < 2 || cells[0] != "id")
            {
                fail("the first row names the columns: \"id\", then a locale code per column");
            }
            table.locales.assign(cells.begin() + 1, cells.end());
            for (const std::string& locale : table.locales)
            {
                // The size test comes first, so locale[2] exists when it is read.
                if (locale.size() != 5 || locale[2] != '_' || !isId(locale) || !seen.insert(locale).second)
                {
                    fail("\"" + locale + "\" is not a locale code such as en_EN, or a second column of it");
                }
            }
            seen.clear();
            table.texts.resize(table.locales.size());
            continue;
        }
        const std::string id = cells[0];
        if (!isId(id))
        {
            fail("\"" + id + "\" is not a text id (letters, digits and _)");
        }
        if (!seen.insert(id).second)
        {
            fail(id + " is listed twice");
        }
        // Must precede the resize below, which would silently drop the extra cells.
        if (cells.size() > table.locales.size() + 1)
        {
            fail(id + " has more cells than there are locales");
        }
        // Fills a short row with empty cells, so a missing text fails in the loop like an empty
        // one.
        cells.resize(table.locales.size() + 1);
        for (size_t k = 0; k < table.locales.size(); ++k)
        {
            const std::string& cell = cells[k + 1];
            if (cell.empty())
            {
                fail(id + " has no " + table.locales[k] + " text");
            }
            if (!isUtf8(cell) || cell.size() > LONGEST_TEXT)
            {
                fail("the " + table.locales[k] + " text of " + id + " is not UTF-8 of at most 65535 bytes");
            }
            table.texts[k].push_back(cell);
        }
        table.ids.push_back(id);
    }
    if (table.locales.empty() || table.ids.empty() || table.ids.size() > MOST_IDS)
    {
        throw BuildError(name + ": a text table needs its header row and 1 to 32767 texts");
    }
    return table;
}

// Searches locale by locale, ids in table order, and reports just the first character found.
std::string TextTable::characterOutside(const std::set<std::uint32_t>& characters) const
{
    for (size_t k = 0; k < locales.size(); ++k)
    {
        for (size_t i = 0; i < ids.size(); ++i)
        {
            for (const std::uint32_t point : codePoints(texts[k][i]))
            {
                if (characters.count(point) == 0)
                {
                    char hex[16];
                    std::snprintf(hex, sizeof hex, "U+%04X", point);
                    return ids[i] + " (" + locales[k] + ") holds " + hex;
                }
            }
        }
    }
    return "";
}

} // namespace assetbuild

/*
 * Splits a text into numbered lines of words and gives parsers checked access to them. Blank and
 * comment-only lines are dropped when the text is read, so each stored line has a first word,
 * which the argument checks treat as its keyword. The checks end in fail(), which throws, so a
 * value that is returned has passed them.
 */
#include "asset-build/texts/SourceText.h"

#include "asset-build/BuildError.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace assetbuild
{

namespace
{

// A stream prints 20 as "20", where std::to_string would give "20.000000".
std::string printed(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

} // namespace

SourceText::SourceText(std::string name, const std::string& text) : m_name(std::move(name))
{
    std::istringstream in(text);
    std::string content;
    // Dropped lines are counted too, so the numbers in messages match the source text.
    for (int number = 1; std::getline(in, content); ++number)
    {
        std::istringstream words(content);
        Line line{number, {}};
        // Only a # at the start of a word begins a comment; C#4 stays a word.
        for (std::string word; words >> word && word[0] != '#';)
        {
            line.words.push_back(word);
        }
        if (!line.words.empty())
        {
            m_lines.push_back(std::move(line));
        }
    }
}

void SourceText::fail(const Line& line, const std::string& message) const
{
    throw BuildError(m_name + ":" + std::to_string(line.number) + ": " + message);
}

void SourceText::expectArguments(const Line& line, size_t least, size_t most) const
{
    // The keyword is not counted as a value.
    const size_t count = line.words.size() - 1;
    if (count < least || count > most)
    {
        const std::string wanted =
            least == most ? std::to_string(least) : std::to_string(least) + " to " + std::to_string(most);
        fail(line, "\"" + line.words[0] + "\" takes " + wanted + (most == 1 ? " value" : " values") +
                       ", not " + std::to_string(count));
    }
}

double SourceText::number(const Line& line, const std::string& word, double least, double most) const
{
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    // The whole word must be used up, so "12x" fails. An empty word needs its own test because the
    // parse ends at its terminator, and the finite test rejects "inf", "nan" and overflow.
    if (word.empty() || *end != 0 || !std::isfinite(value))
    {
        fail(line, "\"" + word + "\" is not a number");
    }
    if (value < least || value > most)
    {
        fail(line, "\"" + word + "\" is outside " + printed(least) + " to " + printed(most));
    }
    return value;
}

double SourceText::number(const Line& line, size_t index, double least, double most) const
{
    return number(line, line.words.at(index), least, most);
}

int SourceText::integer(const Line& line, size_t index, int least, int most) const
{
    // The bounds are ints, so the later cast cannot overflow; "2.0" passes as 2.
    const double value = number(line, index, least, most);
    if (value != std::floor(value))
    {
        fail(line, "\"" + line.words[index] + "\" is not a whole number");
    }
    return static_cast<int>(value);
}

// Words are joined by single spaces whatever stood between them; an index past the end gives an
// empty string.
std::string SourceText::rest(const Line& line, size_t index) const
{
    std::string joined;
    for (size_t i = index; i < line.words.size(); ++i)
    {
        joined += (i > index ? " " : "") + line.words[i];
    }
    return joined;
}

} // namespace assetbuild

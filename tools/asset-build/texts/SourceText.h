#pragma once

#include <string>
#include <vector>

namespace assetbuild
{

// A readable source of the asset build: one statement per line, its words separated by blanks, a word
// starting with "#" beginning a comment to the end of the line (so "F#3" is a word). Every error names the
// source and the line.
class SourceText
{
public:
    struct Line
    {
        int number;
        std::vector<std::string> words;
    };

    // The statements of the text; blank and comment lines are left out.
    SourceText(std::string name, const std::string& text);

    const std::string& name() const { return m_name; }
    const std::vector<Line>& lines() const { return m_lines; }

    // A BuildError "name:line: message".
    [[noreturn]] void fail(const Line& line, const std::string& message) const;
    // Fails unless the statement has from least to most words after its first.
    void expectArguments(const Line& line, size_t least, size_t most) const;
    // A finite decimal number between least and most, inclusive.
    double number(const Line& line, const std::string& word, double least, double most) const;
    double number(const Line& line, size_t index, double least, double most) const;
    int integer(const Line& line, size_t index, int least, int most) const;
    // The words from index on, joined by single spaces.
    std::string rest(const Line& line, size_t index) const;

private:
    std::string m_name;
    std::vector<Line> m_lines;
};

} // namespace assetbuild

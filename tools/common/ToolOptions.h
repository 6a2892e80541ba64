#pragma once

#include "lang/Array.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace tools
{

// A failure a tool reports to its user, carrying the message the user sees.
class ToolError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The file key as a tool's command line gives it: "--keys FILE" names a keys file, whose file_key it
// takes, "--key HEX" the 32-byte key itself as 64 hexadecimal digits, which wins when given.
struct FileKeyOption
{
    std::string keysFile;
    std::string hexKey;
};

// A tool's command line, walked word by word after the program's name, and what the tools share about
// their input: the file key, a setting read at run time and never part of the code, and whole files.
// An option is a word that starts with "--"; its value is the word after it, whatever that is.
class ToolOptions
{
public:
    ToolOptions(int argc, const char* const* argv);

    // ---- Walking the words

    // How many words are not taken yet.
    size_t left() const { return m_words.size() - m_next; }
    bool more() const { return left() > 0; }
    // Whether the next word is an option.
    bool atOption() const;
    // Takes the next word; std::out_of_range when none is left.
    std::string next();
    // Takes the value of the option just taken; ToolError "OPTION needs a value" when no word is left.
    std::string value(const std::string& option);
    // When the next word is the option, takes it and its value, as value does.
    bool take(const char* option, std::string& value);
    // When the next word is the flag, takes it.
    bool take(const char* flag);
    // Takes every word left.
    std::vector<std::string> rest();
    // The failure for an option the tool does not take, the hint in brackets after it when one is given.
    static ToolError unknown(const std::string& option, const std::string& hint = "");

    // ---- Numbers in option values

    // A number above 0 and up to most; ToolError "OPTION needs a number above 0 and up to MOST" otherwise.
    static double positiveNumber(const char* option, const std::string& text, double most);
    // A whole number from least to most; ToolError "OPTION needs a whole number from LEAST to MOST"
    // otherwise.
    static long long wholeNumber(const char* option, const std::string& text, long long least,
                                 long long most);

    // ---- The file key

    // When the next word is --keys or --key, takes it and its value into key.
    bool takeKey(FileKeyOption& key);
    // The key of 64 hexadecimal digits; ToolError "--key needs exactly 64 hexadecimal digits" otherwise.
    static lang::Array<unsigned char> decodeKey(const std::string& hex);
    // Sets the key store's file key as the option gives it and returns it: the hex key alone when given,
    // else every key of the keys file. ToolError for a bad hex key, a keys file that cannot be read or one
    // that does not hold all three keys.
    static lang::Array<unsigned char> useFileKey(const FileKeyOption& key);

    // ---- Whole files

    // False, with bytes unchanged, when the path names no regular file or reading it fails.
    static bool readFile(const std::string& path, std::string& bytes);
    // The same with ToolError "cannot read PATH".
    static std::string readFile(const std::string& path);

private:
    std::vector<std::string> m_words;
    size_t m_next = 0;
};

} // namespace tools

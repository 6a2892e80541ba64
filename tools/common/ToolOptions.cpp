/*
 * Walks a command line with one cursor, m_next, which the taking methods move forward and never
 * back. The take overloads test the next word and leave the cursor alone when it does not match,
 * so a caller can try one option after another in a loop. The number parsers, key functions and
 * file readers are static and work on text already taken. Failures meant for the user are thrown
 * as ToolError.
 */
#include "common/ToolOptions.h"

#include "crypto/KeyStore.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tools
{

// ---- Walking the words

ToolOptions::ToolOptions(int argc, const char* const* argv) : m_words(argv + (argc > 0 ? 1 : 0), argv + argc)
{
}

bool ToolOptions::atOption() const
{
    // The more() test must come first, because the index is unchecked. A one-character word such
    // as "-" compares as shorter and is no option, while a bare "--" is one.
    return more() && m_words[m_next].compare(0, 2, "--") == 0;
}

std::string ToolOptions::next()
{
    const std::string word = m_words.at(m_next);
    ++m_next;
    return word;
}

std::string ToolOptions::value(const std::string& option)
{
    if (!more())
    {
        throw ToolError(option + " needs a value");
    }
    return next();
}

bool ToolOptions::take(const char* option, std::string& value)
{
    if (!more() || m_words[m_next] != option)
    {
        return false;
    }
    // next() steps past the option before value() looks for the word after it, so when that word
    // is missing the option has already been taken.
    value = this->value(next());
    return true;
}

bool ToolOptions::take(const char* flag)
{
    if (!more() || m_words[m_next] != flag)
    {
        return false;
    }
    ++m_next;
    return true;
}

std::vector<std::string> ToolOptions::rest()
{
    const std::vector<std::string> words(m_words.begin() + static_cast<std::ptrdiff_t>(m_next),
                                         m_words.end());
    m_next = m_words.size();
    return words;
}

ToolError ToolOptions::unknown(const std::string& option, const std::string& hint)
{
    return ToolError("unknown option " + option + (hint.empty() ? "" : " (" + hint + ")"));
}

// ---- Numbers in option values

double ToolOptions::positiveNumber(const char* option, const std::string& text, double most)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // For empty text end points at the terminator, so only the empty() test catches it. "5x" stops
    // at the x, and an overflow such as "1e999" gives infinity, which isfinite rejects along with
    // "nan".
    if (text.empty() || *end != 0 || !std::isfinite(value) || value <= 0.0 || value > most)
    {
        char limit[32];
        std::snprintf(limit, sizeof limit, "%g", most);
        throw ToolError(std::string(option) + " needs a number above 0 and up to " + limit + ", not \"" +
                        text + "\"");
    }
    return value;
}

long long ToolOptions::wholeNumber(const char* option, const std::string& text, long long least,
                                   long long most)
{
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != 0 || errno == ERANGE || value < least || value > most)
    {
        throw ToolError(std::string(option) + " needs a whole number from " + std::to_string(least) + " to " +
                        std::to_string(most) + ", not \"" + text + "\"");
    }
    return value;
}

// ---- The file key

bool ToolOptions::takeKey(FileKeyOption& key)
{
    // Takes at most one of the two options per call, since a match on --keys skips the second
    // test.
    return take("--keys", key.keysFile) || take("--key", key.hexKey);
}

lang::Array<unsigned char> ToolOptions::decodeKey(const std::string& hex)
{
    lang::Array<unsigned char> key;
    if (!crypto::KeyStore::decodeHex(hex.c_str(), crypto::KeyStore::FILE_KEY_BYTES, key))
    {
        throw ToolError("--key needs exactly 64 hexadecimal digits");
    }
    return key;
}

lang::Array<unsigned char> ToolOptions::useFileKey(const FileKeyOption& key)
{
    if (!key.hexKey.empty())
    {
        const lang::Array<unsigned char> bytes = decodeKey(key.hexKey);
        crypto::KeyStore::setFileKey(bytes);
        return bytes;
    }
    if (!crypto::KeyStore::load(readFile(key.keysFile).c_str()))
    {
        throw ToolError("keys file " + key.keysFile +
                        " does not hold a valid file_key, upload_key and analytics_key");
    }
    return crypto::KeyStore::getFileKey();
}

// ---- Whole files

bool ToolOptions::readFile(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    // An empty file sets the fail state on content, not on in, so it still counts as read and
    // yields no bytes.
    content << in.rdbuf();
    // A folder opens and reads as nothing: only a regular file counts as read.
    if (!in || !std::filesystem::is_regular_file(path))
    {
        return false;
    }
    bytes = content.str();
    return true;
}

std::string ToolOptions::readFile(const std::string& path)
{
    std::string bytes;
    if (!readFile(path, bytes))
    {
        throw ToolError("cannot read " + path);
    }
    return bytes;
}

} // namespace tools

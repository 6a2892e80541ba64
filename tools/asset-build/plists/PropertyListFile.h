#pragma once

#include "lang/Array.h"

#include <string>

namespace assetbuild
{

// The file form of the game's property lists: the plain XML text enciphered whole with the file key, as
// the game reads its assets and data files.
class PropertyListFile
{
public:
    // Why the text is not a property list that the game reads; empty when it is one.
    static std::string problemOf(const std::string& text);
    // The file form of a property-list text; a text the game would refuse is a BuildError naming name.
    static std::string encipher(const std::string& name, const std::string& text,
                                const lang::Array<unsigned char>& key);
    // Any text enciphered as the property lists are, as the game reads its message templates.
    static std::string encipherText(const std::string& text, const lang::Array<unsigned char>& key);
    // The text of a file, with its padding checked in full, which the game does not do; a wrong key or
    // a damaged file is a BuildError naming name.
    static std::string decipher(const std::string& name, const std::string& file,
                                const lang::Array<unsigned char>& key);
};

} // namespace assetbuild

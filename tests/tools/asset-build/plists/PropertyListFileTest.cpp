/*
 * Enciphers property-list text, deciphers it back and checks the refusals on both ways.
 * Enciphering takes only text that parses as a property list, and deciphering checks the length of
 * its input and detects a wrong key.
 */
#include "asset-build/plists/PropertyListFile.h"

#include "../BuildErrorMessage.h"

#include <gtest/gtest.h>

namespace
{

using assetbuild::PropertyListFile;
using assetbuildtest::buildErrorOf;

// Gives 32 consecutive byte values from fill on, so key(1) and key(2) differ at every position.
lang::Array<unsigned char> key(unsigned char fill)
{
    lang::Array<unsigned char> bytes;
    bytes.resize(32);
    for (int i = 0; i < 32; ++i)
    {
        bytes[i] = static_cast<unsigned char>(fill + i);
    }
    return bytes;
}

const std::string TEXT = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<plist version=\"1.0\">\n<dict>\n"
                         "<key>a</key>\n<integer>1</integer>\n</dict>\n</plist>\n";

TEST(PropertyListFile, EnciphersTheTextWholeAndDeciphersItBack)
{
    const std::string file = PropertyListFile::encipher("a.plist", TEXT, key(1));
    EXPECT_EQ(file.size() % 16, 0u);
    EXPECT_GT(file.size(), TEXT.size());
    // The text holds this word several times, so finding it would mean that part was left
    // readable.
    EXPECT_EQ(file.find("plist"), std::string::npos);
    EXPECT_EQ(PropertyListFile::decipher("a.plist", file, key(1)), TEXT);
}

TEST(PropertyListFile, RefusesWhatTheGameWouldNotRead)
{
    // Only the first 33 characters are compared, which leaves out the detail that follows them.
    EXPECT_EQ(buildErrorOf([] { PropertyListFile::encipher("b.xml", "<plist><dict><key>a</dict>", key(1)); })
                  .substr(0, 33),
              "b.xml: not a property list: bad X");
    EXPECT_EQ(buildErrorOf([] { PropertyListFile::encipher("c.xml", "<html></html>", key(1)); }),
              "c.xml: not a property list: the root element does not start with a dict or array element");
    const std::string file = PropertyListFile::encipher("a.plist", TEXT, key(1));
    // The file has its full length here, so the key alone is at fault.
    EXPECT_EQ(buildErrorOf([&] { PropertyListFile::decipher("a.plist", file, key(2)); }).substr(0, 33),
              "a.plist: wrong key or damaged fil");
    // One byte less breaks the multiple of 16, which is reported even though the key is right.
    EXPECT_EQ(buildErrorOf([&] { PropertyListFile::decipher("a.plist", file.substr(1), key(1)); }),
              "a.plist: not a property-list file: its length " + std::to_string(file.size() - 1) +
                  " is not a positive multiple of 16");
}

} // namespace

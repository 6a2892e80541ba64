/*
 * Checks the enciphered file form of a DataDictionary: what Save writes, what Load accepts, and
 * that a refused file or save changes nothing. Both use the key held by the KeyStore, which is
 * global state and must be set before either is called. Saved files are deciphered with a separate
 * reference cipher, while bad or unusual files are enciphered by hand and written to the app data
 * folder. The last test loads through the asset host instead, chosen by the second argument of
 * Load.
 */
#include "Containers/DataDictionary.h"

#include "Containers/XMLNestingCheck.h"
#include "crypto/KeyStore.h"
#include "engine/core/io/AppDataFixture.h"
#include "engine/core/io/AssetHostFixture.h"
#include "engine/core/lang/CipherTestBytes.h"
#include "lang/AESUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Containers::DataDictionary;
using Containers::XMLNestingCheck;

lang::Array<unsigned char> bytesOf(const std::string& text)
{
    lang::Array<unsigned char> bytes;
    for (const char c : text)
    {
        bytes.add(static_cast<unsigned char>(c));
    }
    return bytes;
}

// A key of the tests' own, set before every test of the file form.
lang::Array<unsigned char> testKey()
{
    lang::Array<unsigned char> key;
    for (int i = 0; i < crypto::KeyStore::FILE_KEY_BYTES; ++i)
    {
        // As 13 is odd, no two positions below 256 get the same byte, so a key with swapped or
        // shifted bytes would be a different key.
        key.add(static_cast<unsigned char>(0xA0 ^ (i * 13)));
    }
    return key;
}

// Deciphers with the reference implementation, which also checks the padding.
std::string referenceDecipher(const std::string& file)
{
    const std::vector<unsigned char> text = test::referenceCipher(
        false, testKey().data(), reinterpret_cast<const unsigned char*>(file.data()), file.size());
    return std::string(text.begin(), text.end());
}

// Makes files with contents that Save itself would not write. The same array serves as input and
// output of the cipher.
std::string encipher(const std::string& text)
{
    lang::Array<unsigned char> bytes = bytesOf(text);
    lang::AESUtil(lang::AESUtil::KEY_LENGTH_256).encrypt(testKey(), bytes, bytes);
    return std::string(bytes.begin(), bytes.end());
}

// The text is taken up to its first zero byte.
std::string textOf(const DataDictionary& dictionary)
{
    lang::String text;
    dictionary.ToString(text);
    return text.c_str();
}

class DataDictionaryFile : public test::AppDataFixture
{
protected:
    // The key is set again before each test because it outlives them, and one test replaces it
    // with another.
    void SetUp() override
    {
        AppDataFixture::SetUp();
        crypto::KeyStore::setFileKey(testKey());
    }
};

TEST_F(DataDictionaryFile, EmptyDictionaryIsTheEncipheredTextInNinetySixBytes)
{
    const DataDictionary empty;
    ASSERT_TRUE(empty.Save("Empty.plist"));
    const std::string file = content("Empty.plist");
    // Padding adds 1 to 16 bytes, so a file of 96 bytes holds a text of 80 to 95.
    EXPECT_EQ(96u, file.size());
    EXPECT_EQ(textOf(empty), referenceDecipher(file));
    // The folder holds the saved file and nothing else, so no temporary file may stay behind.
    EXPECT_EQ(std::set<std::string>{"Empty.plist"}, entries());
}

TEST_F(DataDictionaryFile, SavedAndLoadedKeepsKeysTypesAndValues)
{
    DataDictionary source;
    source.AddValueString("title", "My level");
    source.AddValueInteger("itemCount", 3);
    source.AddValueFloat("speed", 0.25f);
    source.AddValueBool("tested", true);
    DataDictionary* const infos = new DataDictionary();
    infos->AddValueDictionary("0", new DataDictionary());
    // The inner dictionary is stored by pointer, so it can still be filled after it was added.
    infos->GetValueDictionary("0")->AddValueDouble("x", -12.5);
    source.AddValueArray("itemInfos", infos);
    ASSERT_TRUE(source.Save("level.plist"));

    DataDictionary loaded;
    ASSERT_TRUE(loaded.Load("level.plist", false));
    // Comparing the texts also covers the types and the order of the entries, which the single
    // lookups below do not.
    EXPECT_EQ(textOf(source), textOf(loaded));
    EXPECT_STREQ("My level", loaded.GetValueString("title").c_str());
    // 0.25 and -12.5 are exact in binary, so they must come back unchanged.
    EXPECT_EQ(0.25f, loaded.GetValueFloat("speed"));
    // The path is split at the slash, and an array element is addressed by its index as a key.
    EXPECT_EQ(-12.5, loaded.GetValueDictionaryAtPath("itemInfos/0")->GetValueDouble("x"));
}

TEST_F(DataDictionaryFile, TextOfWholeBlocksGainsAFullPaddingBlock)
{
    DataDictionary dictionary;
    std::string value;
    // Each pass replaces the value with one a byte longer, so the text grows one byte at a time
    // after the first pass and must reach a multiple of 16.
    while ((textOf(dictionary).size()) % 16 != 0)
    {
        value += "x";
        dictionary.AddValueString("s", value.c_str());
    }
    ASSERT_TRUE(dictionary.Save("Blocks.plist"));
    // Even a text that fills its blocks is padded, since the reader needs padding to tell where
    // the text ends. The file has nothing else beyond the text.
    EXPECT_EQ(textOf(dictionary).size() + 16, content("Blocks.plist").size());
}

TEST_F(DataDictionaryFile, UnreadableFileLeavesTheDictionaryUnchanged)
{
    const std::string valid = encipher(textOf(DataDictionary()));
    const std::string text = "<plist><dict><key>a</key><integer>1</integer></dict></plist>";
    // The cases fail at different stages. Some lengths are no multiple of 16, such as the plain
    // text with 60 bytes. Cutting the 64 enciphered bytes to 32 leaves whole blocks but loses the
    // padding at the end. "no dictionary" deciphers properly and fails only because its plist
    // holds no dict.
    const struct
    {
        const char* name;
        std::string content;
    } cases[] = {
        {"empty", ""},
        {"seventeen", std::string(17, 'x')},
        {"plain text", text},
        {"truncated", encipher(text).substr(0, 32)},
        {"cut mid-block", encipher(text).substr(0, 40)},
        {"damaged", "0123456789abcdef" + encipher(text).substr(16)},
        {"no dictionary", encipher("<plist/>")},
        {"first block only", valid.substr(0, 16)},
    };
    for (const auto& c : cases)
    {
        write("bad.plist", c.content);
        DataDictionary dictionary;
        // An entry present beforehand shows that Load neither clears nor partly fills the
        // dictionary when it fails.
        dictionary.AddValueInteger("kept", 7);
        EXPECT_FALSE(dictionary.Load("bad.plist", false)) << c.name;
        EXPECT_EQ(1, dictionary.Size()) << c.name;
        EXPECT_EQ(7, dictionary.GetValueInteger("kept")) << c.name;
    }
    DataDictionary dictionary;
    EXPECT_FALSE(dictionary.Load("missing.plist", false));
    EXPECT_EQ(0, dictionary.Size());
}

TEST_F(DataDictionaryFile, FileOfAnotherKeyIsNotLoaded)
{
    const DataDictionary empty;
    ASSERT_TRUE(empty.Save("Settings.plist"));
    lang::Array<unsigned char> otherKey = testKey();
    // A single changed bit is enough to make it another key.
    otherKey[0] ^= 1;
    crypto::KeyStore::setFileKey(otherKey);
    DataDictionary loaded;
    EXPECT_FALSE(loaded.Load("Settings.plist", false));
}

TEST_F(DataDictionaryFile, DeepNestingInAFileIsRefused)
{
    std::string text = "<plist>";
    // The arrays are never closed. The depth has to be noticed without one nested call per level,
    // which could use up the stack.
    for (int i = 0; i < 50000; ++i)
    {
        text += "<array>";
    }
    write("deep.plist", encipher(text));
    DataDictionary dictionary;
    EXPECT_FALSE(dictionary.Load("deep.plist", false));
}

// A string that is not UTF-8 was once written as it stood, and its file then refused with every entry lost.
TEST_F(DataDictionaryFile, SaveThatSucceedsAlwaysLoads)
{
    DataDictionary source;
    // Bytes that are not valid UTF-8 are read as single characters and written as UTF-8, in keys
    // as well as values: E9 becomes C3 A9, and EF becomes C3 AF.
    source.AddValueString("name", "caf\xE9");
    source.AddValueString("Ma\xEFs", "kept");
    // These are the two halves of a surrogate pair at three bytes each, which strict UTF-8 does
    // not allow. They are kept as they stand, not converted byte by byte.
    source.AddValueString("emoji", "\xED\xA0\xBD\xED\xB8\x80");
    ASSERT_TRUE(source.Save("Settings.plist"));
    DataDictionary loaded;
    ASSERT_TRUE(loaded.Load("Settings.plist", false));
    EXPECT_STREQ("caf\xC3\xA9", loaded.GetValueString("name").c_str());
    EXPECT_STREQ("kept", loaded.GetValueString("Ma\xC3\xAFs").c_str());
    // Text from the host's keyboard keeps its form.
    EXPECT_STREQ("\xED\xA0\xBD\xED\xB8\x80", loaded.GetValueString("emoji").c_str());
}

TEST_F(DataDictionaryFile, DictionaryTooDeepToLoadIsNotSaved)
{
    write("Deep.plist", "old");
    DataDictionary root;
    DataDictionary* inner = &root;
    // The loop adds MAX_DEPTH levels below the root, which is itself a level, so the whole goes
    // past the limit.
    for (int depth = 0; depth < XMLNestingCheck::MAX_DEPTH; ++depth)
    {
        DataDictionary* const next = new DataDictionary();
        inner->AddValueDictionary("d", next);
        inner = next;
    }
    EXPECT_FALSE(root.Save("Deep.plist"));
    // The old content is still there, so the depth is checked before the existing file is touched.
    EXPECT_EQ("old", content("Deep.plist"));
    EXPECT_EQ(std::set<std::string>{"Deep.plist"}, entries());
}

using DataDictionaryBundle = test::AssetHostFixture;

TEST_F(DataDictionaryBundle, LoadsAnAssetThroughTheHost)
{
    // This fixture is not DataDictionaryFile, so its SetUp does not set the key and the test has
    // to.
    crypto::KeyStore::setFileKey(testKey());
    assets.write("Data/Common/layout.plist",
                 encipher("<plist><dict><key>width</key><integer>320</integer></dict></plist>"));
    DataDictionary dictionary;
    EXPECT_TRUE(dictionary.Load("Data/Common/layout.plist", true));
    // An integer entry can be read as a float.
    EXPECT_EQ(320.0f, dictionary.GetValueFloat("width"));
    EXPECT_FALSE(dictionary.Load("Data/Common/missing.plist", true));
}

} // namespace

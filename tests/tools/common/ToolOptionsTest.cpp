/*
 * Checks how the tools' option parser walks a list of words, and how a file key given on the
 * command line ends up in the key store. CommandLine stands in for main's arguments, and errorOf
 * turns a thrown ToolError into text that can be compared. The key store is shared by the whole
 * process, so a key set in one test is still there in the next; the tests that depend on it set
 * their own first.
 */
#include "common/ToolOptions.h"

#include "crypto/KeyStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{

using tools::FileKeyOption;
using tools::ToolError;
using tools::ToolOptions;

// The command line of a tool named "tool" with the words after its name.
class CommandLine
{
public:
    explicit CommandLine(std::vector<std::string> words) : m_words(std::move(words))
    {
        // Index 0 holds the program's name as in main, so the first word to parse sits at index 1.
        m_argv.push_back("tool");
        // The pointers go into m_words, not into the moved-from parameter, and stay valid because
        // the words do not change after this. A copy of the object would still point at the
        // original's strings.
        for (const std::string& word : m_words)
        {
            m_argv.push_back(word.c_str());
        }
    }

    // Starts a new parser at the first word on each call, so one CommandLine can serve several
    // parses.
    ToolOptions options() const { return ToolOptions(static_cast<int>(m_argv.size()), m_argv.data()); }

private:
    std::vector<std::string> m_words;
    std::vector<const char*> m_argv;
};

std::vector<unsigned char> bytesOf(const lang::Array<unsigned char>& key)
{
    return std::vector<unsigned char>(key.begin(), key.end());
}

// An exception of another type passes through and fails the test. Work that throws nothing gives a
// text that no expected message here equals.
std::string errorOf(const std::function<void()>& work)
{
    try
    {
        work();
    }
    catch (const ToolError& error)
    {
        return error.what();
    }
    return "no error";
}

TEST(ToolOptions, TakesOptionsWithTheirValuesWhateverTheyLookLike)
{
    const CommandLine words({"--keys", "--key", "in", "--public", "--title", "--x", "out"});
    ToolOptions line = words.options();
    FileKeyOption key;
    std::string title;
    EXPECT_TRUE(line.atOption());
    // A take that does not match moves nothing: the next call still finds --keys.
    EXPECT_FALSE(line.take("--title", title));
    EXPECT_TRUE(line.takeKey(key));
    EXPECT_EQ(key.keysFile, "--key");
    EXPECT_FALSE(line.atOption());
    EXPECT_EQ(line.next(), "in");
    EXPECT_FALSE(line.take("--private"));
    EXPECT_TRUE(line.take("--public"));
    EXPECT_TRUE(line.take("--title", title));
    EXPECT_EQ(title, "--x");
    EXPECT_EQ(line.left(), 1u);
    EXPECT_EQ(line.rest(), std::vector<std::string>{"out"});
    EXPECT_FALSE(line.more());
    EXPECT_FALSE(line.atOption());
    EXPECT_TRUE(key.hexKey.empty());
}

TEST(ToolOptions, NamesTheOptionItCannotTake)
{
    const CommandLine lastWord({"--frames"});
    std::string value;
    EXPECT_EQ(errorOf([&] { lastWord.options().take("--frames", value); }), "--frames needs a value");
    EXPECT_EQ(errorOf(
                  [&]
                  {
                      ToolOptions line = lastWord.options();
                      // next() has already passed --frames and hands its name to value(), which
                      // finds no word after it.
                      line.value(line.next());
                  }),
              "--frames needs a value");
    FileKeyOption key;
    EXPECT_EQ(errorOf([&] { CommandLine({"--key"}).options().takeKey(key); }), "--key needs a value");
    EXPECT_STREQ(ToolOptions::unknown("--fast").what(), "unknown option --fast");
    EXPECT_STREQ(ToolOptions::unknown("--fast", "see --help").what(), "unknown option --fast (see --help)");
}

// The project's keys file, whose keys the other tests load too.
const std::string PROJECT_KEYS = std::string(LU4M_SOURCE_DIR) + "/assets/config/keys.txt";

TEST(ToolOptions, SetsTheHexKeyOverTheKeysFile)
{
    // Two digits make one byte, so 64 times 'A' gives 32 bytes of 0xAA.
    const lang::Array<unsigned char> hex = ToolOptions::useFileKey({PROJECT_KEYS, std::string(64, 'A')});
    EXPECT_EQ(bytesOf(hex), std::vector<unsigned char>(crypto::KeyStore::FILE_KEY_BYTES, 0xAA));
    EXPECT_EQ(bytesOf(crypto::KeyStore::getFileKey()), bytesOf(hex));

    const lang::Array<unsigned char> fromFile = ToolOptions::useFileKey({PROJECT_KEYS, ""});
    EXPECT_EQ(fromFile.size(), crypto::KeyStore::FILE_KEY_BYTES);
    EXPECT_NE(bytesOf(fromFile), bytesOf(hex));
    EXPECT_EQ(bytesOf(crypto::KeyStore::getFileKey()), bytesOf(fromFile));
}

TEST(ToolOptions, RefusesWhatHoldsNoKeyAndKeepsTheKey)
{
    ToolOptions::useFileKey({PROJECT_KEYS, ""});
    const std::vector<unsigned char> kept = bytesOf(crypto::KeyStore::getFileKey());
    const test::TempDir temp;
    const std::string missing = temp.file("none.txt");
    const std::string plain = temp.write("plain.txt", "file_key = " + std::string(64, '1') + "\n");
    struct Case
    {
        FileKeyOption key;
        std::string error;
    };
    const std::string digits = "--key needs exactly 64 hexadecimal digits";
    // The first three cases name a missing keys file too, yet get the message about digits: the
    // hex key is judged before the file is read. 63 digits and a "g" have the right length and
    // fail on the last digit.
    const Case cases[] = {
        {{missing, std::string(63, 'a')}, digits},
        {{missing, std::string(65, 'a')}, digits},
        {{missing, std::string(63, 'a') + "g"}, digits},
        {{missing, ""}, "cannot read " + missing},
        {{temp.path(), ""}, "cannot read " + temp.path()},
        {{plain, ""}, "keys file " + plain + " does not hold a valid file_key, upload_key and analytics_key"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(errorOf([&] { ToolOptions::useFileKey(c.key); }), c.error) << c.key.keysFile;
        EXPECT_EQ(bytesOf(crypto::KeyStore::getFileKey()), kept);
    }
}

TEST(ToolOptions, ReadsRegularFilesWhole)
{
    const test::TempDir temp;
    // The length is given because the text holds a zero byte, at which a plain C string would end:
    // a, zero, b, CR and LF make 5.
    const std::string bytes("a\0b\r\n", 5);
    std::string read = "kept";
    ASSERT_TRUE(ToolOptions::readFile(temp.write("data.bin", bytes), read));
    EXPECT_EQ(read, bytes);
    // The marker is put back to show that a failed read leaves the buffer as it was.
    read = "kept";
    EXPECT_FALSE(ToolOptions::readFile(temp.path(), read)) << "a folder reads as nothing";
    EXPECT_FALSE(ToolOptions::readFile(temp.file("none"), read));
    EXPECT_EQ(read, "kept");
    EXPECT_EQ(errorOf([&] { ToolOptions::readFile(temp.file("none")); }), "cannot read " + temp.file("none"));
}

} // namespace

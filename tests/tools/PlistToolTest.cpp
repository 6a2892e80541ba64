/*
 * Runs the plist program and the openssl command on the same files, each undoing what the other
 * made, and compares the result with the starting text byte for byte. The last test checks how a
 * wrong key and malformed XML are refused. The helpers plist and openssl only build command lines;
 * run executes one and leaves its exit code and everything it printed for the checks.
 */
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace
{

// 64 hex digits make the 32 bytes of an AES-256 key, and the 32 digits of the IV make one 16-byte
// block. Other lengths would not fit the cipher named below.
const std::string KEY(64, 'a');
const std::string OTHER_KEY(64, 'b');
const std::string ZERO_IV(32, '0');

// The round trips compare this text exactly, so a change of indentation or of the last newline
// would fail them.
const std::string PLIST_TEXT = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                               "<plist version=\"1.0\">\n"
                               "    <dict>\n"
                               "        <key>title</key>\n"
                               "        <string>Up and away</string>\n"
                               "        <key>itemCount</key>\n"
                               "        <integer>3</integer>\n"
                               "    </dict>\n"
                               "</plist>\n";

// The file form must be exactly what the standard cipher tool makes, both ways.
class PlistTool : public ::testing::Test
{
protected:
    // Both streams land in one file, so a message is found whichever stream it was printed to. A
    // process that did not exit normally gives -1, which matches none of the expected codes.
    int run(const std::string& command)
    {
        const int status = std::system((command + " >" + temp.file("out.txt") + " 2>&1").c_str());
        output = test::TempDir::read(temp.file("out.txt"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string plist(const std::string& key, const std::string& arguments)
    {
        return std::string(LU4M_BIN_DIR) + "/plist --key " + key + " " + arguments;
    }

    // The direction is -e or -d. Giving the key and IV as raw hex means no password is stretched
    // and no salt header is written, so the file is bare ciphertext.
    std::string openssl(const std::string& direction, const std::string& in, const std::string& out)
    {
        return "openssl enc " + direction + " -aes-256-cbc -K " + KEY + " -iv " + ZERO_IV + " -in " + in +
               " -out " + out;
    }

    test::TempDir temp;
    std::string output;
};

TEST_F(PlistTool, EncodesWhatTheStandardCipherDeciphers)
{
    const std::string plain = temp.write("level.xml", PLIST_TEXT);
    ASSERT_EQ(run(plist(KEY, "encode " + plain + " " + temp.file("level.plist"))), 0) << output;
    // Deciphering with openssl keeps an error that the program makes the same way in both
    // directions from going unnoticed.
    ASSERT_EQ(run(openssl("-d", temp.file("level.plist"), temp.file("back.xml"))), 0) << output;
    EXPECT_EQ(test::TempDir::read(temp.file("back.xml")), PLIST_TEXT);
}

TEST_F(PlistTool, DecodesWhatTheStandardCipherEnciphers)
{
    const std::string plain = temp.write("level.xml", PLIST_TEXT);
    ASSERT_EQ(run(openssl("-e", plain, temp.file("level.plist"))), 0) << output;
    ASSERT_EQ(run(plist(KEY, "decode " + temp.file("level.plist") + " " + temp.file("back.xml"))), 0)
        << output;
    EXPECT_EQ(test::TempDir::read(temp.file("back.xml")), PLIST_TEXT);
}

TEST_F(PlistTool, RefusesWrongKeyAndBadXmlWithMessage)
{
    const std::string plain = temp.write("level.xml", PLIST_TEXT);
    ASSERT_EQ(run(plist(KEY, "encode " + plain + " " + temp.file("level.plist"))), 0) << output;

    // Key and text are fixed, so the wrong key yields the same garbage each time and the outcome
    // does not vary between runs.
    EXPECT_EQ(run(plist(OTHER_KEY, "decode " + temp.file("level.plist") + " " + temp.file("x.xml"))), 1);
    EXPECT_NE(output.find("wrong key"), std::string::npos) << output;

    // The key element is closed by the wrong tag and the plist element is never closed.
    const std::string broken = temp.write("broken.xml", "<plist version=\"1.0\"><dict><key>a</dict>");
    EXPECT_EQ(run(plist(KEY, "encode " + broken + " " + temp.file("y.plist"))), 1);
    EXPECT_FALSE(output.empty());
    // Output holds the last run alone, so this searches what the refused encode printed.
    EXPECT_EQ(output.find(KEY), std::string::npos) << "the key is never shown";
}

} // namespace

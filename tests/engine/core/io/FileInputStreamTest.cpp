/*
 * Checks an input stream over assets that are fetched from Java through the host renderer. The
 * tests write assets into the fixture's folder, open them by relative name, and expect failures on
 * the Java side to arrive as one kind of io::IOException. They depend on the globals s_env and
 * s_activityObject that the fixture sets, and one test swaps them to provoke errors.
 */
#include "io/FileInputStream.h"

#include "AssetHostFixture.h"
#include "io/IOException.h"

#include <string>

namespace
{

using FileInputStream = test::AssetHostFixture;

// Includes zero, line ends and bytes above 127, so any text conversion on the way from Java would
// show.
std::string everyByteValue()
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
    {
        bytes.push_back(static_cast<char>(i));
    }
    return bytes;
}

// Returns the message of the failed open, or "opened" if it succeeds. Exceptions of other types
// pass through and fail the test.
std::string openFailureOf(const std::string& name)
{
    try
    {
        io::FileInputStream stream(lang::String(name.c_str()));
    }
    catch (const io::IOException& error)
    {
        return error.getMessage().format().c_str();
    }
    return "opened";
}

TEST_F(FileInputStream, YieldsExactlyTheAssetBytes)
{
    const std::string bytes = everyByteValue();
    assets.write("Data/x.bin", bytes);
    io::FileInputStream stream(lang::String("Data/x.bin"));
    EXPECT_EQ("Data/x.bin", std::string(stream.toString().c_str()));
    ASSERT_EQ(256, stream.available());

    // The buffer is larger than the asset, so the read must stop at 256 and report that number.
    std::string read(300, '?');
    EXPECT_EQ(256, stream.read(&read[0], 300));
    EXPECT_EQ(bytes, read.substr(0, 256));
    EXPECT_EQ(0, stream.available());

    EXPECT_TRUE(stream.seek(250, io::InputStream::SEEK_FROM_START));
    EXPECT_EQ(4, stream.skip(4));
    EXPECT_EQ(2, stream.available());
}

TEST_F(FileInputStream, EmptyAssetHasNothingAvailable)
{
    assets.write("Data/empty.bin", "");
    io::FileInputStream stream(lang::String("Data/empty.bin"));
    EXPECT_EQ(0, stream.available());
}

TEST_F(FileInputStream, MissingAssetFailsToOpen)
{
    // A 200-character name, too long to be quoted whole: the message keeps its last 124 characters
    // after "... ".
    const std::string longName = "Data/" + std::string(195, 'm');
    EXPECT_EQ("Failed to open Data/missing.bin", openFailureOf("Data/missing.bin"));
    EXPECT_EQ("Failed to open ... " + longName.substr(longName.size() - 124), openFailureOf(longName));
    // Not modified UTF-8, so never handed to Java.
    EXPECT_EQ("Failed to open \xF0\x9F\x8E\x88.bin", openFailureOf("\xF0\x9F\x8E\x88.bin"));
    // C3 starts a two-byte sequence, but "(" cannot continue it.
    EXPECT_EQ("Failed to open \xC3(.bin", openFailureOf("\xC3(.bin"));
}

TEST_F(FileInputStream, JavaFailureIsClearedAndReportedAsOpenFailure)
{
    // An object without readFile: the method lookup raises a Java error.
    JNIEnv* const env = renderer->env();
    const jclass objectClass = env->FindClass("java/lang/Object");
    const jobject plainObject = env->AllocObject(objectClass);
    s_activityObject = plainObject;
    EXPECT_EQ("Failed to open Data/x.bin", openFailureOf("Data/x.bin"));
    // A pending Java exception would disturb later JNI calls, so the failed open must have cleared
    // it.
    EXPECT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(plainObject);
    env->DeleteLocalRef(objectClass);

    // Without an environment the open fails with the same message. The local env is used for the
    // cleanup above, so that does not depend on the global.
    s_env = nullptr;
    EXPECT_EQ("Failed to open Data/x.bin", openFailureOf("Data/x.bin"));
}

TEST_F(FileInputStream, JniChecksReportNothing)
{
    assets.write("Data/x.bin", "x");
    // Starts after the asset is written, so the capture covers the stream's work and little else.
    test::CapturedOutput output;
    {
        io::FileInputStream stream(lang::String("Data/x.bin"));
    }
    // The failing opens matter as much as the good one, since they take the error paths through
    // JNI.
    openFailureOf("Data/missing.bin");
    openFailureOf("../outside.bin");
    // Reading the text also restores the real output, so the messages of failed checks below are
    // visible.
    const std::string text = output.text();
    EXPECT_EQ(std::string::npos, text.find("native method")) << text;
    EXPECT_EQ(std::string::npos, text.find("JNI")) << text;
}

} // namespace

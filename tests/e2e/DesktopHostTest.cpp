#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <png.h>

#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

struct Screenshot
{
    bool ok = false;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    std::array<int, 4> pixel(int x, int y) const
    {
        const size_t at = (static_cast<size_t>(y) * width + x) * 4;
        return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
    }
};

Screenshot readPng(const std::string& path)
{
    Screenshot shot;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return shot;
    image.format = PNG_FORMAT_RGBA;
    shot.rgba.resize(PNG_IMAGE_SIZE(image));
    shot.ok = png_image_finish_read(&image, nullptr, shot.rgba.data(), 0, nullptr) != 0;
    shot.width = static_cast<int>(image.width);
    shot.height = static_cast<int>(image.height);
    return shot;
}

// The real host: a JVM running the host classes on the built library, headless.
class DesktopHostTest : public ::testing::Test
{
protected:
    DesktopHostTest() { temp.write("assets/Data/.keep", ""); }

    int runHost(const std::string& arguments)
    {
        // JNI checking on in the host's JVM too: the library's calls must pass it.
        const std::string command = "JAVA_TOOL_OPTIONS=-Xcheck:jni " + std::string(LU4M_BIN_DIR) +
                                    "/lu4m-host --headless --assets " + temp.file("assets") + " --data-dir " +
                                    temp.file("data") + " " + arguments + " >" + temp.file("host.out") +
                                    " 2>&1";
        const int status = std::system(command.c_str());
        output = test::TempDir::read(temp.file("host.out"));
        EXPECT_EQ(output.find("in native method"), std::string::npos) << output;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    test::TempDir temp;
    std::string output;
};

TEST_F(DesktopHostTest, DrawsFramesHeadlessAndTakesScreenshot)
{
    ASSERT_EQ(runHost("--width 96 --height 64 --frames 4 --screenshot 2:" + temp.file("shot.png")), 0)
        << output;
    const Screenshot shot = readPng(temp.file("shot.png"));
    ASSERT_TRUE(shot.ok) << output;
    EXPECT_EQ(shot.width, 96);
    EXPECT_EQ(shot.height, 64);
    // The library's frame is cleared to its background colour everywhere.
    for (const auto& at : {std::array<int, 2>{0, 0}, {95, 63}, {48, 32}})
    {
        const auto rgba = shot.pixel(at[0], at[1]);
        EXPECT_NEAR(rgba[0], 32, 1);
        EXPECT_NEAR(rgba[1], 64, 1);
        EXPECT_NEAR(rgba[2], 128, 1);
        EXPECT_EQ(rgba[3], 255);
    }
}

TEST_F(DesktopHostTest, RunsInputScriptToItsQuitLine)
{
    temp.write("input.txt", "# a tap, the back key, a pause and a link, then quit\n"
                            "set canOpenEmail false\n"
                            "1 touch down 10 20\n"
                            "2 touch move 12 22\n"
                            "3 touch up 12 22\n"
                            "3 key 4 down\n"
                            "4 key 4 up\n"
                            "5 pause\n"
                            "6 resume\n"
                            "7 url svemo://example.invalid/level\n"
                            "8 screenshot " +
                                temp.file("late.png") +
                                "\n"
                                "9 quit\n");
    ASSERT_EQ(runHost("--frames 1000 --script " + temp.file("input.txt")), 0) << output;
    EXPECT_TRUE(readPng(temp.file("late.png")).ok) << output;
}

TEST_F(DesktopHostTest, RejectsMalformedScriptNamingTheLine)
{
    temp.write("bad.txt", "1 touch down 10 20\n2 wiggle\n");
    EXPECT_NE(runHost("--frames 5 --script " + temp.file("bad.txt")), 0);
    EXPECT_NE(output.find('2'), std::string::npos) << output;
    EXPECT_EQ(output.find("Exception in thread"), std::string::npos) << output;
}

TEST_F(DesktopHostTest, AFixedFrameTimeIsMillisecondsUpToTheLongestFrame)
{
    EXPECT_EQ(runHost("--frame-time 16.667 --frames 3"), 0) << output;
    for (const char* refused : {"0", "100.5", "-1", "1e1", "fast"})
    {
        EXPECT_NE(runHost(std::string("--frame-time ") + refused + " --frames 3"), 0) << refused;
        EXPECT_NE(output.find("--frame-time takes milliseconds above 0 and at most 100, not '" +
                              std::string(refused) + "'"),
                  std::string::npos)
            << output;
    }
}

} // namespace

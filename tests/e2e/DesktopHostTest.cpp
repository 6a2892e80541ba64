#include "support/Picture.h"
#include "support/TempDir.h"
#include "support/WavFormat.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using Lines = std::vector<std::string>;

Lines linesOf(const std::string& text)
{
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
    {
        lines.push_back(line);
    }
    return lines;
}

// The real host: a JVM running the host classes on the built library and asset tree, headless, with its
// log of the calls into Java and the sound it plays recorded to files.
class DesktopHostTest : public ::testing::Test
{
protected:
    int runHost(const std::string& arguments)
    {
        // JNI checking on in the host's JVM too: the library's calls must pass it.
        const std::string command = "JAVA_TOOL_OPTIONS='-Xcheck:jni -Dlu4m.host.log=" + temp.file("host.log") +
                                    " -Dlu4m.audio.device=none -Dlu4m.audio.wav=" + temp.file("sound.wav") +
                                    "' " + std::string(LU4M_BIN_DIR) + "/lu4m-host --headless --assets " +
                                    LU4M_ASSET_TREE + " --data-dir " + temp.file("data") + " " + arguments +
                                    " >" + temp.file("host.out") + " 2>&1";
        const int status = std::system(command.c_str());
        output = test::TempDir::read(temp.file("host.out"));
        log = linesOf(test::TempDir::read(temp.file("host.log")));
        EXPECT_EQ(output.find("in native method"), std::string::npos) << output;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The first line from `from` on that starts with the prefix; -1 for none.
    int find(const std::string& prefix, int from = 0) const
    {
        for (int i = std::max(from, 0); i < static_cast<int>(log.size()); ++i)
        {
            if (log[i].rfind(prefix, 0) == 0)
            {
                return i;
            }
        }
        return -1;
    }

    test::TempDir temp;
    std::string output;
    Lines log;
};

TEST_F(DesktopHostTest, SplashLeadsToTheMainMenuWithItsMusic)
{
    ASSERT_EQ(runHost("--width 480 --height 320 --fps 30 --frames 180 --screenshot 179:" + temp.file("menu.png")),
              0)
        << output;
    const int session = find("FlurryAgent.onStartSession keyLength=20");
    const int customer = find("FlurryAgent.onEvent Customer String {ID=androidmarket}", session);
    const int device = find("FlurryAgent.onEvent Device Info {Hardware Model=", customer);
    const int boot = find("FlurryAgent.onEvent Loading Time - Boot to Splash {seconds=", device);
    const int menu = find("FlurryAgent.onEvent Loading Time - Splash to Menu {seconds=", boot);
    ASSERT_GE(session, 0) << output;
    EXPECT_GT(customer, session);
    ASSERT_GT(device, customer);
    EXPECT_NE(log[device].find(", OS Version="), std::string::npos) << log[device];
    EXPECT_GT(boot, device);
    EXPECT_GT(menu, boot);
    EXPECT_GE(find("AudioOutput.<init> 16000 2 16 16384"), 0) << "the game's sound format";

    const std::string sound = test::TempDir::read(temp.file("sound.wav"));
    const test::WavFormat format = test::WavFormat::of(sound);
    EXPECT_TRUE(format.riff);
    EXPECT_EQ(format.samplesPerSecond, 16000u);
    EXPECT_EQ(format.channels, 2u);
    EXPECT_GT(test::WavFormat::peak(sound), 1000) << "the main menu plays its theme";

    const test::Picture shot = test::Picture::fromPng(temp.file("menu.png"));
    ASSERT_EQ(shot.width(), 480) << output;
    EXPECT_EQ(shot.height(), 320);
    EXPECT_EQ(shot.at(2, 2), (test::Picture::Rgba{0x2E, 0x7D, 0x32, 0xFF})) << "the main menu's colour";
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
    EXPECT_GT(test::Picture::fromPng(temp.file("late.png")).width(), 0) << output;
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

/*
 * Starts the built ui-gallery program on the built assets and judges the splash screen by exit
 * status, printed events and the colour of one pixel in its screenshots. shots() asks for pictures
 * under the names that loadingPage() later opens, so a frame has to be requested in run() before
 * it can be checked.
 */
#include "support/Picture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace
{

// The game's splash screen in the gallery over the built asset tree, at 1/60 s a frame.
class UiGallerySplash : public ::testing::Test
{
protected:
    int run(const std::string& arguments)
    {
        const std::string command = std::string(LU4M_BIN_DIR) + "/ui-gallery --assets " + LU4M_ASSET_TREE +
                                    " " + arguments + " >" + temp.file("out.txt") + " 2>" +
                                    temp.file("err.txt");
        const int status = std::system(command.c_str());
        output = test::TempDir::read(temp.file("out.txt"));
        errors = test::TempDir::read(temp.file("err.txt"));
        // -1 stands for a run that did not end by exiting, and equals no status expected here.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Whether the frame's screenshot shows the loading page: its sky in the top-left corner.
    bool loadingPage(int frame)
    {
        const test::Picture picture =
            test::Picture::fromPng(temp.file("frame" + std::to_string(frame) + ".png"));
        EXPECT_EQ(picture.width(), 1024) << frame;
        // A picture without width has no pixel to look at. The check above has then already
        // failed, so the false result cannot pass for the legal page.
        const test::Picture::Rgba corner = picture.width() > 0 ? picture.at(20, 20) : test::Picture::Rgba{};
        return corner[0] == 0x8F && corner[1] == 0xC1 && corner[2] == 0xF0;
    }

    std::string shots(std::initializer_list<int> frames)
    {
        std::string options;
        for (const int frame : frames)
        {
            // The leading space lets the result be appended straight to other arguments.
            options += " --screenshot " + std::to_string(frame) + ":" +
                       temp.file("frame" + std::to_string(frame) + ".png");
        }
        return options;
    }

    test::TempDir temp;
    std::string output;
    std::string errors;
};

TEST_F(UiGallerySplash, TheLegalPageGivesWayToTheLoadingPageAfterTwoSeconds)
{
    // Two seconds are 120 frames, so 115 and 125 lie five frames on either side of the change.
    ASSERT_EQ(run("--groups 0,1 --scene SplashScene --frames 130" + shots({1, 60, 115, 125})), 0) << errors;
    EXPECT_EQ(output, "{\"frame\":0,\"event\":\"stack\",\"scenes\":[\"SplashScene\"]}\n");
    EXPECT_FALSE(loadingPage(1));
    EXPECT_FALSE(loadingPage(60));
    EXPECT_FALSE(loadingPage(115));
    EXPECT_TRUE(loadingPage(125));
}

TEST_F(UiGallerySplash, ATapOnTheLegalPageShowsTheLoadingPageAtOnce)
{
    // The tap ends at frame 31, long before frame 120, where time alone would bring the loading
    // page.
    temp.write("tap.txt", "30 touch down 512 384\n31 touch up 512 384\n");
    ASSERT_EQ(run("--groups 0,1 --scene SplashScene --frames 50 --script " + temp.file("tap.txt") +
                  shots({29, 45})),
              0)
        << errors;
    EXPECT_FALSE(loadingPage(29));
    EXPECT_TRUE(loadingPage(45));
}

TEST_F(UiGallerySplash, GroupsAndScenesAreChecked)
{
    EXPECT_EQ(run("--groups 0,14 --scene SplashScene --frames 1"), 1);
    EXPECT_EQ(errors, "ui-gallery: --groups takes group numbers 0 to 13 separated by commas\n");
    EXPECT_EQ(run("--groups 0,,1 --frames 1"), 1);
    EXPECT_EQ(run("--scene ../x --frames 1"), 1);
    // The arguments are well-formed here; the scene is looked up once group 0 is in, and is not
    // there.
    EXPECT_EQ(run("--groups 0 --scene MainMenuScene --frames 1"), 1);
    EXPECT_EQ(errors, "ui-gallery: no scene MainMenuScene is registered after the groups\n");
}

} // namespace

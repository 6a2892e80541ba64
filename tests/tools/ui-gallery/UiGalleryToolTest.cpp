/*
 * Runs the built ui-gallery program with a layout, a script of touches and keys and a fixed number
 * of frames, then checks exit status, printed events, error text, screenshots and sound. Layouts
 * are put together by small XML helpers, enciphered by the plist tool and placed in an asset tree
 * in a temporary folder, which run() hands to the program. UiGalleryResources adds pictures, a
 * font and texts to that tree. Time is counted in frames of 1/60 s, so the frame number of an
 * event can be compared exactly.
 */
#include "ImageFixtures.h"
#include "ResourceTestSupport.h"
#include "game/FontChunk.h"
#include "support/Picture.h"
#include "support/TempDir.h"
#include "support/WavFormat.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

namespace
{

// A widget of class View with the keys after its class.
std::string widget(const std::string& name, const std::string& keys)
{
    // The keys are inserted as they stand and may be the results of several helpers joined,
    // subviews included.
    return "<key>" + name + "</key><dict><key>Class</key><string>View</string>" + keys + "</dict>";
}

std::string frame(int x, int y, int w, int h)
{
    return "<key>X</key><integer>" + std::to_string(x) + "</integer><key>Y</key><integer>" +
           std::to_string(y) + "</integer><key>W</key><integer>" + std::to_string(w) +
           "</integer><key>H</key><integer>" + std::to_string(h) + "</integer>";
}

// The colour of a screenshot at (x, y), y from the top, as "r,g,b".
std::string rgb(const test::Picture& picture, int x, int y)
{
    const test::Picture::Rgba pixel = picture.at(x, y);
    return std::to_string(pixel[0]) + "," + std::to_string(pixel[1]) + "," + std::to_string(pixel[2]);
}

// The tool over an asset tree of the test's own: the project's keys file and the layouts it writes,
// enciphered as the asset build does.
class UiGalleryTool : public ::testing::Test
{
protected:
    // The tree needs its own copy of the keys file: without it the program ends with an error, as
    // AnAssetTreeWithoutKeysEndsTheRun shows.
    UiGalleryTool()
    {
        temp.write("assets/config/keys.txt",
                   test::TempDir::read(std::string(LU4M_SOURCE_DIR) + "/assets/config/keys.txt"));
    }

    void layout(const std::string& name, const std::string& scenes)
    {
        const std::string plain = temp.write(
            name + ".plain.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                                 "<key>Scenes</key><dict>" +
                                     scenes + "</dict></dict></plist>");
        // Writing an empty file creates the XML folder, which has to be there before plist writes
        // its output.
        temp.write("assets/Data/Common/XML/.keep", "");
        const std::string command = std::string(LU4M_BIN_DIR) + "/plist encode " + plain + " " +
                                    temp.file("assets/Data/Common/XML/" + name + ".xml");
        // A fatal failure in a helper returns from the helper alone. The test goes on, and its
        // run() then lacks the layout.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    int run(const std::string& arguments)
    {
        // Output and errors go to files of fixed names, and both texts are replaced by each run,
        // so they have to be checked before the next call.
        const std::string command = std::string(LU4M_BIN_DIR) + "/ui-gallery --assets " +
                                    (assets.empty() ? temp.file("assets") : assets) + " " + arguments + " >" +
                                    temp.file("out.txt") + " 2>" + temp.file("err.txt");
        const int status = std::system(command.c_str());
        output = test::TempDir::read(temp.file("out.txt"));
        errors = test::TempDir::read(temp.file("err.txt"));
        EXPECT_EQ(output.find("WARNING"), std::string::npos) << output;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    test::TempDir temp;
    // The asset tree the tool reads; empty for the test's own.
    std::string assets;
    std::string output;
    std::string errors;
};

TEST_F(UiGalleryTool, ATapPushesTheSecondSceneAndTheBackKeyPopsIt)
{
    layout("Nav",
           "<key>Home</key><dict>" +
               widget("Open", frame(100, 100, 200, 100) + "<key>OnTap</key><string>push Details</string>") +
               "</dict><key>Details</key><dict>" + widget("Close", frame(0, 0, 50, 50)) + "</dict>");
    // (150, 150) lies in Open, which spans (100, 100) to (300, 200); its tap counts on release, at
    // frame 3. Key 4 is Android's back key: at frame 10 it pops Details, and at frame 20 Home is
    // the last scene and stays. The final tap at (10, 10) lies inside Close of Details but outside
    // Open.
    temp.write("script.txt", "2 touch down 150 150\n3 touch up 150 150\n"
                             "10 key 4 down\n11 key 4 up\n"
                             "20 key 4 down\n21 key 4 up\n"
                             "30 touch down 10 10\n31 touch up 10 10\n");
    ASSERT_EQ(run("--layout Nav --frames 40 --script " + temp.file("script.txt")), 0) << errors;
    EXPECT_EQ(output, "{\"frame\":0,\"event\":\"stack\",\"scenes\":[\"Home\"]}\n"
                      "{\"frame\":3,\"event\":\"tap\",\"view\":\"Open\"}\n"
                      "{\"frame\":3,\"event\":\"stack\",\"scenes\":[\"Home\",\"Details\"]}\n"
                      "{\"frame\":10,\"event\":\"stack\",\"scenes\":[\"Home\"]}\n")
        << "the back key with one scene is consumed, and the tap at frame 30 lands on no widget";
}

// The shipped gallery over the built asset tree: its widgets scene, pushed by a button, answers a
// single-button dialog's back key with "canceled" and a two-button one's with "confirmed", turns a page
// on a drag, confirms the legal dialog's button, hides the loading dialog on a tap beside its panel, and
// reports typed text.
TEST_F(UiGalleryTool, TheShippedWidgetsPressPageTypeAndAnswerDialogs)
{
    assets = LU4M_ASSET_TREE;
    // The taps go to Widgets, Tell, Ask, Legal, the button of the legal dialog, Wait, a spot
    // beside the loading panel and the text field. A press is reported 9 frames after the release,
    // so the answer to a dialog has to come later than that: Tell is released at 31 and pressed at
    // 40, and the back key follows at 60. Input sent sooner would arrive before the dialog is
    // open.
    temp.write("script.txt", "2 touch down 150 78\n3 touch up 150 78\n"
                             "30 touch down 390 678\n31 touch up 390 678\n60 key 4 down\n61 key 4 up\n"
                             "70 touch down 150 678\n71 touch up 150 678\n90 key 4 down\n91 key 4 up\n"
                             "100 touch down 700 260\n101 touch move 600 260\n102 touch move 500 260\n"
                             "103 touch move 400 260\n104 touch up 400 260\n"
                             "130 touch down 630 678\n131 touch up 630 678\n160 touch down 512 582\n"
                             "161 touch up 512 582\n180 touch down 870 678\n181 touch up 870 678\n"
                             "210 touch down 100 300\n211 touch up 100 300\n"
                             "230 touch down 300 478\n231 touch up 300 478\n235 text Hi\n");
    const std::string dialog = temp.file("dialog.png");
    const std::string legal = temp.file("legal.png");
    const std::string loading = temp.file("loading.png");
    const std::string paged = temp.file("paged.png");
    // The pictures fall between events: 20 after the Widgets scene came in at 12, 50 while Notice
    // is open (40 to 60), 150 during Terms (140 to 170), 200 during Loading (190 to 211) and 240
    // after the last dialog. Frames count from 0, so the last picture needs 241 of them.
    ASSERT_EQ(run("--width 1024 --height 768 --frames 241 --script " + temp.file("script.txt") +
                  " --screenshot 20:" + temp.file("before.png") + " --screenshot 50:" + dialog +
                  " --screenshot 150:" + legal + " --screenshot 200:" + loading + " --screenshot 240:" + paged),
              0)
        << errors;
    // The whole output is compared, so an extra event fails as well as a missing one. The drag
    // released at 104 settles at 123 on page 1, the second, since pages count from 0. Typed text
    // is reported after each character with all the text so far.
    EXPECT_EQ(output, "{\"frame\":0,\"event\":\"stack\",\"scenes\":[\"Home\"]}\n"
                      "{\"frame\":3,\"event\":\"aboutToPress\",\"view\":\"Widgets\"}\n"
                      "{\"frame\":12,\"event\":\"pressed\",\"view\":\"Widgets\"}\n"
                      "{\"frame\":12,\"event\":\"stack\",\"scenes\":[\"Home\",\"Widgets\"]}\n"
                      "{\"frame\":31,\"event\":\"aboutToPress\",\"view\":\"Tell\"}\n"
                      "{\"frame\":40,\"event\":\"pressed\",\"view\":\"Tell\"}\n"
                      "{\"frame\":60,\"event\":\"canceled\",\"view\":\"Notice\"}\n"
                      "{\"frame\":71,\"event\":\"aboutToPress\",\"view\":\"Ask\"}\n"
                      "{\"frame\":80,\"event\":\"pressed\",\"view\":\"Ask\"}\n"
                      "{\"frame\":90,\"event\":\"confirmed\",\"view\":\"Question\"}\n"
                      "{\"frame\":123,\"event\":\"page\",\"view\":\"Pages\",\"page\":1}\n"
                      "{\"frame\":131,\"event\":\"aboutToPress\",\"view\":\"Legal\"}\n"
                      "{\"frame\":140,\"event\":\"pressed\",\"view\":\"Legal\"}\n"
                      "{\"frame\":170,\"event\":\"confirmed\",\"view\":\"Terms\"}\n"
                      "{\"frame\":181,\"event\":\"aboutToPress\",\"view\":\"Wait\"}\n"
                      "{\"frame\":190,\"event\":\"pressed\",\"view\":\"Wait\"}\n"
                      "{\"frame\":211,\"event\":\"tap\",\"view\":\"Loading\"}\n"
                      "{\"frame\":235,\"event\":\"text\",\"view\":\"Name\",\"text\":\"H\"}\n"
                      "{\"frame\":235,\"event\":\"text\",\"view\":\"Name\",\"text\":\"Hi\"}\n")
        << "the press completes after the release zoom, which waits for the press zoom";
    // Beside the title, the first page shows before the dialog and the panel while it is open; the wide
    // legal panel reaches further left, and the loading panel covers the text field.
    const std::string firstPage = "220,180,90";
    // The dialogs share this panel colour, so the colour of a point tells whether a panel covers
    // it.
    const std::string panel = "246,235,217";
    const test::Picture before = test::Picture::fromPng(temp.file("before.png"));
    const test::Picture open = test::Picture::fromPng(dialog);
    EXPECT_EQ(rgb(before, 250, 300), firstPage);
    EXPECT_EQ(rgb(open, 250, 300), panel);
    EXPECT_EQ(rgb(open, 150, 300), firstPage);
    EXPECT_EQ(rgb(test::Picture::fromPng(legal), 150, 300), panel);
    EXPECT_EQ(rgb(test::Picture::fromPng(loading), 250, 470), panel);
    // After the drag the second page fills the scroll view, the dialogs are gone, and the page control's
    // middle dot of three is the active one.
    const test::Picture after = test::Picture::fromPng(paged);
    EXPECT_EQ(rgb(after, 250, 300), "90,160,220");
    EXPECT_EQ(rgb(after, 512, 260), "90,160,220");
    EXPECT_NE(rgb(after, 250, 470), panel);
    const std::string active = "255,255,255";
    const std::string inactive = "154,163,174";
    EXPECT_EQ(rgb(before, 484, 414), active);
    EXPECT_EQ(rgb(before, 512, 414), inactive);
    EXPECT_EQ(rgb(after, 484, 414), inactive);
    EXPECT_EQ(rgb(after, 512, 414), active);
}

std::string colour(int r, int g, int b)
{
    // Alpha is fixed at 255, so a screenshot holds exactly the colour given and nothing below
    // shines through.
    return "<key>BackgroundColor</key><dict><key>R</key><integer>" + std::to_string(r) +
           "</integer><key>G</key><integer>" + std::to_string(g) + "</integer><key>B</key><integer>" +
           std::to_string(b) + "</integer><key>A</key><integer>255</integer></dict>";
}

std::string anchor(const char* h, const char* v, const std::string& target = "")
{
    // '%' marks where side() puts the edge. The first '%' is the one replaced, and the target's
    // name stands before the mark, so a name must not contain one.
    const std::string view = target.empty() ? ""
                                            : "<key>View</key><dict><key>Name</key><string>" + target +
                                                  "</string><key>Target</key><string>%</string></dict>";
    auto side = [&](const char* self)
    {
        // Works on a copy because side() runs for both H and V, and the second call still needs
        // the mark. With ("RIGHT", "TOP", "Centre") H gets RIGHT as Self and as Target and V gets
        // TOP as both, which brings the two top right corners together.
        std::string text = view;
        const size_t mark = text.find('%');
        if (mark != std::string::npos)
        {
            text.replace(mark, 1, self);
        }
        return "<dict><key>Self</key><string>" + std::string(self) + "</string>" + text + "</dict>";
    };
    return "<key>Anchor</key><dict><key>H</key>" + side(h) + "<key>V</key>" + side(v) + "</dict>";
}

TEST_F(UiGalleryTool, ScreenshotsShowAnchoredViewsWhereTheyArePlacedAndAMoveHalfWayAtMidTime)
{
    // Covers the full width and height, so a pixel that no other view covers has this blue. It is
    // listed first, and the others are drawn over it.
    const std::string background =
        "<key>Relative</key><dict><key>W</key><real>100</real><key>H</key><real>100</real>"
        "</dict>" +
        colour(32, 64, 128);
    // Child is 40 x 20 and its right edge meets that of Centre, so it covers (260, 100) to (300,
    // 120).
    const std::string child =
        widget("Child", frame(0, 0, 40, 20) + colour(240, 220, 40) + anchor("RIGHT", "TOP", "Centre"));
    layout("Shots",
           "<key>Home</key><dict>" + widget("Background", background) +
               widget("Corner", frame(-10, -10, 100, 50) + colour(220, 40, 40) + anchor("RIGHT", "BOTTOM")) +
               widget("Centre", frame(0, 0, 200, 100) + colour(60, 180, 90) + anchor("HCENTER", "VCENTER") +
                                    "<key>Subviews</key><dict>" + child + "</dict>") +
               widget("Mover", frame(20, 220, 40, 40) + colour(255, 255, 255) +
                                   "<key>Animate</key><dict><key>X</key><real>220</real><key>Duration</key>"
                                   "<real>1</real></dict>") +
               "</dict>");
    const std::string half = temp.file("half.png");
    const std::string end = temp.file("end.png");
    // Frame 30 is half a second into the one-second move, and frame 61 is just past its end; 62
    // frames are the fewest that reach it.
    ASSERT_EQ(run("--layout Shots --width 400 --height 300 --frames 62 --screenshot 30:" + half +
                  " --screenshot 61:" + end),
              0)
        << errors;
    const test::Picture mid = test::Picture::fromPng(half);
    ASSERT_EQ(mid.width(), 400);
    ASSERT_EQ(mid.height(), 300);
    // The points below lie two or three pixels from the edges they check, so a slightly blurred
    // edge does no harm while a larger shift fails.
    const std::string blue = "32,64,128";
    // The corner view 10 pixels in from the bottom right: (290, 240) to (390, 290).
    EXPECT_EQ(rgb(mid, 292, 242), "220,40,40");
    EXPECT_EQ(rgb(mid, 388, 288), "220,40,40");
    EXPECT_EQ(rgb(mid, 288, 242), blue);
    EXPECT_EQ(rgb(mid, 392, 288), blue);
    // The centred view, (100, 100) to (300, 200), with its child on its top right corner.
    EXPECT_EQ(rgb(mid, 102, 198), "60,180,90");
    EXPECT_EQ(rgb(mid, 98, 150), blue);
    EXPECT_EQ(rgb(mid, 262, 102), "240,220,40");
    EXPECT_EQ(rgb(mid, 298, 118), "240,220,40");
    EXPECT_EQ(rgb(mid, 258, 102), "60,180,90");
    // Half of the way from x 20 to x 220: at 120.
    EXPECT_EQ(rgb(mid, 123, 240), "255,255,255");
    EXPECT_EQ(rgb(mid, 157, 240), "255,255,255");
    EXPECT_EQ(rgb(mid, 117, 240), blue);
    EXPECT_EQ(rgb(mid, 163, 240), blue);
    const test::Picture last = test::Picture::fromPng(end);
    EXPECT_EQ(rgb(last, 223, 240), "255,255,255");
    EXPECT_EQ(rgb(last, 217, 240), blue);
}

TEST_F(UiGalleryTool, BadArgumentsLayoutsAndScriptsEndTheRunNamingThem)
{
    layout("Good", "<key>Home</key><dict/>");
    // This layout is enciphered properly, so it gets as far as the layout reader and fails there
    // on its class.
    layout("BadClass",
           "<key>Home</key><dict><key>W</key><dict><key>Class</key><string>Knob</string></dict></dict>");
    temp.write("bad-script.txt", "1 touch down 1 1\n2 wiggle\n");
    struct Case
    {
        std::string arguments;
        std::string message;
    };
    // The error text is compared whole, one line for each case. "../Good" is refused although Good
    // exists, because the option takes a name and not a path; "de-DE" fails on its hyphen.
    const Case cases[] = {
        {"--bogus", "ui-gallery: unknown option --bogus (see --help)\n"},
        {"--layout ../Good", "ui-gallery: --layout takes a name of letters, digits, '_' and '-'\n"},
        {"--frames 0", "ui-gallery: --frames takes a whole number from 1, not '0'\n"},
        {"--locale de-DE", "ui-gallery: --locale takes a code such as de or de_DE, not 'de-DE'\n"},
        {"--screenshot 5", "ui-gallery: --screenshot takes FRAME:PATH, not '5'\n"},
        {"--layout Missing", "ui-gallery: Data/Common/XML/Missing.xml: no layout that reads: the asset is "
                             "missing, not enciphered "
                             "with the file key, or no property list\n"},
        {"--layout BadClass",
         "ui-gallery: XML/BadClass.xml: Home/W: class \"Knob\" is none of the gallery's (View, ImageView, Checkbox, LabelView, "
         "OutlineLabelView, HighlightLabelView, Button, ToggleButton, SlidingButton, ScrollView, "
         "PageControl, TextField, ActivityIndicator, LoadingDialog, MessageDialog, InfoDialog)\n"},
        {"--layout Good --script " + temp.file("bad-script.txt"),
         "ui-gallery: cannot read the script " + temp.file("bad-script.txt") + ": " +
             temp.file("bad-script.txt") + " line 2: unknown command 'wiggle'\n"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(run(c.arguments), 1) << c.arguments;
        EXPECT_EQ(errors, c.message) << c.arguments;
    }
    EXPECT_EQ(run("--help"), 0);
    EXPECT_NE(output.find("--layout NAME"), std::string::npos) << output;
}

TEST_F(UiGalleryTool, TheSoundGoesToTheHostsRecordingInTheGamesFormat)
{
    // The scene is empty, so the file and its format do not depend on a widget playing a sound.
    layout("Good", "<key>Home</key><dict/>");
    ASSERT_EQ(run("--layout Good --frames 30 --wav " + temp.file("sound.wav")), 0) << errors;
    const test::WavFormat format = test::WavFormat::of(test::TempDir::read(temp.file("sound.wav")));
    EXPECT_TRUE(format.riff);
    EXPECT_EQ(format.channels, 2u);
    EXPECT_EQ(format.samplesPerSecond, 16000u);
    EXPECT_EQ(format.bitsPerSample, 16u);
}

TEST_F(UiGalleryTool, AnAssetTreeWithoutKeysEndsTheRun)
{
    layout("Good", "<key>Home</key><dict/>");
    std::remove(temp.file("assets/config/keys.txt").c_str());
    EXPECT_EQ(run("--layout Good --frames 1"), 1);
    EXPECT_EQ(errors, "ui-gallery: config/keys.txt: the asset tree holds no keys file\n");
}

// ---- Pictures and texts of the asset tree

using Rgba = std::array<std::uint8_t, 4>;

// An RGBA PNG whose pixels the function gives.
std::string png(int width, int height, const std::function<Rgba(int, int)>& colour)
{
    test::PngFile file;
    file.width = width;
    file.height = height;
    // Rows run from the top, with four bytes to a pixel. append() gets the byte count because a
    // channel of 0 would end a plain C string.
    for (int y = 0; y < height; ++y)
    {
        std::string row;
        for (int x = 0; x < width; ++x)
        {
            const Rgba pixel = colour(x, y);
            row.append(reinterpret_cast<const char*>(pixel.data()), pixel.size());
        }
        file.rows.push_back(row);
    }
    return file.bytes();
}

using gametest::bytesOf;
using gametest::spriteRecord;

// No two of these are equal, so a pixel found by its colour in a screenshot can be tied to one
// picture.
const Rgba Red = {220, 30, 30, 255};
const Rgba Blue = {30, 30, 220, 255};
const Rgba Green = {30, 200, 30, 255};
const Rgba White = {255, 255, 255, 255};

// A tree with a 32 x 16 red sprite "Pic", the localised flags "Flag_EN" (blue) and "Flag_DE" (green), a
// font whose letters are solid white blocks 8 wide, and the texts of "GREETING" in English and German,
// all in "Common/".
class UiGalleryResources : public UiGalleryTool
{
protected:
    UiGalleryResources()
    {
        temp.write("assets/Data/Common/PIC.png", png(32, 16, [](int, int) { return Red; }));
        tools::ResourceFileWriter pic;
        pic.add(gametest::sheetChunk("PIC.png", {spriteRecord("Pic", 0, 0, 32, 16, 0, 0)}));
        temp.write("assets/Data/Common/PIC.dat", bytesOf(pic));

        // Both flags share one image: x 0 to 15 is blue for Flag_EN and 16 to 31 green for
        // Flag_DE, which the records below have to match.
        temp.write("assets/Data/Common/FLAGS.png", png(32, 16, [](int x, int) { return x < 16 ? Blue : Green; }));
        tools::ResourceFileWriter flags;
        flags.add(gametest::sheetChunk("FLAGS.png", {spriteRecord("Flag_EN", 0, 0, 16, 16, 0, 0),
                                                     spriteRecord("Flag_DE", 16, 0, 16, 16, 0, 0)}));
        temp.write("assets/Data/Common/FLAGS.dat", bytesOf(flags));

        // Holds each letter of "Hi" and "HalloWelt" once, in rising character code. A letter's
        // place gives its x in the image: 'i' is the fifth, at 8 * 4 = 32.
        const std::string letters = "HWaeilot";
        // White down to row 11 and clear below, to match the glyph height of 12. Eight letters of
        // 8 pixels take up 64 of the 128 columns.
        temp.write("assets/Data/Common/FONT_1.png",
                   png(128, 16, [](int, int y) { return y < 12 ? White : Rgba{0, 0, 0, 0}; }));
        game::FontChunk font;
        font.image = "FONT_1.png";
        font.leading = 14;
        for (size_t i = 0; i < letters.size(); ++i)
        {
            game::FontChunk::Glyph glyph;
            glyph.code = static_cast<unsigned short>(letters[i]);
            glyph.x = static_cast<short>(8 * i);
            glyph.width = 8;
            glyph.height = 12;
            glyph.baseline = 10;
            font.glyphs.add(glyph);
        }
        tools::ResourceFileWriter fonts;
        fonts.add(font);
        temp.write("assets/Data/Common/FONT_1.dat", bytesOf(fonts));

        tools::ResourceFileWriter text;
        // The texts follow the order of the locales, one list for each, and within a list the
        // order of the keys.
        text.add(gametest::textChunk({"en_EN", "de_DE"}, {"GREETING"}, {{"Hi"}, {"HalloWelt"}}));
        temp.write("assets/Data/Common/localization_android", bytesOf(text));

        // Load has no class: it lists the resources of the scene and is not a widget. The flag
        // view asks for "Flag" and gets Flag_EN or Flag_DE by locale, and the label names the key
        // GREETING instead of the words to show.
        layout("Pictures",
               "<key>Home</key><dict><key>Load</key><dict><key>SpriteSheets</key><array><string>PIC.dat</string>"
               "<string>FLAGS.dat</string></array><key>Fonts</key><array><string>FONT_1.dat</string></array>"
               "<key>Localization</key><true/><key>Common</key><true/></dict>"
               "<key>Pic</key><dict><key>Class</key><string>ImageView</string>" +
                   frame(0, 0, 200, 60) +
                   "<key>Image</key><string>Pic</string><key>DrawMode</key><string>FIT</string></dict>"
                   "<key>Flag</key><dict><key>Class</key><string>ImageView</string>" +
                   frame(300, 0, 10, 10) +
                   "<key>LocalizedImage</key><string>Flag</string></dict>"
                   "<key>Greeting</key><dict><key>Class</key><string>LabelView</string>" +
                   frame(0, 150, 400, 40) +
                   "<key>Font</key><string>FONT_1</string><key>Text</key><string>GREETING</string></dict>"
                   "</dict>");
    }

    test::Picture shot(const char* locale)
    {
        // One file for each locale, so that a second shot does not overwrite the first. Frame 2 is
        // the last of the three.
        const std::string path = temp.file(std::string(locale) + ".png");
        EXPECT_EQ(run(std::string("--layout Pictures --width 400 --height 300 --frames 3 --locale ") + locale +
                      " --screenshot 2:" + path),
                  0)
            << errors;
        return test::Picture::fromPng(path);
    }
};

TEST_F(UiGalleryResources, PicturesAndTextsFollowTheLocale)
{
    // FIT takes the smaller of 200 / 32 = 6.25 and 60 / 16 = 3.75, so the whole picture stays
    // inside its view.
    const test::Picture english = shot("en_EN");
    ASSERT_EQ(english.width(), 400);
    // Fitted into 200 x 60: scaled by 3.75 to 120 x 60, centred at x 40.
    EXPECT_EQ(english.boxOf(Red), (test::Picture::Box{40, 0, 120, 60}));
    EXPECT_EQ(english.count(Red), 120 * 60);
    EXPECT_EQ(rgb(english, 305, 5), "30,30,220");
    // White occurs in the letters alone, so the box around it is as wide as the text: 2 letters of
    // 8 pixels here and 9 letters in German.
    EXPECT_EQ(english.boxOf(White).width, 2 * 8);

    const test::Picture german = shot("de_DE");
    EXPECT_EQ(german.boxOf(Red), (test::Picture::Box{40, 0, 120, 60}));
    EXPECT_EQ(rgb(german, 305, 5), "30,200,30");
    EXPECT_EQ(german.boxOf(White).width, 9 * 8);
    EXPECT_EQ(german.boxOf(White).top, 150);
}

TEST_F(UiGalleryResources, AResourceTheTreeLacksEndsTheRunNamingIt)
{
    // The layout still names FLAGS.dat in its Load entry, so the run has to end there instead of
    // showing the scene without its flag.
    std::remove(temp.file("assets/Data/Common/FLAGS.dat").c_str());
    EXPECT_EQ(run("--layout Pictures --frames 1"), 1);
    EXPECT_NE(errors.find("FLAGS.dat"), std::string::npos) << errors;
}

} // namespace

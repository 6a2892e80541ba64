/*
 * Runs the built datfile program as a separate process and judges it from outside, by exit status,
 * printed text and the files it writes. The fixture's run() stores what the last command printed,
 * and the tests read that before they start the next one. Packing and dumping are checked by a
 * round trip that must reproduce the same bytes. Rendering is checked by drawing small red and
 * green shapes and measuring where they land on the canvas.
 */
#include "common/PngFile.h"
#include "support/Picture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// GoogleTest builds a new fixture for each test, so no test sees the files or the captured text of
// another.
class DatfileTool : public ::testing::Test
{
protected:
    // Returns the exit status, or -1 when the command did not exit normally. The arguments reach
    // the shell unquoted, so paths in them must not contain spaces or shell characters.
    int run(const std::string& arguments)
    {
        const std::string command = std::string(LU4M_BIN_DIR) + "/datfile " + arguments;
        // The two streams go to separate files so that a test can demand an exact error message
        // and an empty output at once.
        const int status =
            std::system((command + " >" + temp.file("out.txt") + " 2>" + temp.file("err.txt")).c_str());
        output = test::TempDir::read(temp.file("out.txt"));
        errors = test::TempDir::read(temp.file("err.txt"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Packs the description, dumps the file, packs the dump, and expects the same file twice.
    void expectRoundTrip(const std::string& name, const std::string& description)
    {
        SCOPED_TRACE(name);
        const std::string json = temp.write(name + ".json", description);
        // A failed ASSERT leaves only this helper, so the test goes on with its next description.
        ASSERT_EQ(run("pack " + json + " " + temp.file(name + ".dat")), 0) << errors;
        ASSERT_EQ(run("dump " + temp.file(name + ".dat")), 0) << errors;
        // The dump is printed to standard output, so it has to be saved before the next run()
        // replaces it.
        const std::string dumped = temp.write(name + ".dump.json", output);
        ASSERT_EQ(run("pack " + dumped + " " + temp.file(name + ".again.dat")), 0) << errors;
        EXPECT_EQ(test::TempDir::read(temp.file(name + ".again.dat")),
                  test::TempDir::read(temp.file(name + ".dat")));
        // Two empty files would also compare equal, so the comparison above proves nothing without
        // this.
        EXPECT_FALSE(test::TempDir::read(temp.file(name + ".dat")).empty());
    }

    test::TempDir temp;
    // Standard output of the latest run(); each call overwrites it.
    std::string output;
    std::string errors;
};

// The second sprite carries -1 and both ends of the signed 16-bit range, 32767 and -32768, so a
// lost sign or a narrower field would show in the round trip.
const char* const SHEET = R"({"tag": "SPRT", "version": 1, "image": "sheet.png", "sprites": [
    {"name": "ball", "x": 64, "y": 0, "w": 32, "h": 16, "px": 16, "py": 8},
    {"name": "rim", "x": -1, "y": 32767, "w": 0, "h": -32768, "px": 0, "py": 0}]})";
// Covers a negative tracking and 65535, the largest character code that fits in 16 bits.
const char* const FONT = R"({"tag": "FONT", "version": 1, "image": "font.png", "leading": 24, "tracking": -1,
    "glyphs": [{"code": 65, "x": 0, "y": 0, "w": 10, "h": 22, "baseline": 20},
               {"code": 65535, "x": 10, "y": 0, "w": 12, "h": 15, "baseline": 10}]})";
// The second composite has no parts, so a count of zero has to survive as well.
const char* const COMP1 = R"({"tag": "COMP", "version": 1, "composites": [
    {"name": "button", "parts": [{"sprite": "ball", "x": 0, "y": 0}, {"sprite": "rim", "x": 10, "y": -8}]},
    {"name": "empty", "parts": []}]})";
// Version 2 gives a composite an "extra" list beside its parts, which the version 1 description
// does not have.
const char* const COMP2 = R"({"tag": "COMP", "version": 2, "composites": [
    {"name": "button", "parts": [{"sprite": "ball", "x": 3, "y": 4}],
     "extra": [{"name": "glow", "a": 1, "b": -2}]}]})";
// The groups follow the order of the locales, and the texts inside a group follow the order of the
// ids. The escaped letter takes a non-ASCII character through the round trip.
const char* const TEXTS = R"({"tag": "TEXT", "version": 1, "locales": ["en_EN", "de_DE"], "ids": ["A", "B"],
    "groups": [["a", "b"], ["\u00e4", ""]]})";
// Gives the content as 12 bytes in hex instead of named fields, under the same tag as the
// description above.
const char* const RAW = R"({"tag": "TEXT", "version": 1, "hex": "4c4441540000000400010000"})";

TEST_F(DatfileTool, PackDumpAndPackAgainGiveTheSameBytes)
{
    expectRoundTrip("sheet", std::string(R"({"legacy": false, "chunks": [)") + SHEET + "]}");
    expectRoundTrip("font", std::string(R"({"legacy": false, "chunks": [)") + FONT + "]}");
    expectRoundTrip("comp1", std::string(R"({"legacy": false, "chunks": [)") + COMP1 + "]}");
    expectRoundTrip("comp2", std::string(R"({"legacy": false, "chunks": [)") + COMP2 + "]}");
    expectRoundTrip("raw", std::string(R"({"legacy": false, "chunks": [)") + RAW + "]}");
    // Here several chunks share one file, two of them with the same tag, and the "legacy" key is
    // left out.
    expectRoundTrip("all", std::string(R"({"chunks": [)") + SHEET + "," + FONT + "," + COMP1 + "," + COMP2 +
                               "," + RAW + "]}");
    // The legacy form is tried with a single chunk per file.
    expectRoundTrip("legacy-sheet", std::string(R"({"legacy": true, "chunks": [)") + SHEET + "]}");
    expectRoundTrip("legacy-font", std::string(R"({"legacy": true, "chunks": [)") + FONT + "]}");
    expectRoundTrip("texts", std::string(R"({"chunks": [)") + SHEET + "," + TEXTS + "]}");
    expectRoundTrip("legacy-texts", std::string(R"({"legacy": true, "chunks": [)") + TEXTS + "]}");
}

TEST_F(DatfileTool, RefusedInputExitsWithTheMessage)
{
    // The length is passed because the bytes contain zeros; without it the string would end after
    // the first four characters.
    const std::string bad = temp.write("bad.dat", std::string("LU4M\0\0\0\x09", 8));
    EXPECT_EQ(run("dump " + bad), 1);
    EXPECT_EQ(errors, "datfile: Malformed LU4M file: " + bad + "\n");
    // A refused file must not leave a partial dump on standard output.
    EXPECT_EQ(output, "");

    const std::string json = temp.write("bad.json", R"({"chunks": [{"tag": "SPRT", "version": 1}]})");
    EXPECT_EQ(run("pack " + json + " " + temp.file("out.dat")), 1);
    // The message names the position of the faulty chunk, counted from 0.
    EXPECT_EQ(errors, "datfile: chunks[0]: missing \"image\"\n");

    EXPECT_EQ(run("dump " + temp.file("none.dat")), 1);
    EXPECT_EQ(errors, "datfile: cannot open " + temp.file("none.dat") + "\n");
    // An unknown command exits with 2 and prints the usage, whereas refused input exits with 1.
    EXPECT_EQ(run("unpack x"), 2);
    EXPECT_NE(errors.find("usage: datfile"), std::string::npos);
}

TEST_F(DatfileTool, RenderDrawsWhereTheAnchorsPutASpriteAndAString)
{
    // A font of a red 10-wide A and a green 12-wide B, and a red 10 x 7 sprite with the pivot (3, 4) inside
    // a larger red field, so that stretching blends no other colour in at its edges.
    std::vector<unsigned char> pixels;
    for (int y = 0; y < 24; ++y)
    {
        for (int x = 0; x < 48; ++x)
        {
            // The A fills x 0 to 9 and the red field x 32 to 47. The sprite below takes x 34 to 43
            // and y 8 to 14, so it has red on every side.
            const bool red = (x < 10 && y < 22) || x >= 32;
            const bool green = x >= 16 && x < 28 && y < 15;
            const unsigned char pixel[4] = {static_cast<unsigned char>(red ? 255 : 0),
                                            static_cast<unsigned char>(green ? 255 : 0), 0,
                                            static_cast<unsigned char>(red || green ? 255 : 0)};
            pixels.insert(pixels.end(), pixel, pixel + 4);
        }
    }
    tools::PngFile::write(temp.file("page.png"), 48, 24, pixels.data());
    const std::string json =
        temp.write("page.json", R"({"chunks": [{"tag": "SPRT", "version": 1, "image": "page.png", "sprites": [
            {"name": "s", "x": 34, "y": 8, "w": 10, "h": 7, "px": 3, "py": 4}]},
            {"tag": "FONT", "version": 1, "image": "page.png", "leading": 0, "tracking": 1, "glyphs": [
            {"code": 65, "x": 0, "y": 0, "w": 10, "h": 22, "baseline": 20},
            {"code": 66, "x": 16, "y": 0, "w": 12, "h": 15, "baseline": 10}]}]})");
    ASSERT_EQ(run("pack " + json + " " + temp.file("page.dat")), 0) << errors;

    struct Case
    {
        const char* options;
        test::Picture::Box box;
    };
    // Each box is x, y, width and height for a 10 x 7 sprite placed at (100, 50). Centring gives x
    // = 100 - 5 = 95 and y = 50 - 3.5 = 46.5, which lands on row 47. The pivot (3, 4) gives (97,
    // 46), and BOTTOM,RIGHT gives (100 - 10, 50 - 7) = (90, 43). With --size the corner stays at
    // (90, 43), so the anchor uses the unstretched size. No anchor puts the top left corner on the
    // point.
    const Case cases[] = {
        {"--anchor VCENTER,HCENTER", {95, 47, 10, 7}},
        {"--anchor BASELINE,HPIVOT", {97, 46, 10, 7}},
        {"--anchor BOTTOM,RIGHT", {90, 43, 10, 7}},
        {"--anchor BOTTOM,RIGHT --size 20,14", {90, 43, 20, 14}},
        {"", {100, 50, 10, 7}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.options);
        ASSERT_EQ(run("render " + temp.file("page.dat") + " --sprite s --at 100,50 " + c.options +
                      " --canvas 160,90 --out " + temp.file("sprite.png")),
                  0)
            << errors;
        const test::Picture picture = test::Picture::fromPng(temp.file("sprite.png"));
        ASSERT_EQ(picture.width(), 160);
        EXPECT_EQ(picture.drawn(), c.box);
        // The red count must equal the area of the box, which excludes holes and blended edge
        // pixels that the box alone would miss.
        EXPECT_EQ(picture.count({255, 0, 0, 255}), c.box.width * c.box.height);
    }

    ASSERT_EQ(run("render " + temp.file("page.dat") +
                  " --text AxB --at 50,60 --anchor TOP,LEFT --canvas 160,90 "
                  "--out " +
                  temp.file("text.png")),
              0)
        << errors;
    const test::Picture text = test::Picture::fromPng(temp.file("text.png"));
    EXPECT_EQ(text.boxOf({255, 0, 0, 255}), (test::Picture::Box{50, 60, 10, 22}));
    // The font has no x, and the expected place shows that it takes no room: the A ends at 60, the
    // tracking adds 1, and the B starts at 61. Vertically the baselines meet at 60 + 20 = 80, so
    // the B starts at 80 - 10 = 70.
    EXPECT_EQ(text.boxOf({0, 255, 0, 255}), (test::Picture::Box{61, 70, 12, 15}));
    EXPECT_EQ(text.at(0, 0), (test::Picture::Rgba{0, 0, 0, 0}));

    // From here on each command is well formed but names something unusable, and each must exit
    // with 1 and its own message.
    EXPECT_EQ(run("render " + temp.file("page.dat") + " --sprite t --at 1,1 --canvas 8,8 --out " +
                  temp.file("x.png")),
              1);
    EXPECT_EQ(errors, "datfile: " + temp.file("page.dat") + " has no sprite t\n");
    // Anchor names are case-sensitive: TOP is accepted above, top is not.
    EXPECT_EQ(run("render " + temp.file("page.dat") +
                  " --sprite s --at 1,1 --anchor top --canvas 8,8 --out " + temp.file("x.png")),
              1);
    EXPECT_EQ(errors, "datfile: Invalid anchor: top\n");
    // Common number parsers accept "nan", so it has to be refused explicitly.
    EXPECT_EQ(run("render " + temp.file("page.dat") + " --sprite s --at nan,1 --canvas 8,8 --out " +
                  temp.file("x.png")),
              1);
    EXPECT_EQ(errors, "datfile: --at needs two numbers as A,B: nan,1\n");
}

TEST_F(DatfileTool, RenderDrawsTheTextOfAnIdInTheLocaleOrTheIdItself)
{
    // The font of a red 10-wide A and a green 12-wide B beside the page, the texts in a folder of their own.
    std::vector<unsigned char> pixels;
    for (int y = 0; y < 24; ++y)
    {
        for (int x = 0; x < 32; ++x)
        {
            const bool red = x < 10 && y < 22;
            const bool green = x >= 16 && x < 28 && y < 15;
            const unsigned char pixel[4] = {static_cast<unsigned char>(red ? 255 : 0),
                                            static_cast<unsigned char>(green ? 255 : 0), 0,
                                            static_cast<unsigned char>(red || green ? 255 : 0)};
            pixels.insert(pixels.end(), pixel, pixel + 4);
        }
    }
    const std::string font = temp.write("fonts/font.json", R"({"chunks": [
        {"tag": "FONT", "version": 1, "image": "font.png", "leading": 0, "tracking": 1, "glyphs": [
        {"code": 65, "x": 0, "y": 0, "w": 10, "h": 22, "baseline": 20},
        {"code": 66, "x": 16, "y": 0, "w": 12, "h": 15, "baseline": 10}]}]})");
    tools::PngFile::write(temp.file("fonts/font.png"), 32, 24, pixels.data());
    ASSERT_EQ(run("pack " + font + " " + temp.file("fonts/FONT_1.dat")), 0) << errors;
    // The two locales hold the same letters in opposite order, so the drawn order tells which text
    // was picked.
    const std::string texts = temp.write("Common/texts.json", R"({"chunks": [
        {"tag": "TEXT", "version": 1, "locales": ["en_EN", "de_DE"], "ids": ["GREET"],
         "groups": [["AB"], ["BA"]]}]})");
    ASSERT_EQ(run("pack " + texts + " " + temp.file("Common/localization.dat")), 0) << errors;
    // The renders below share one output file, so each picture is loaded before the next command
    // replaces it.
    const std::string options = " --texts " + temp.file("Common/localization.dat") +
                                " --at 50,60 --canvas 160,90 --out " + temp.file("text.png");

    ASSERT_EQ(run("render " + temp.file("fonts/FONT_1.dat") + " --locale de_DE --id GREET" + options), 0)
        << errors;
    const test::Picture german = test::Picture::fromPng(temp.file("text.png"));
    // The text is BA: the B starts at 50 and the A at 50 + 12 + 1 = 63. The B still sits 10 rows
    // lower although it comes first, so the baseline comes from the taller A and not from the
    // first glyph.
    EXPECT_EQ(german.boxOf({0, 255, 0, 255}), (test::Picture::Box{50, 70, 12, 15}));
    EXPECT_EQ(german.boxOf({255, 0, 0, 255}), (test::Picture::Box{63, 60, 10, 22}));

    ASSERT_EQ(run("render " + temp.file("fonts/FONT_1.dat") + " --locale en_EN --id GREET" + options), 0)
        << errors;
    EXPECT_EQ(test::Picture::fromPng(temp.file("text.png")).boxOf({255, 0, 0, 255}),
              (test::Picture::Box{50, 60, 10, 22}));

    // An id the file lacks shows itself: three As.
    ASSERT_EQ(run("render " + temp.file("fonts/FONT_1.dat") + " --locale en_EN --id AAA" + options), 0)
        << errors;
    const test::Picture missing = test::Picture::fromPng(temp.file("text.png"));
    // Three glyphs of 10 with two gaps of 1 make 10 * 3 + 2 = 32 columns.
    EXPECT_EQ(missing.boxOf({255, 0, 0, 255}), (test::Picture::Box{50, 60, 32, 22}));
    EXPECT_EQ(missing.count({0, 255, 0, 255}), 0);

    // An unknown locale is an error, unlike an unknown id, which is drawn as text.
    EXPECT_EQ(run("render " + temp.file("fonts/FONT_1.dat") + " --locale fr_FR --id GREET" + options), 1);
    EXPECT_EQ(
        errors,
        "datfile: Trying to load TextGroup for language not present in data file. Language: \"fr_FR\"\n");
    // The font and the id are valid here; only the missing --locale makes the command fail.
    EXPECT_EQ(run("render " + temp.file("fonts/FONT_1.dat") + " --id GREET" + options), 1);
    EXPECT_EQ(errors, "datfile: --texts and --locale go together with --id\n");
}

} // namespace

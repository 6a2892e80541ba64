#include "support/Picture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

struct Region
{
    int x;
    int y;
    int w;
    int h;
};

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// The flat colour of frame i: distinct, opaque, never the clear colour.
std::uint32_t frameColour(int i)
{
    return 0xff000000u | static_cast<std::uint32_t>((i * 97 + 40) % 256) << 16 |
           static_cast<std::uint32_t>((i * 57 + 90) % 256) << 8 |
           static_cast<std::uint32_t>((i * 31 + 20) % 256);
}

// Every frame of the UI page shows this colour, which no other page shows.
const std::uint32_t UiColour = 0xff10e0f0u;

// Level screens drawn by the tool over a copy of the built asset tree.
class LevelPlayShots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        assets = temp.file("assets");
        std::filesystem::copy(std::string(LU4M_BIN_DIR) + "/../assets", assets,
                              std::filesystem::copy_options::recursive);
    }

    static std::string fixtureText(const std::string& fixture)
    {
        return readText(std::string(LU4M_SOURCE_DIR) + "/tests/src/world/fixtures/" + fixture + ".xml");
    }

    // A level's text enciphered as the game stores levels.
    std::string encoded(const std::string& name, const std::string& text)
    {
        const std::string source = temp.write(name + ".xml", text);
        const std::string target = temp.file(name + ".plist");
        const std::string command = std::string(LU4M_BIN_DIR) + "/plist encode " + source + " " + target;
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return target;
    }

    // A fixture level, with extra items inserted before its goal, enciphered.
    std::string level(const std::string& fixture, int extraItems, const std::string& extra)
    {
        std::string text = fixtureText(fixture);
        const std::smatch count = [&]
        {
            std::smatch m;
            std::regex_search(text, m, std::regex("<key>itemCount</key><integer>(\\d+)</integer>"));
            return m;
        }();
        const int items = std::stoi(count[1]);
        text.replace(static_cast<size_t>(count.position(1)), static_cast<size_t>(count.length(1)),
                     std::to_string(items + extraItems));
        text.insert(text.find("  <key>goal</key>"), extra);
        return encoded(fixture + std::to_string(extraItems), text);
    }

    // The picture of the given frame of a run; the tool's report goes to out.txt.
    test::Picture shot(const std::string& levelFile, int frame, const std::string& name,
                       const std::string& options = "")
    {
        const std::string png = temp.file(name + ".png");
        const std::string command = std::string(LU4M_BIN_DIR) + "/level-play --assets " + assets +
                                    " --data-dir " + temp.file("data-" + name) + " --frames " +
                                    std::to_string(frame + 1) + options + " --screenshot " +
                                    std::to_string(frame) + ":" + png + " " + levelFile + " >" +
                                    temp.file("out.txt") + " 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << readText(temp.file("out.txt"));
        return test::Picture::fromPng(png);
    }

    test::TempDir temp;
    std::string assets;
};

// Level screens drawn over flat-coloured stand-ins of the level screen's sprite pages, laid out as the
// item frame list of the source tree lays out the real ones.
class LevelPlayPictures : public LevelPlayShots
{
protected:
    void SetUp() override
    {
        LevelPlayShots::SetUp();
        const std::string list =
            readText(std::string(LU4M_SOURCE_DIR) + "/assets/Common/Game/GameItems.plist");
        const std::regex frame("\\{\\{(\\d+),(\\d+)\\},\\{(\\d+),(\\d+)\\}\\}");
        for (std::sregex_iterator it(list.begin(), list.end(), frame), end; it != end; ++it)
        {
            items.push_back(
                {std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4])});
        }
        ASSERT_GT(items.size(), 150u);
        page("Common/Game/GameItems", 1024, 1024, items);
        page("Common/Game/GameItems2", 64, 64, std::vector<Region>(26, Region{0, 0, 16, 16}));
        // Floor pieces as deep as the floor band; the hanging piece of location 3 at the sheet's top.
        page("Common/Game/LocationBackgrounds/LocationForegrounds", 64, 64,
             {{0, 56, 64, 8}, {0, 56, 64, 8}, {0, 56, 64, 8}, {0, 0, 64, 6}});
        for (int n = 0; n < 4; ++n)
        {
            page("Common/Game/LocationBackgrounds/LocationBackground0" + std::to_string(n), 64, 64,
                 {{0, 0, 64, 48}});
        }
        page("1024X768/UIElements", 64, 64, std::vector<Region>(80, Region{16, 16, 16, 16}), UiColour);
    }

    // A sheet of flat frames in RGBA 8888 and its enciphered frame list: frame i in its own colour, or
    // every frame in one.
    void page(const std::string& name, int width, int height, const std::vector<Region>& frames,
              std::uint32_t flat = 0)
    {
        std::vector<std::uint32_t> texels(static_cast<size_t>(width * height), 0);
        std::string entries;
        for (size_t i = 0; i < frames.size(); ++i)
        {
            const Region& r = frames[i];
            for (int y = r.y; y < r.y + r.h && y < height; ++y)
            {
                for (int x = r.x; x < r.x + r.w && x < width; ++x)
                {
                    texels[static_cast<size_t>(y * width + x)] =
                        flat != 0 ? flat : frameColour(static_cast<int>(i));
                }
            }
            entries += "<key>f" + std::to_string(i) + "</key><dict><key>frame</key><string>{{" +
                       std::to_string(r.x) + "," + std::to_string(r.y) + "},{" + std::to_string(r.w) + "," +
                       std::to_string(r.h) + "}}</string></dict>";
        }
        const std::string path = assets + "/Data/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::uint32_t header[13] = {52,
                                    static_cast<std::uint32_t>(height),
                                    static_cast<std::uint32_t>(width),
                                    0,
                                    0x12 | 0x8000,
                                    static_cast<std::uint32_t>(texels.size() * 4),
                                    32,
                                    0,
                                    0,
                                    0,
                                    0xff000000u,
                                    0,
                                    1};
        std::memcpy(&header[11], "PVR!", 4);
        std::ofstream sheet(path + ".pvr", std::ios::binary);
        sheet.write(reinterpret_cast<const char*>(header), sizeof(header));
        for (const std::uint32_t t : texels)
        {
            const unsigned char rgba[4] = {static_cast<unsigned char>(t >> 16),
                                           static_cast<unsigned char>(t >> 8), static_cast<unsigned char>(t),
                                           static_cast<unsigned char>(t >> 24)};
            sheet.write(reinterpret_cast<const char*>(rgba), 4);
        }
        sheet.close();
        const std::string source = temp.write("list.xml", "<plist><dict><key>frames</key><dict>" + entries +
                                                              "</dict></dict></plist>");
        const std::string command =
            std::string(LU4M_BIN_DIR) + "/plist encode " + source + " " + path + ".plist";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    std::vector<Region> items;
};

// Frames of the items page.
const int ShelfFront = 112;
const int ShelfBack = 111;

TEST_F(LevelPlayPictures, AnItemChangesTheScreenOnlyWhereItIsDrawn)
{
    // A fixed shelf at (1.8 m, 1.2 m).
    const std::string shelf =
        "  <key>itemInfos_3</key><dict><key>type</key><integer>1</integer><key>handle</key><integer>67108964"
        "</integer><key>center_x</key><real>1.8</real><key>center_y</key><real>1.2</real><key>angle</"
        "key><real>0.0"
        "</real><key>flags</key><integer>1</integer><key>ropeEndPos_x</key><real>0.0</real><key>ropeEndPos_y"
        "</key><real>0.0</real><key>itemData</key><integer>0</integer><key>attachmentCount</key><integer>0"
        "</integer></dict>\n";
    const test::Picture without = shot(level("truck_drive", 0, ""), 2, "without");
    const test::Picture with = shot(level("truck_drive", 1, shelf), 2, "with");
    ASSERT_EQ(without.width(), 1024);
    ASSERT_EQ(with.width(), 1024);
    int left = with.width();
    int right = -1;
    int top = with.height();
    int bottom = -1;
    for (int y = 0; y < with.height(); ++y)
    {
        for (int x = 0; x < with.width(); ++x)
        {
            if (with.at(x, y) != without.at(x, y))
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // At rest on a 1024 x 768 screen a metre is 1024 / 3.41 pixels and y = 0 lies 130 pixels up.
    const double perMetre = 1024.0 / 3.41;
    const double cx = 1.8 * perMetre;
    const double cy = 768.0 - 130.0 - 1.2 * perMetre;
    const Region& front = items[ShelfFront];
    const Region& back = items[ShelfBack];
    ASSERT_GE(right, 0) << "the shelf shows";
    EXPECT_NEAR(left, cx - front.w / 2.0, 2.0);
    EXPECT_NEAR(right + 1, cx + front.w / 2.0, 2.0);
    EXPECT_NEAR(top, cy - front.h / 2.0, 2.0);
    // Its back hangs below it, within the front's width.
    EXPECT_GT(bottom + 1, cy + front.h / 2.0);
    // The shelf's back is drawn a fifth of its size below its centre; its size is 0.98 of the front's
    // half width.
    EXPECT_NEAR(bottom + 1, cy + 0.2 * 0.98 * front.w / 2.0 + back.h / 2.0, 2.0);
    EXPECT_EQ(with.at(static_cast<int>(cx), static_cast<int>(cy)),
              (test::Picture::Rgba{static_cast<std::uint8_t>(frameColour(ShelfFront) >> 16),
                                   static_cast<std::uint8_t>(frameColour(ShelfFront) >> 8),
                                   static_cast<std::uint8_t>(frameColour(ShelfFront)), 255}));
}

TEST_F(LevelPlayPictures, AnOwnLevelsThumbnailShowsTheWorldUpright)
{
    // A fixed shelf high up at (1.8 m, 1.2 m), saved with its thumbnail as the editor opens the level.
    const std::string shelf =
        "  <key>itemInfos_3</key><dict><key>type</key><integer>1</integer><key>handle</key><integer>67108964"
        "</integer><key>center_x</key><real>1.8</real><key>center_y</key><real>1.2</real><key>angle</"
        "key><real>0.0</real><key>flags</key><integer>1</integer><key>ropeEndPos_x</key><real>0.0</real>"
        "<key>ropeEndPos_y</key><real>0.0</real><key>itemData</key><integer>0</integer><key>attachmentCount"
        "</key><integer>0</integer></dict>\n";
    const std::string levelFile = level("truck_drive", 1, shelf);
    shot(levelFile, 1, "editor", " --mode SandboxEdit");
    const std::string jpeg = temp.file("data-editor/Sandbox/truck_drive1_175.jpg");
    const std::string png = temp.file("thumb.png");
    const std::string command =
        std::string(LU4M_BIN_DIR) + "/image-tool convert " + jpeg + " " + png + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const test::Picture thumb = test::Picture::fromPng(png);
    ASSERT_EQ(thumb.width(), 175);
    ASSERT_EQ(thumb.height(), 175);
    // The thumbnail is the middle 646 x 646 of the screen's lower 646 rows, scaled by 175 / 646: the shelf's
    // front, 1.2 m up, lies in its upper third, nearer the top than the floor is.
    const std::uint32_t front = frameColour(ShelfFront);
    const auto near = [front](const test::Picture::Rgba& c)
    {
        return std::abs(c[0] - static_cast<int>(front >> 16 & 255)) < 24 &&
               std::abs(c[1] - static_cast<int>(front >> 8 & 255)) < 24 &&
               std::abs(c[2] - static_cast<int>(front & 255)) < 24;
    };
    const double scale = 175.0 / 646.0;
    const int cx = static_cast<int>((1.8 * 1024.0 / 3.41 - 189.0) * scale);
    const int cy = static_cast<int>((646.0 - 130.0 - 1.2 * 1024.0 / 3.41) * scale);
    EXPECT_TRUE(near(thumb.at(cx, cy))) << "the shelf at (" << cx << ", " << cy << ") from the top left";
    EXPECT_FALSE(near(thumb.at(cx, 174 - cy))) << "not where a picture upside down would show it";
}

TEST_F(LevelPlayPictures, TheToolboxTrayShowsAtTheRightEdge)
{
    // The slot's tray has slid open after a second.
    const test::Picture tray = shot(level("toolbox_one_slot", 0, ""), 61, "tray");
    const std::uint32_t ui = UiColour;
    const test::Picture::Box box =
        tray.boxOf({static_cast<std::uint8_t>(ui >> 16), static_cast<std::uint8_t>(ui >> 8),
                    static_cast<std::uint8_t>(ui), 255});
    ASSERT_GT(box.width, 0) << int(tray.at(1000, 755)[0]) << "," << int(tray.at(1000, 755)[1]) << ","
                            << int(tray.at(1000, 755)[2]) << " want " << (ui >> 16 & 255) << ","
                            << (ui >> 8 & 255) << "," << (ui & 255);
    EXPECT_GT(box.left, tray.width() / 2);
    EXPECT_GE(box.left + box.width, tray.width() - 8);
    EXPECT_GT(box.top, tray.height() / 2);
}

TEST_F(LevelPlayPictures, ConfettiShowsOnceTheGoalIsReached)
{
    // The chapter level is solved by its solution, started after a second; two seconds later its
    // completion's confetti is flying.
    const std::string played =
        " --mode Chapter --chapter 0:0 --script " + temp.write("go.txt", "60 button 5\n");
    const std::string levelFile = level("goal_touch_anything", 0, "");
    const std::string solution = temp.file("solution.plist");
    const std::string command = std::string(LU4M_BIN_DIR) + "/plist encode " + std::string(LU4M_SOURCE_DIR) +
                                "/tests/src/world/fixtures/goal_touch_anything_solution.xml " + solution;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const auto covered = [](const test::Picture& picture)
    {
        // Pieces over the sky, whose colour is the background's first frame.
        const std::uint32_t sky = frameColour(0);
        const test::Picture::Rgba clear{static_cast<std::uint8_t>(sky >> 16),
                                        static_cast<std::uint8_t>(sky >> 8), static_cast<std::uint8_t>(sky),
                                        255};
        int n = 0;
        for (int y = 20; y < picture.height() / 2; ++y)
        {
            for (int x = 20; x < picture.width() - 20; ++x)
            {
                n += picture.at(x, y) != clear ? 1 : 0;
            }
        }
        return n;
    };
    const int before = covered(shot(levelFile + " " + solution, 90, "before", played));
    const int after = covered(shot(levelFile + " " + solution, 180, "after", played));
    EXPECT_LT(before, 3000) << "the goal's marker and the falling ball at most";
    EXPECT_GT(after, before + 20000);
}

// The level screen over the built pages: at rest the room's picture lies pixel for pixel on a 1024 x 768
// screen, and every solid item and every icon of the tray covers it at its centre.
TEST_F(LevelPlayShots, TheBuiltArtShowsTheRoomWithEveryItemAndTrayIconOverIt)
{
    const test::Picture screen =
        shot(std::string(LU4M_CHAPTER_LEVELS_DIR) + "/02_Room/room_machine.plist", 90, "room");
    ASSERT_EQ(screen.width(), 1024);
    const std::string report = readText(temp.file("out.txt"));
    const std::string room = readText(std::string(LU4M_ASSET_TREE) +
                                      "/Data/Common/Game/LocationBackgrounds/LocationBackground02.pvr");
    ASSERT_GT(room.size(), 52u);
    const auto texel = [&](int x, int y)
    {
        const size_t at = 52 + (static_cast<size_t>(y) * 1024 + static_cast<size_t>(x)) * 4;
        return test::Picture::Rgba{static_cast<std::uint8_t>(room[at]),
                                   static_cast<std::uint8_t>(room[at + 1]),
                                   static_cast<std::uint8_t>(room[at + 2]), 255};
    };
    for (const auto& [x, y] :
         {std::pair{4, 4}, std::pair{1019, 4}, std::pair{512, 30}, std::pair{1000, 500}, std::pair{300, 700}})
    {
        EXPECT_EQ(screen.at(x, y), texel(x, y)) << "the room at " << x << "," << y;
    }

    // Shelves, balls, the truck, the piggy bank and the stars are solid at their centres.
    const std::set<int> solid = {1, 2, 3, 4, 13, 16, 23, 35};
    const std::regex item("\\{\"type\":(\\d+),\"handle\":-?\\d+,[^}]*\"px\":([-\\d.]+),\"py\":([-\\d.]+)\\}");
    int items = 0;
    for (std::sregex_iterator it(report.begin(), report.end(), item), end; it != end; ++it)
    {
        const int type = std::stoi((*it)[1]);
        const int x = static_cast<int>(std::stod((*it)[2]));
        const int y = static_cast<int>(std::stod((*it)[3]));
        if (solid.count(type) > 0)
        {
            ++items;
            EXPECT_NE(screen.at(x, y), texel(x, y)) << "item of type " << type << " at " << x << "," << y;
        }
    }
    EXPECT_GE(items, 8);
    const std::regex slot("\\{\"type\":(\\d+),\"count\":\\d+,\"px\":([-\\d.]+),\"py\":([-\\d.]+)\\}");
    int slots = 0;
    for (std::sregex_iterator it(report.begin(), report.end(), slot), end; it != end; ++it, ++slots)
    {
        const int x = static_cast<int>(std::stod((*it)[2]));
        const int y = static_cast<int>(std::stod((*it)[3]));
        EXPECT_NE(screen.at(x, y), texel(x, y)) << "the icon of type " << (*it)[1] << " at " << x << "," << y;
    }
    EXPECT_EQ(slots, 2);
}

// Where the world's point (x, y) in metres lies on a 1024 x 768 screen at rest, and a pixel's brightness.
const double PixelsPerMetre = 1024.0 / 3.41;
const double FloorRow = 768.0 - 130.0;

double screenX(double x)
{
    return x * PixelsPerMetre;
}

double screenY(double y)
{
    return FloorRow - y * PixelsPerMetre;
}

int luminance(const test::Picture::Rgba& c)
{
    return (299 * c[0] + 587 * c[1] + 114 * c[2]) / 1000;
}

bool differs(const test::Picture::Rgba& a, const test::Picture::Rgba& b)
{
    return std::abs(a[0] - b[0]) > 24 || std::abs(a[1] - b[1]) > 24 || std::abs(a[2] - b[2]) > 24;
}

// The tree house's floor has no boards where its physics has none: from 1.27875 m to 2.13125 m the floor
// band is dark, and it is dark nowhere else along the row.
TEST_F(LevelPlayShots, TheTreeHouseFloorShowsItsHoleWhereThePhysicsHasIt)
{
    std::string text = fixtureText("truck_drive");
    text = std::regex_replace(text, std::regex("<key>backgroundIndex</key><integer>0"),
                              "<key>backgroundIndex</key><integer>3");
    const test::Picture screen = shot(encoded("treehouse", text), 2, "treehouse");
    ASSERT_EQ(screen.width(), 1024);
    const int row = static_cast<int>(FloorRow) + 52;
    int first = -1;
    int last = -1;
    for (int x = 80; x < 900; ++x)
    {
        if (luminance(screen.at(x, row)) < 55)
        {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    EXPECT_NEAR(first, screenX(1.27875), 2.0);
    EXPECT_NEAR(last + 1, screenX(2.13125), 2.0);
    const double hole = screen.brightness({390, static_cast<int>(FloorRow) + 12, 244, 100}, 2);
    const double boards = screen.brightness({660, static_cast<int>(FloorRow) + 12, 100, 100}, 2);
    EXPECT_LT(hole, boards / 2.0);
}

// Every goal arrow points at its target: the head, the arrow's only wide part, lies in the half nearer
// the target.
TEST_F(LevelPlayShots, GoalArrowsPointAtTheirTargets)
{
    struct Case
    {
        const char* fixture;
        double x;
        double y;
        // The direction from the arrow to its target, in screen axes.
        int dx;
        int dy;
    };
    const Case cases[] = {
        {"goal_right", 2.2, 1.0, 1, 0},
        {"goal_left", 1.0, 1.0, -1, 0},
        {"goal_above", 2.2, 1.2, 0, -1},
        {"goal_below", 2.2, 1.0, 0, 1},
    };
    const std::string played =
        " --mode Chapter --chapter 0:0 --script " + temp.write("go.txt", "60 button 5\n");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fixture);
        std::string text = fixtureText(c.fixture);
        text = std::regex_replace(
            text, std::regex("<key>height</key><real>[^<]*</real><key>width</key><real>[^<]*"),
            "<key>height</key><real>" + std::to_string(c.y) + "</real><key>width</key><real>" +
                std::to_string(c.x));
        const std::string levelFile = encoded(c.fixture, text);
        const std::string before = temp.file(std::string(c.fixture) + "-before.png");
        const test::Picture shown = shot(levelFile, 80, c.fixture, played + " --screenshot 59:" + before);
        const test::Picture hidden = test::Picture::fromPng(before);
        ASSERT_EQ(shown.width(), 1024);
        ASSERT_EQ(hidden.width(), 1024);
        // The arrow's picture, 96 pixels long, centred half its length short of the target.
        const double cx = screenX(c.x) - 48.0 * c.dx;
        const double cy = screenY(c.y) - 48.0 * c.dy;
        int drawn = 0;
        int wideNear = 0;
        int wideFar = 0;
        for (int y = static_cast<int>(cy) - 70; y <= static_cast<int>(cy) + 70; ++y)
        {
            for (int x = static_cast<int>(cx) - 70; x <= static_cast<int>(cx) + 70; ++x)
            {
                if (!differs(shown.at(x, y), hidden.at(x, y)))
                {
                    continue;
                }
                ++drawn;
                const double along = (x - cx) * c.dx + (y - cy) * c.dy;
                const double across = std::abs((x - cx) * c.dy - (y - cy) * c.dx);
                if (across > 12.0)
                {
                    ++(along > 0.0 ? wideNear : wideFar);
                }
            }
        }
        EXPECT_GT(drawn, 500) << "the arrow shows";
        EXPECT_GT(wideNear, 100);
        EXPECT_LT(wideFar * 4, wideNear);
    }
}

// The truck's rear part and antenna join its body at every angle: along the load box's middle from the
// rear part's end to the cab, and up the antenna from the roof, nothing of the room shows.
TEST_F(LevelPlayShots, TheTrucksPartsTouchAtEveryAngle)
{
    const test::Picture room = shot(level("truck_drive", 0, ""), 2, "room");
    for (const double angle : {0.0, 0.6, -2.5})
    {
        SCOPED_TRACE(angle);
        const std::string truck =
            "  <key>itemInfos_3</key><dict><key>type</key><integer>35</integer><key>handle</key><integer>"
            "-1946156956</integer><key>center_x</key><real>1.7</real><key>center_y</key><real>1.2</real>"
            "<key>angle</key><real>" +
            std::to_string(angle) +
            "</real><key>flags</key><integer>1</integer><key>ropeEndPos_x</key><real>0.0</real>"
            "<key>ropeEndPos_y</key><real>0.0</real><key>itemData</key><integer>0</integer>"
            "<key>attachmentCount</key><integer>0</integer></dict>\n";
        const test::Picture screen = shot(level("truck_drive", 1, truck), 2, "truck");
        ASSERT_EQ(screen.width(), 1024);
        // A point of the truck's own frame, in pixels with y up, where some pixel beside it is the truck's.
        const auto covered = [&](double lx, double ly)
        {
            const double sx = screenX(1.7) + lx * std::cos(angle) - ly * std::sin(angle);
            const double sy = screenY(1.2) - (lx * std::sin(angle) + ly * std::cos(angle));
            for (int y = static_cast<int>(sy) - 1; y <= static_cast<int>(sy) + 1; ++y)
            {
                for (int x = static_cast<int>(sx) - 1; x <= static_cast<int>(sx) + 1; ++x)
                {
                    if (differs(screen.at(x, y), room.at(x, y)))
                    {
                        return true;
                    }
                }
            }
            return false;
        };
        for (double lx = -146.0; lx <= 50.0; lx += 2.0)
        {
            EXPECT_TRUE(covered(lx, 14.0)) << "a gap in the load box at " << lx;
        }
        for (double ly = 30.0; ly <= 66.0; ly += 2.0)
        {
            EXPECT_TRUE(covered(-78.0, ly)) << "a gap under the antenna at " << ly;
        }
    }
}

} // namespace

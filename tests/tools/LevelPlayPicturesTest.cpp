#include "support/Picture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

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

    // A fixture level, with extra items inserted before its goal, enciphered as the game stores levels.
    std::string level(const std::string& fixture, int extraItems, const std::string& extra)
    {
        std::string text =
            readText(std::string(LU4M_SOURCE_DIR) + "/tests/src/world/fixtures/" + fixture + ".xml");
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
        const std::string name = fixture + std::to_string(extraItems);
        const std::string source = temp.write(name + ".xml", text);
        const std::string target = temp.file(name + ".plist");
        const std::string command = std::string(LU4M_BIN_DIR) + "/plist encode " + source + " " + target;
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return target;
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
        page("Common/Game/GameItems", 1024, 688, items);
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

} // namespace

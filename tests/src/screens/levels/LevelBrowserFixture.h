#pragma once

#include "gr/SurfaceFormat.h"
#include "img/ImageWriter.h"
#include "io/ByteArrayOutputStream.h"
#include "lang/Array.h"
#include "screens/levels/LevelSelectorButton.h"
#include "src/screens/MenuScreenFixture.h"
#include "src/sharing/SharingFixture.h"
#include "support/TempDir.h"
#include "world/levels/LocationInfo.h"
#include "world/levels/LocationState.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/LocationStateUtils.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace screentest
{

// A level browser over the menus at 1024 x 768 with the level server on loopback, and what its tests do
// around it: lists stored in the data directory, the browser entered over the chapter selection or
// covered, and the wait for the sharing manager, which outlives every test.
template <class BrowserScene> class LevelBrowserFixture : public test::SharingFixtureOn<MenuScreenFixture>
{
protected:
    using Rgb = std::array<int, 3>;

    void SetUp() override
    {
        SharingFixtureOn::SetUp();
        browser = &add<BrowserScene>();
    }

    void TearDown() override
    {
        idle();
        SharingFixtureOn::TearDown();
    }

    auto& view() { return browser->GetBrowserView(); }

    // A level list in the folder, "{prefix}{i}" for i below the count, with the statuses given for its
    // first levels; when asked, each level gets a chapter level's file and a thumbnail of the colour
    // ColourOf(i).
    void store(const char* folder, int count, const std::vector<int>& statuses = {}, bool files = false,
               const std::string& prefix = "level")
    {
        zq::LocationInfo list;
        zq::LocationInfoUtils::LoadFromDocs(list, folder);
        list.levelCount = 0;
        for (int i = 0; i < count; ++i)
        {
            const std::string name = prefix + std::to_string(i);
            ASSERT_TRUE(zq::LocationInfoUtils::AddLevel(list, name.c_str()));
            if (files)
            {
                data.write(std::string(folder) + "/" + name + ".plist", LevelFile());
                data.write(std::string(folder) + "/" + name + "_175.jpg", JpegOf(ColourOf(i)));
            }
        }
        ASSERT_TRUE(zq::LocationInfoUtils::Save(list, folder));
        zq::LocationState progress;
        zq::LocationStateUtils::Load(progress, list, 0);
        for (size_t i = 0; i < statuses.size(); ++i)
        {
            progress.levels[i].status = statuses[i];
        }
        ASSERT_TRUE(zq::LocationStateUtils::Save(progress, list, 0));
    }

    // A chapter level's file, enciphered as stored levels are.
    static std::string LevelFile()
    {
        return test::TempDir::read(std::string(LU4M_CHAPTER_LEVELS_DIR) +
                                   "/03_Treehouse/treehouse_across.plist");
    }

    // Eight colours that tell the thumbnails of a page apart.
    static Rgb ColourOf(int level)
    {
        static const Rgb colours[] = {{220, 40, 40},  {40, 180, 60},  {40, 80, 220},  {230, 200, 30},
                                      {200, 40, 200}, {30, 190, 200}, {240, 130, 20}, {110, 50, 160}};
        return colours[level % 8];
    }

    // A thumbnail of one colour at the stored size.
    static std::string JpegOf(const Rgb& colour)
    {
        const int side = 175;
        std::vector<unsigned char> pixels;
        for (int i = 0; i < side * side; ++i)
        {
            pixels.insert(pixels.end(),
                          {static_cast<unsigned char>(colour[2]), static_cast<unsigned char>(colour[1]),
                           static_cast<unsigned char>(colour[0]), 0});
        }
        lang::Array<unsigned char> bytes;
        io::ByteArrayOutputStream out(&bytes);
        img::ImageWriter::writeJPG(&out, pixels.data(), side, side, gr::SurfaceFormat(), 95);
        return std::string(bytes.begin(), bytes.end());
    }

    // The browser over the chapter selection, arrived.
    void enter()
    {
        UI::SceneManager::Instance()->SetRootScene("ChapterSelectionScene");
        frames(30);
        UI::SceneManager::Instance()->PushScene(browser->GetName());
        frames(30);
    }

    // The browser entered, then covered by another screen.
    void cover()
    {
        enter();
        UI::SceneManager::Instance()->PushScene("LevelSelectionScene");
        frames(30);
    }

    static void idle() { test::WaitForSharingIdle(); }

    static int stars(const UI::LevelSelectorButton& tile)
    {
        int count = 0;
        for (int i = 0; i < 3; ++i)
        {
            count += tile.GetStar(i).IsVisible() && tile.GetStar(i).GetImageName() == "LEVEL_STAR" ? 1 : 0;
        }
        return count;
    }

    bool exists(const std::string& name) const { return std::filesystem::exists(data.file(name)); }

    // The centre of tile k of the first page.
    static int tileX(int k) { return 224 + 192 * (k % 4); }
    static int tileY(int k) { return 278 + 250 * (k / 4); }

    BrowserScene* browser = nullptr;
};

} // namespace screentest

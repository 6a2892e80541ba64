/*
 * Sets the global screen parameters and asset profile for four screen sizes in turn and looks up
 * the sticker of each reward id from 1 up. The sticker's name becomes a path in the built asset
 * tree, the file is read whole, and ImageReader gives the sides of the picture. The names gather
 * in one set across all the sizes, and its size is checked at the end.
 */
#include "world/progress/Rewards.h"

#include "img/ImageReader.h"
#include "io/ByteArrayInputStream.h"
#include "lang/Throwable.h"
#include "shell/DeviceParams.h"
#include "shell/GameParams.h"
#include "world/progress/SerializationUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace zq
{
namespace
{

// Every reward's sticker where the game loads a picture of its name for each asset profile: a square PNG
// of the profile's folder, big enough to read and small enough for a card.
TEST(RewardStickers, EachRewardsStickerIsASquarePngInEveryProfileFolderOfTheBuiltTree)
{
    // The screen parameters are global, so the native size is kept to derive them again after the
    // loops.
    const int width = GameParams::NativeScreenWidth;
    const int height = GameParams::NativeScreenHeight;
    const int screens[][2] = {{480, 320}, {800, 480}, {1024, 768}, {2048, 1536}};
    std::set<std::string> stickers;
    for (const auto& screen : screens)
    {
        deriveScreenParameters(screen[0], screen[1], 0);
        selectAssetProfile(GameParams::NativeScreenWidth, GameParams::NativeScreenHeight);
        // The sides of the stickers' design, 128 pixels at 1024X768, within what a card can show.
        const int least = static_cast<int>(std::lround(64 * GameParams::PixelScale));
        // Both limits follow the scale: at a PixelScale of 1 a side may be 64 to 256 pixels, at
        // 0.5 it may be 32 to 128.
        const int most = static_cast<int>(std::lround(256 * GameParams::PixelScale));
        // Id 0 is left out, which is why the set is expected to hold Count - 1 names.
        for (int id = 1; id < Rewards::Count; ++id)
        {
            const RewardInfo* const reward = Rewards::Get(id);
            ASSERT_NE(reward, nullptr) << id;
            stickers.insert(reward->sticker);
            const std::string path =
                std::string(LU4M_ASSET_TREE) + "/" +
                SerializationUtils::AllocPathFromBundleAssets(false, reward->sticker).c_str();
            ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
            try
            {
                std::ifstream file(path, std::ios::binary);
                // The parentheses around the first iterator keep this from being parsed as a
                // function declaration.
                const std::string bytes((std::istreambuf_iterator<char>(file)),
                                        std::istreambuf_iterator<char>());
                io::ByteArrayInputStream in(bytes.data(), static_cast<int>(bytes.size()));
                const img::ImageReader reader(&in, io::FILEFORMAT_PNG);
                EXPECT_EQ(reader.surfaceWidth(), reader.surfaceHeight()) << path;
                EXPECT_GE(reader.surfaceWidth(), least) << path;
                EXPECT_LE(reader.surfaceWidth(), most) << path;
            }
            catch (const lang::Throwable& error)
            {
                // An exception becomes a failure for this one path, and the loops go on to the
                // next sticker.
                ADD_FAILURE() << path << ": " << error.getMessage().format().c_str();
            }
        }
    }
    // A name inserted again for another screen adds nothing, so a smaller set means that two ids
    // name the same sticker.
    EXPECT_EQ(stickers.size(), static_cast<size_t>(Rewards::Count - 1)) << "no two rewards share a sticker";
    deriveScreenParameters(width, height, 0);
    selectAssetProfile(GameParams::NativeScreenWidth, GameParams::NativeScreenHeight);
}

} // namespace
} // namespace zq

#include "support/Picture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// Two screen sizes of one shape, the larger twice the smaller, and how far a screen of the larger,
// scaled down to the smaller, may stray from the smaller's picture: both are compared in blocks of
// `block` pixels of the smaller (their mean colours), by the mean difference of a channel and the share of
// blocks that differ clearly (by more than a quarter of the range in some channel).
struct SizePair
{
    const char* small;
    const char* large;
    int block;
    double meanLimit;
    double farShareLimit;
};

void PrintTo(const SizePair& pair, std::ostream* out)
{
    *out << pair.small << " and " << pair.large;
}

struct Difference
{
    double mean = 0.0;
    double farShare = 0.0;
};

// The mean of a channel over a square of side pixels from (left, top).
double meanOf(const test::Picture& picture, int left, int top, int side, int channel)
{
    double sum = 0.0;
    for (int y = top; y < top + side; ++y)
    {
        for (int x = left; x < left + side; ++x)
        {
            sum += picture.at(x, y)[channel];
        }
    }
    return sum / (side * side);
}

Difference differenceOf(const test::Picture& small, const test::Picture& large, int block)
{
    Difference difference;
    long far = 0, blocks = 0;
    double sum = 0.0;
    for (int y = 0; y + block <= small.height(); y += block)
    {
        for (int x = 0; x + block <= small.width(); x += block)
        {
            double most = 0.0;
            for (int c = 0; c < 3; ++c)
            {
                const double d =
                    std::abs(meanOf(small, x, y, block, c) - meanOf(large, 2 * x, 2 * y, 2 * block, c));
                sum += d;
                most = std::max(most, d);
            }
            far += most > 64.0 ? 1 : 0;
            ++blocks;
        }
    }
    difference.mean = sum / (static_cast<double>(blocks) * 3.0);
    difference.farShare = static_cast<double>(far) / static_cast<double>(blocks);
    return difference;
}

std::vector<std::string> picturesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class ScreenAtlasTest : public ::testing::TestWithParam<SizePair>
{
protected:
    test::TempDir temp;
};

// The atlas drives the game along the same road at both sizes; every screen of the larger is the smaller's
// picture at twice the size.
TEST_P(ScreenAtlasTest, EveryScreenAtTwiceTheSizeIsTheSamePicture)
{
    const SizePair& pair = GetParam();
#if defined(__SANITIZE_ADDRESS__)
    if (std::string(pair.large) == "2048x1536")
    {
        GTEST_SKIP() << "the sanitizer build drives the road at the smaller sizes alone: at 2048 x 1536 the "
                        "software renderer takes minutes";
    }
#endif
    // Both sizes at once, each in a process of its own.
    const std::string atlas = std::string(LU4M_BIN_DIR) + "/screen-atlas --out " + temp.path() + " --size ";
    const std::string command = "(" + atlas + pair.small + " > " + temp.file("small.log") + " 2>&1 & small=$!; " +
                                atlas + pair.large + " > " + temp.file("large.log") + " 2>&1; large=$?; " +
                                "wait $small && exit $large)";
    ASSERT_EQ(std::system(command.c_str()), 0)
        << test::TempDir::read(temp.file("small.log")) << test::TempDir::read(temp.file("large.log"));

    const std::vector<std::string> small = picturesIn(temp.file(pair.small));
    ASSERT_GE(small.size(), 20u) << "the road reaches every screen";
    ASSERT_EQ(picturesIn(temp.file(pair.large)), small);
    EXPECT_TRUE(fs::is_regular_file(temp.file(std::string("atlas-") + pair.small + ".png")));
    for (const std::string& name : small)
    {
        const test::Picture a = test::Picture::fromPng(temp.file(std::string(pair.small) + "/" + name));
        const test::Picture b = test::Picture::fromPng(temp.file(std::string(pair.large) + "/" + name));
        ASSERT_EQ(b.width(), 2 * a.width()) << name;
        ASSERT_EQ(b.height(), 2 * a.height()) << name;
        const Difference difference = differenceOf(a, b, pair.block);
        EXPECT_LE(difference.mean, pair.meanLimit) << name;
        EXPECT_LE(difference.farShare, pair.farShareLimit) << name;
    }
}

// At 2048 x 1536 the art is drawn for twice the pixels, so only its smoothing differs. 960 x 640 draws the
// 1024 x 768 art, a fifteenth larger than twice the 480 x 320 art, and shrinks the books, the level tiles
// and the comic's frames by a widescreen factor, so its patterns drift against the smaller picture: it is
// compared in coarser blocks, with room for that drift but not for a panel out of its place.
INSTANTIATE_TEST_SUITE_P(Shapes, ScreenAtlasTest,
                         ::testing::Values(SizePair{"1024x768", "2048x1536", 2, 4.0, 0.03},
                                           SizePair{"480x320", "960x640", 8, 18.0, 0.25}));

} // namespace

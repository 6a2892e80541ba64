/*
 * Checks the sprite page list that the item sizes come from. The suite reads the plist once into a
 * shared list, and the tests then look at names, rectangles, overlaps and sizes in metres without
 * changing it. Frame numbers in the tests are positions in that list, so the order of entries in
 * the file matters as much as their contents.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace zq
{
namespace
{

// The frame list of the world sprite page, the source of every item's size: frame order, names and
// pixel rectangles on a 1024 x 1024 sheet drawn at 3.41 metres per 1024 pixels.
struct Frame
{
    std::string name;
    int x;
    int y;
    int w;
    int h;
};

// A frame 100 pixels wide is about 0.333 metres wide.
const float MetresPerPixel = 3.41f / 1024.0f;
const int SheetSize = 1024;

// "{{x,y},{w,h}}", read as the sprite pages read it: braces become blanks, then four numbers.
bool ParseRectangle(const char* text, Frame& frame)
{
    // "{{2,3},{40,50}}" becomes "  2,3 , 40,50  ". The blank before each comma in the scan format
    // accepts any number of blanks, including none, so both kinds of comma match.
    std::string plain(text);
    for (char& c : plain)
    {
        if (c == '{' || c == '}')
        {
            c = ' ';
        }
    }
    // Fewer than four numbers make the result false, and the frame may then be partly filled.
    return std::sscanf(plain.c_str(), "%d ,%d ,%d ,%d", &frame.x, &frame.y, &frame.w, &frame.h) == 4;
}

class GameItemsFrames : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite, which is why the list is static. It returns at
    // the first failed assertion and keeps the frames read up to that point.
    static void SetUpTestSuite()
    {
        TiXmlDocument document(std::string(LU4M_SOURCE_DIR) + "/assets/Common/Game/GameItems.plist");
        ASSERT_TRUE(document.LoadFile()) << document.ErrorDesc();
        const TiXmlElement* rootDict = document.RootElement()->FirstChildElement("dict");
        ASSERT_NE(rootDict, nullptr);
        const TiXmlElement* key = rootDict->FirstChildElement("key");
        ASSERT_NE(key, nullptr);
        ASSERT_STREQ(key->GetText(), "frames");
        // In a plist dictionary a key and its value are siblings, so the value of "frames" is the
        // element right after the key.
        const TiXmlElement* framesDict = key->NextSiblingElement();
        ASSERT_NE(framesDict, nullptr);
        for (const TiXmlElement* name = framesDict->FirstChildElement("key"); name != nullptr;
             name = name->NextSiblingElement("key"))
        {
            const TiXmlElement* entry = name->NextSiblingElement("dict");
            ASSERT_NE(entry, nullptr);
            // The rectangle is expected as the first key of an entry. The name check below catches
            // a file that orders its keys differently.
            const TiXmlElement* frameKey = entry->FirstChildElement("key");
            ASSERT_NE(frameKey, nullptr);
            ASSERT_STREQ(frameKey->GetText(), "frame");
            Frame frame;
            frame.name = name->GetText();
            ASSERT_TRUE(ParseRectangle(frameKey->NextSiblingElement("string")->GetText(), frame))
                << frame.name;
            frames.push_back(frame);
        }
    }

    // The world extent of a frame in metres, as it is drawn.
    static float Width(int index) { return static_cast<float>(frames[index].w) * MetresPerPixel; }
    static float Height(int index) { return static_cast<float>(frames[index].h) * MetresPerPixel; }

    static std::vector<Frame> frames;
};

std::vector<Frame> GameItemsFrames::frames;

TEST_F(GameItemsFrames, HoldEveryFrameTheItemsUseWithUniqueNames)
{
    // The exact count matters because the tests address frames by position, and an inserted frame
    // would shift those behind it.
    ASSERT_EQ(frames.size(), 151u);
    std::set<std::string> names;
    for (const Frame& frame : frames)
    {
        // Inserting into the set reports false when the name is already there.
        EXPECT_TRUE(names.insert(frame.name).second) << frame.name;
    }
}

TEST_F(GameItemsFrames, LieOnTheSheetWithoutOverlapping)
{
    for (size_t i = 0; i < frames.size(); ++i)
    {
        const Frame& a = frames[i];
        EXPECT_GT(a.w, 0) << a.name;
        EXPECT_GT(a.h, 0) << a.name;
        EXPECT_GE(a.x, 0) << a.name;
        EXPECT_GE(a.y, 0) << a.name;
        EXPECT_LE(a.x + a.w, SheetSize) << a.name;
        EXPECT_LE(a.y + a.h, SheetSize) << a.name;
        // Starting at i + 1 compares each pair once and never a frame with itself.
        for (size_t j = i + 1; j < frames.size(); ++j)
        {
            const Frame& b = frames[j];
            // Two rectangles are apart when one ends at or before the start of the other on either
            // axis. Touching is allowed: a frame from 0 to 10 and one starting at 10 do not
            // overlap.
            const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
            EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
        }
    }
}

// The frame is a position in the list and the name guards against a shifted order. byHeight
// selects which side of the picture is held against the range.
struct ItemPicture
{
    int frame;
    const char* name;
    bool byHeight;
    float minMetres;
    float maxMetres;
};

// The pictures that size the items' bodies, in the order of the sheet, with the range of a believable
// extent for each item in a room 3.41 metres wide.
const ItemPicture itemPictures[] = {
    {1, "Balloon", false, 0.2f, 0.4f},
    {7, "BookSmall", true, 0.15f, 0.35f},
    {12, "BowlingBall", false, 0.2f, 0.35f},
    {26, "Bucket", false, 0.25f, 0.45f},
    {28, "Bumper", false, 0.15f, 0.3f},
    {30, "MediumBox", false, 0.35f, 0.55f},
    {31, "SmallBox", false, 0.2f, 0.35f},
    {33, "Dart", false, 0.15f, 0.3f},
    {42, "FishBowl", false, 0.25f, 0.4f},
    {57, "Hook", false, 0.05f, 0.12f},
    {59, "HangingLamp", false, 0.25f, 0.4f},
    {61, "LaundryBasket", false, 0.35f, 0.55f},
    {62, "Magnet", false, 0.2f, 0.35f},
    {73, "PaperPlane", false, 0.2f, 0.35f},
    {74, "PiggyBank", false, 0.2f, 0.35f},
    {79, "Pipe", false, 0.4f, 0.65f},
    {80, "Pipe90", false, 0.25f, 0.4f},
    {88, "Pulley", false, 0.1f, 0.2f},
    {90, "RadioControllerTruck", false, 0.08f, 0.15f},
    {94, "Truck", false, 0.3f, 0.45f},
    {107, "ScissorsTopHalf", false, 0.3f, 0.45f},
    {108, "SeesawPlank", false, 0.4f, 0.6f},
    {112, "Shelf", false, 0.9f, 1.2f},
    {113, "Skateboard", false, 0.35f, 0.5f},
    {118, "Slingshot", true, 0.25f, 0.4f},
    {121, "SoccerBall", false, 0.25f, 0.35f},
    {123, "SpringCoil", true, 0.15f, 0.25f},
    {125, "Star1", false, 0.15f, 0.25f},
    {138, "TennisBall", false, 0.1f, 0.15f},
    {140, "TrapdoorLeafLeft", false, 0.25f, 0.35f},
    {141, "TrapdoorLever", true, 0.15f, 0.25f},
    {144, "TrapdoorHingeLeft", false, 0.04f, 0.08f},
};

TEST_F(GameItemsFrames, ItemPicturesHaveBelievableSizes)
{
    for (const ItemPicture& picture : itemPictures)
    {
        // Stops before the list is indexed out of range. A negative number would turn into a huge
        // one in the cast and fail here too.
        ASSERT_LT(static_cast<size_t>(picture.frame), frames.size());
        EXPECT_EQ(frames[picture.frame].name, picture.name) << picture.frame;
        const float extent = picture.byHeight ? Height(picture.frame) : Width(picture.frame);
        // For the shelf, 0.9 to 1.2 metres means a width of 271 to 360 pixels.
        EXPECT_GE(extent, picture.minMetres) << picture.name;
        EXPECT_LE(extent, picture.maxMetres) << picture.name;
    }
}

TEST_F(GameItemsFrames, AnimationsKeepOneSize)
{
    // Makes sure that the fixed positions used below exist.
    ASSERT_EQ(frames.size(), 151u);
    for (int star = 125; star <= 136; ++star)
    {
        EXPECT_EQ(frames[star].w, frames[125].w);
        EXPECT_EQ(frames[star].h, frames[125].h);
    }
    // Digits need only a common width, so their heights are not compared.
    for (int digit = 46; digit <= 55; ++digit)
    {
        EXPECT_EQ(frames[digit].w, frames[46].w);
    }
}

} // namespace
} // namespace zq

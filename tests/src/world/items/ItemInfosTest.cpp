/*
 * Compares the ItemInfos table with values written out by hand: one test walks it row by row for
 * names, sizes, frames and flags, the others look at the default records. Those records are
 * reached through untyped pointers, so the tests cast them, first to the GameItem head that the
 * records share and then, through DefaultOf, to the full record of a type. A change to a record's
 * starting values or to the order of the item types has to be made here as well.
 */
#include "world/items/ItemInfos.h"

#include "world/base/math/GameMath.h"
#include "world/items/bodies/WorldBound.h"
#include "world/items/links/Magnet.h"
#include "world/items/links/Rope.h"
#include "world/items/links/Scissors.h"
#include "world/items/links/ZipLine.h"
#include "world/items/machines/RadioController.h"
#include "world/items/machines/Seesaw.h"
#include "world/items/machines/Skateboard.h"
#include "world/items/machines/Slingshot.h"
#include "world/items/machines/Spring.h"
#include "world/items/machines/Trapdoor.h"
#include "world/items/machines/TrapdoorLever.h"
#include "world/items/machines/Truck.h"
#include "world/items/objects/Balloon.h"
#include "world/items/objects/Billboard.h"
#include "world/items/objects/Book.h"
#include "world/items/objects/BoxingGlove.h"
#include "world/items/objects/Bumper.h"
#include "world/items/objects/Dart.h"
#include "world/items/objects/GoalStar.h"
#include "world/items/objects/Helicopter.h"
#include "world/items/objects/PiggyBank.h"

#include <gtest/gtest.h>

namespace zq
{
namespace
{

// Expected values of one table row. It has no type field: the position in expectedRows is the
// type, so a new item type needs its row at the same index. A row left out at the end would be
// zero-filled, and its null name then fails the comparison with a real one.
struct Row
{
    const char* name;
    // Kept as int to match ItemInfo::recordSize; the rows fill it from sizeof, so it follows the
    // record layouts when fields are added.
    int recordSize;
    int toolboxFrame;
    int flag;
};

// The table by type, record sizes from the record layouts of this build.
const Row expectedRows[ItemType::Count] = {
    {"", 0, 0, 0},
    {"Shelf", sizeof(GameItem), 30, 1},
    {"Tennis ball", sizeof(GameItem), 35, 0},
    {"Bowling ball", sizeof(GameItem), 5, 0},
    {"Soccer ball", sizeof(GameItem), 33, 0},
    {"Balloon", sizeof(Balloon), 1, 2},
    {"Scissors", sizeof(Scissors), 28, 1},
    {"Bucket", sizeof(GameItem), 7, 0},
    {"Hook", sizeof(GameItem), 16, 1},
    {"Rope", sizeof(Rope), 27, 0},
    {"Medium box", sizeof(GameItem), 9, 0},
    {"Small box", sizeof(GameItem), 10, 0},
    {"Fish bowl", sizeof(GameItem), 13, 0},
    {"Piggy", sizeof(PiggyBank), 21, 0},
    {"Boxing glove", sizeof(BoxingGlove), 6, 1},
    {"Book", sizeof(Book), 3, 0},
    {"Billiards ball", sizeof(GameItem), 0, 0},
    {"Pipe", sizeof(GameItem), 23, 1},
    {"Pipe90", sizeof(GameItem), 24, 1},
    {"Doll", sizeof(GameItem), 12, 0},
    {"Skateboard", sizeof(Skateboard), 31, 0},
    {"Pulley", sizeof(GameItem), 25, 1},
    {"Seesaw", sizeof(Seesaw), 29, 1},
    {"Star", sizeof(GoalStar), 14, 1},
    {"Billboard", sizeof(Billboard), 2, 1},
    {"Magnet", sizeof(Magnet), 19, 1},
    {"Pinball", sizeof(GameItem), 22, 0},
    {"Plane", sizeof(GameItem), 20, 1},
    {"Spring", sizeof(Spring), 34, 0},
    {"Dart", sizeof(Dart), 11, 0},
    {"Lamp", sizeof(GameItem), 17, 0},
    {"World bound", sizeof(WorldBound), 0, 1},
    {"Basket", sizeof(GameItem), 18, 0},
    {"Bumper", sizeof(Bumper), 8, 1},
    {"Slingshot", sizeof(Slingshot), 32, 1},
    {"Truck", sizeof(Truck), 26, 0},
    {"Radio cont", sizeof(RadioController), 0, 0},
    {"Trapdoor", sizeof(Trapdoor), 36, 1},
    {"Trapdoor lever", sizeof(TrapdoorLever), 0, 1},
    {"Helicopter", sizeof(Helicopter), 15, 0},
    {"ReturnItemArea", sizeof(GameItem), 4, 0},
    {"Bouncy ball", sizeof(GameItem), 4, 0},
    {"Zip line", sizeof(ZipLine), 37, 1},
};

TEST(ItemInfos, RowsHoldTheNamesSizesFramesAndFlags)
{
    for (int type = 0; type < ItemType::Count; ++type)
    {
        const ItemInfo& info = ItemInfos[type];
        // Checks that the table is in enum order, which indexing it by type relies on.
        EXPECT_EQ(info.type, type);
        // Compares the text, not the pointers, so equal names in different storage pass.
        EXPECT_STREQ(info.displayName, expectedRows[type].name) << type;
        EXPECT_EQ(info.recordSize, expectedRows[type].recordSize) << type;
        EXPECT_EQ(info.toolboxFrameIndex, expectedRows[type].toolboxFrame) << type;
        EXPECT_EQ(info.flag, expectedRows[type].flag) << type;
        // Records of one type are read as an array, so a size that is no multiple of the alignment
        // would misplace the second one: with an alignment of 8, a size of 44 would put it at
        // offset 44. The size 0 of None passes.
        EXPECT_EQ(info.recordSize % static_cast<int>(alignof(GameItem)), 0) << type;
    }
}

// None is the one type without a default record, which is why the next test starts its loop at 1.
TEST(ItemInfos, NoneHasNoRecord)
{
    EXPECT_EQ(ItemInfos[ItemType::None].recordSize, 0);
    EXPECT_EQ(ItemInfos[ItemType::None].defaultRecord, nullptr);
}

TEST(ItemInfos, EveryDefaultRecordStartsWithoutHandleAndPhysics)
{
    // Shelf has no fields beyond GameItem, so its default record serves as the reference for the
    // other types of that size.
    const void* sharedHeadOnly = ItemInfos[ItemType::Shelf].defaultRecord;
    for (int type = 1; type < ItemType::Count; ++type)
    {
        // Reading any record through GameItem relies on the head being at the start of the record.
        const auto* head = static_cast<const GameItem*>(ItemInfos[type].defaultRecord);
        // Ends the test here on a null record, before the lines below would read through it.
        ASSERT_NE(head, nullptr) << type;
        EXPECT_EQ(head->handle, 0u) << type;
        // The index is -1 and not 0, because 0 is a valid position in the array of physics
        // objects.
        EXPECT_EQ(head->physicsObjectIndex, -1) << type;
        if (ItemInfos[type].recordSize == static_cast<int>(sizeof(GameItem)))
        {
            // Compares addresses: types without fields of their own have to point at the same
            // record, not at an equal copy.
            EXPECT_EQ(ItemInfos[type].defaultRecord, sharedHeadOnly) << type;
        }
    }
}

// Reads the default record of a type as its full record. The cast is unchecked, so Record must be
// the struct that belongs to the type, and the type must not be None, whose pointer is null.
template <class Record> const Record& DefaultOf(ItemType::Enum type)
{
    return *static_cast<const Record*>(ItemInfos[type].defaultRecord);
}

TEST(ItemInfos, DefaultRecordsCarryTheStartingValues)
{
    const Scissors& scissors = DefaultOf<Scissors>(ItemType::Scissors);
    // The angle is stored in radians: 15 degrees are about 0.262.
    EXPECT_FLOAT_EQ(scissors.opening, 15.0f * Pi / 180.0f);
    EXPECT_EQ(scissors.shineFrame, -1);
    EXPECT_FLOAT_EQ(scissors.timer, 0.5f);
    EXPECT_FLOAT_EQ(scissors.glintDirection, 1.0f);

    const Rope& rope = DefaultOf<Rope>(ItemType::Rope);
    EXPECT_FLOAT_EQ(rope.endOffset.x, 0.0f);
    // The rope starts out hanging straight down, its end 0.6 below its start.
    EXPECT_FLOAT_EQ(rope.endOffset.y, -0.6f);
    EXPECT_EQ(rope.maxLengthJoint, nullptr);

    const BoxingGlove& glove = DefaultOf<BoxingGlove>(ItemType::BoxingGlove);
    // The spring starts at rest: it is not running, and its current value already equals its
    // target of 36.
    EXPECT_EQ(glove.spring.running, 0);
    EXPECT_FLOAT_EQ(glove.spring.to, 36.0f);
    EXPECT_FLOAT_EQ(glove.spring.current, 36.0f);
    EXPECT_FLOAT_EQ(glove.spring.duration, 1.0f);

    // The records with a loopSound checked in this test start it at -1, so a zero-filled record
    // would fail.
    EXPECT_EQ(DefaultOf<Skateboard>(ItemType::Skateboard).loopSound, -1);
    EXPECT_EQ(DefaultOf<Billboard>(ItemType::Billboard).kind, 1);
    EXPECT_EQ(DefaultOf<Billboard>(ItemType::Billboard).flag, 1);
    EXPECT_FLOAT_EQ(DefaultOf<Billboard>(ItemType::Billboard).value, 1.0f);
    EXPECT_FLOAT_EQ(DefaultOf<Magnet>(ItemType::Magnet).nearest, 10000.0f);
    EXPECT_EQ(DefaultOf<Magnet>(ItemType::Magnet).loopSound, -1);
    EXPECT_FLOAT_EQ(DefaultOf<Dart>(ItemType::Dart).wiggleDirection, 1.0f);
    EXPECT_FLOAT_EQ(DefaultOf<Dart>(ItemType::Dart).wiggleTimer, 0.5f);
    EXPECT_FLOAT_EQ(DefaultOf<Slingshot>(ItemType::Slingshot).pouch.x, -0.11f);
    EXPECT_FLOAT_EQ(DefaultOf<Slingshot>(ItemType::Slingshot).pouch.y, 0.03f);
    EXPECT_EQ(DefaultOf<Truck>(ItemType::Truck).controller, 0u);
    EXPECT_EQ(DefaultOf<RadioController>(ItemType::RadioController).loopSound, -1);
    EXPECT_EQ(DefaultOf<RadioController>(ItemType::RadioController).waveCount, 0);
    EXPECT_EQ(DefaultOf<Helicopter>(ItemType::Helicopter).tailFixture, nullptr);
    EXPECT_FLOAT_EQ(DefaultOf<ZipLine>(ItemType::ZipLine).endOffset.x, 1.0f);
    // The far end starts 1.0 to the right and 0.2 lower, so a new zip line already slopes down.
    EXPECT_FLOAT_EQ(DefaultOf<ZipLine>(ItemType::ZipLine).endOffset.y, -0.2f);
    EXPECT_EQ(DefaultOf<ZipLine>(ItemType::ZipLine).loopSound, -1);
}

} // namespace
} // namespace zq

/*
 * Holds the starting contents of every item type and the table that leads to them. A type's row
 * gives the size and address of its default record, so a new item can be made by copying that many
 * bytes without knowing the struct. This works only while records are plain data, which is checked
 * at compile time. A new type needs its enum value, a raised Count and a row here, and a default
 * record and an entry in the check if it has a struct of its own.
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

#include <type_traits>

namespace zq
{

namespace
{

// Records are copied byte for byte: into the item buffer, into snapshots and between world copies.
template <class... Records> constexpr bool AllPlainData()
{
    // The size rule keeps records aligned when they lie end to end: each size is a multiple of the
    // head's alignment, so the head that follows starts at a proper address. The last condition
    // lets a buffer of MaxItemRecordSize bytes take any listed record.
    return ((std::is_trivially_copyable<Records>::value && sizeof(Records) % alignof(GameItem) == 0 &&
             sizeof(Records) <= MaxItemRecordSize) &&
            ...);
}
// The list is kept by hand, so a record type left out of it is not checked.
static_assert(AllPlainData<GameItem, Balloon, Scissors, Rope, PiggyBank, BoxingGlove, Book, Skateboard,
                           Seesaw, GoalStar, Billboard, Magnet, Spring, Dart, WorldBound, Bumper, Slingshot,
                           Truck, RadioController, Trapdoor, TrapdoorLever, Helicopter, ZipLine>(),
              "item records must be plain data that packs without gaps and fits MaxItemRecordSize");

// A new item has no handle and no physics object yet.
const GameItem newItemHead = {0, -1};

// The values below are positional, head first, in the order of each struct's members. Reordering
// or inserting members shifts what the numbers mean, and where the types still convert the
// compiler accepts it.
const Balloon balloonDefault = {newItemHead, 0, 0.0f};
// The angle is written in degrees and stored in radians: 15 * Pi / 180 is about 0.262.
const Scissors scissorsDefault = {newItemHead, 0, 15.0f * Pi / 180.0f, -1, 0.5f, 0, 0.0f, 0.0f, 1.0f};
const Rope ropeDefault = {newItemHead, {0.0f, -0.6f}, nullptr};
const PiggyBank piggyBankDefault = {newItemHead, 0.0f};
const Book bookDefault = {newItemHead, 0};
const Skateboard skateboardDefault = {newItemHead, -1, nullptr, nullptr};
const Seesaw seesawDefault = {newItemHead, 0, nullptr};
const GoalStar goalStarDefault = {newItemHead, 0, 0.0f};
const Billboard billboardDefault = {newItemHead, 1, 1, 1.0f};
const Magnet magnetDefault = {newItemHead, 0, 10000.0f, -1, 0.0f, 0};
const Spring springDefault = {newItemHead, 0.0f};
const Dart dartDefault = {newItemHead, 0, 0, 0.0f, 0.0f, 1.0f, 0.5f};
const WorldBound worldBoundDefault = {newItemHead, 0};
const Bumper bumperDefault = {newItemHead, 0, 0.0f};
const Slingshot slingshotDefault = {newItemHead, 0, {-0.11f, 0.03f}, {0.0f, 0.0f}, 0.0f, 0};
const Truck truckDefault = {newItemHead, 0, nullptr, nullptr, 0, 0, {}};
const RadioController radioControllerDefault = {newItemHead, 0, nullptr, 0, -1, 0, 0, {}};
const Trapdoor trapdoorDefault = {newItemHead, 0, 0};
const TrapdoorLever trapdoorLeverDefault = {newItemHead, 0, 0, 0, nullptr};
const Helicopter helicopterDefault = {newItemHead, 0,    0,    0,    0.0f,    0.0f,
                                      0.0f,        0.0f, 0.0f, 0.0f, nullptr, nullptr};
const ZipLine zipLineDefault = {newItemHead, {1.0f, -0.2f}, -1};

// A function is used because two members of the interpolator are set by name after its
// construction. Both get 36, so the current value starts out equal to the end value.
BoxingGlove MakeBoxingGloveDefault()
{
    BoxingGlove glove = {newItemHead, 0, CubicInterpolator(), 0.0f, nullptr, nullptr};
    glove.spring.to = 36.0f;
    glove.spring.current = 36.0f;
    return glove;
}

// Stands ahead of the table, which stores only its address; the contents must be filled before the
// first glove is copied from it.
const BoxingGlove boxingGloveDefault = MakeBoxingGloveDefault();

// Types with no data of their own use the bare head as their whole record.
const int32_t headOnly = sizeof(GameItem);

} // namespace

// Rows must stand in the order of ItemType, since the type is the index: row 9 is the rope, whose
// icon is 27. The compiler checks only that there are not too many rows. Swapped rows would still
// compile, and a missing one would shift those after it and leave the last row zeroed, with a null
// default record. Icon numbers are not unique: the return area and the bouncy ball both have 4,
// and several types have 0, so an icon cannot be turned back into a type.
const ItemInfo ItemInfos[ItemType::Count] = {
    {ItemType::None, "", 0, nullptr, 0, 0},
    {ItemType::Shelf, "Shelf", headOnly, &newItemHead, 30, 1},
    {ItemType::TennisBall, "Tennis ball", headOnly, &newItemHead, 35, 0},
    {ItemType::BowlingBall, "Bowling ball", headOnly, &newItemHead, 5, 0},
    {ItemType::SoccerBall, "Soccer ball", headOnly, &newItemHead, 33, 0},
    {ItemType::Balloon, "Balloon", sizeof(Balloon), &balloonDefault, 1, 2},
    {ItemType::Scissors, "Scissors", sizeof(Scissors), &scissorsDefault, 28, 1},
    {ItemType::Bucket, "Bucket", headOnly, &newItemHead, 7, 0},
    {ItemType::Hook, "Hook", headOnly, &newItemHead, 16, 1},
    {ItemType::Rope, "Rope", sizeof(Rope), &ropeDefault, 27, 0},
    {ItemType::MediumBox, "Medium box", headOnly, &newItemHead, 9, 0},
    {ItemType::SmallBox, "Small box", headOnly, &newItemHead, 10, 0},
    {ItemType::FishBowl, "Fish bowl", headOnly, &newItemHead, 13, 0},
    {ItemType::PiggyBank, "Piggy", sizeof(PiggyBank), &piggyBankDefault, 21, 0},
    {ItemType::BoxingGlove, "Boxing glove", sizeof(BoxingGlove), &boxingGloveDefault, 6, 1},
    {ItemType::Book, "Book", sizeof(Book), &bookDefault, 3, 0},
    {ItemType::BilliardsBall, "Billiards ball", headOnly, &newItemHead, 0, 0},
    {ItemType::Pipe, "Pipe", headOnly, &newItemHead, 23, 1},
    {ItemType::Pipe90, "Pipe90", headOnly, &newItemHead, 24, 1},
    {ItemType::Doll, "Doll", headOnly, &newItemHead, 12, 0},
    {ItemType::Skateboard, "Skateboard", sizeof(Skateboard), &skateboardDefault, 31, 0},
    {ItemType::Pulley, "Pulley", headOnly, &newItemHead, 25, 1},
    {ItemType::Seesaw, "Seesaw", sizeof(Seesaw), &seesawDefault, 29, 1},
    {ItemType::GoalStar, "Star", sizeof(GoalStar), &goalStarDefault, 14, 1},
    {ItemType::Billboard, "Billboard", sizeof(Billboard), &billboardDefault, 2, 1},
    {ItemType::Magnet, "Magnet", sizeof(Magnet), &magnetDefault, 19, 1},
    {ItemType::Pinball, "Pinball", headOnly, &newItemHead, 22, 0},
    {ItemType::PaperPlane, "Plane", headOnly, &newItemHead, 20, 1},
    {ItemType::Spring, "Spring", sizeof(Spring), &springDefault, 34, 0},
    {ItemType::Dart, "Dart", sizeof(Dart), &dartDefault, 11, 0},
    {ItemType::HangingLamp, "Lamp", headOnly, &newItemHead, 17, 0},
    {ItemType::WorldBound, "World bound", sizeof(WorldBound), &worldBoundDefault, 0, 1},
    {ItemType::LaundryBasket, "Basket", headOnly, &newItemHead, 18, 0},
    {ItemType::Bumper, "Bumper", sizeof(Bumper), &bumperDefault, 8, 1},
    {ItemType::Slingshot, "Slingshot", sizeof(Slingshot), &slingshotDefault, 32, 1},
    {ItemType::Truck, "Truck", sizeof(Truck), &truckDefault, 26, 0},
    {ItemType::RadioController, "Radio cont", sizeof(RadioController), &radioControllerDefault, 0, 0},
    {ItemType::Trapdoor, "Trapdoor", sizeof(Trapdoor), &trapdoorDefault, 36, 1},
    {ItemType::TrapdoorLever, "Trapdoor lever", sizeof(TrapdoorLever), &trapdoorLeverDefault, 0, 1},
    {ItemType::Helicopter, "Helicopter", sizeof(Helicopter), &helicopterDefault, 15, 0},
    {ItemType::ReturnItemArea, "ReturnItemArea", headOnly, &newItemHead, 4, 0},
    {ItemType::BouncyBall, "Bouncy ball", headOnly, &newItemHead, 4, 0},
    {ItemType::ZipLine, "Zip line", sizeof(ZipLine), &zipLineDefault, 37, 1},
};

} // namespace zq

/*
 * Holds the fixed list of rewards and finds one by its id, which is its position in the table.
 * Reordering rows would therefore give existing ids another reward, and a new row at the end needs
 * a larger Rewards::Count. Get returns a pointer into the constant table, so the caller must not
 * free it.
 */
#include "world/progress/Rewards.h"

namespace zq
{

namespace
{

typedef ItemType T;

// Row 0 is the empty reward, so the real ones have the ids 1 to 21. With fewer rows than Count the
// rest would silently be default rewards; with more, the table would not compile.
const RewardInfo table[Rewards::Count] = {
    RewardInfo(),
    RewardInfo("Balloon", "StickerBalloon.png", T::Balloon),
    RewardInfo("Scissors", "StickerScissors.png", T::Scissors),
    RewardInfo("8-Ball & Pipes", "Sticker8ballPipe.png", T::BilliardsBall, T::Pipe, T::Pipe90),
    RewardInfo("Piggy Bank", "StickerPiggyBank.png", T::PiggyBank),
    RewardInfo("Punching Glove", "StickerPunchingGlove.png", T::BoxingGlove),
    RewardInfo("Hook, Rope & Bucket", "StickerHookRopeBucket.png", T::Hook, T::Rope, T::Bucket),
    RewardInfo("Spring", "StickerSpring.png", T::Spring),
    RewardInfo("Trapdoor", "StickerTrapdoor.png", T::Trapdoor),
    RewardInfo("Doll", "StickerDoll.png", T::Doll),
    RewardInfo("Seesaw & Bowling Ball", "StickerBowlingBallSeesaw.png", T::BowlingBall, T::Seesaw),
    RewardInfo("Slingshot", "StickerSlingshot.png", T::Slingshot),
    RewardInfo("Dart", "StickerDart.png", T::Dart),
    RewardInfo("Skateboard", "StickerSkateboard.png", T::Skateboard),
    RewardInfo("Pinball & Bumper", "StickerPinballBumper.png", T::Pinball, T::Bumper),
    RewardInfo("RC Truck", "StickerRCTruck.png", T::Truck),
    RewardInfo("Lamp", "StickerLamp.png", T::HangingLamp),
    RewardInfo("Paper Plane", "StickerPlane.png", T::PaperPlane),
    RewardInfo("Magnet", "StickerMagnet.png", T::Magnet),
    RewardInfo("Bouncy Ball", "StickerBouncyBall.png", T::BouncyBall),
    RewardInfo("Zip Line", "StickerZipLine.png", T::ZipLine),
    RewardInfo("Helicopter", "StickerHelicopter.png", T::Helicopter),
};

} // namespace

// The empty initializer of items sets all four entries to zero.
RewardInfo::RewardInfo() : name(""), sticker(""), itemCount(0), items() {}

// Only the pointers are kept, so both texts must outlive the record, as string literals do. Each
// constructor sets itemCount to the number of types it takes and leaves the other entries zero.
RewardInfo::RewardInfo(const char* name, const char* sticker, ItemType::Enum a)
    : name(name), sticker(sticker), itemCount(1), items{a}
{
}

RewardInfo::RewardInfo(const char* name, const char* sticker, ItemType::Enum a, ItemType::Enum b)
    : name(name), sticker(sticker), itemCount(2), items{a, b}
{
}

RewardInfo::RewardInfo(const char* name, const char* sticker, ItemType::Enum a, ItemType::Enum b,
                       ItemType::Enum c)
    : name(name), sticker(sticker), itemCount(3), items{a, b, c}
{
}

RewardInfo::RewardInfo(const char* name, const char* sticker, ItemType::Enum a, ItemType::Enum b,
                       ItemType::Enum c, ItemType::Enum d)
    : name(name), sticker(sticker), itemCount(4), items{a, b, c, d}
{
}

const RewardInfo* Rewards::Get(int rewardId)
{
    // Id 0 gives the empty record and not null, so a caller that looks for a real reward also has
    // to check itemCount. Id 22 and negative ids give null.
    return rewardId >= 0 && rewardId < Count ? &table[rewardId] : nullptr;
}

} // namespace zq

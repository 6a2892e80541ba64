/*
 * Checks how SoundRenderer turns the state of items into looping sounds. Each test files one
 * record in a world, changes its fields or its physics body, and calls Render, which starts, keeps
 * or stops the clip and writes the handle back into the record. That handle is the state carried
 * from one Render to the next, with -1 for no sound. The clips are real and play in real time, so
 * a test that depends on a clip's end has to wait for it.
 */
#include "play/resources/SoundRenderer.h"

#include "SoundFixture.h"
#include "audio/AudioOutput.h"
#include "play/resources/GameResources.h"
#include "world/items/ItemType.h"
#include "world/items/links/Magnet.h"
#include "world/items/machines/RadioController.h"
#include "world/items/machines/Skateboard.h"
#include "world/records/AudioId.h"

#include <box2d/box2d.h>

#include <memory>

namespace zq
{
namespace
{

// The skateboard values fit (speed - 8) / 50 with a cap of 0.5: 18 gives 0.2, and 33 just reaches
// the cap. For the magnet 0.006 is the loudest, while 0 drops to the floor instead of going
// louder.
TEST(SoundRendererVolumes, LoopsFollowSpeedAndDistance)
{
    EXPECT_FLOAT_EQ(SoundRenderer::SkateboardVolume(33.0f), 0.5f);
    EXPECT_FLOAT_EQ(SoundRenderer::SkateboardVolume(100.0f), 0.5f) << "the cap";
    EXPECT_FLOAT_EQ(SoundRenderer::SkateboardVolume(18.0f), 0.2f);
    EXPECT_FLOAT_EQ(SoundRenderer::MagnetVolume(0.006f), 1.0f);
    EXPECT_FLOAT_EQ(SoundRenderer::MagnetVolume(0.0f), 0.1f) << "the floor";
    EXPECT_FLOAT_EQ(SoundRenderer::MagnetVolume(0.5f), 0.506f);
    EXPECT_FLOAT_EQ(SoundRenderer::ZipLineVolume(0.2f), 0.1f);
    EXPECT_FLOAT_EQ(SoundRenderer::ZipLineVolume(5.0f), 0.2f);
}

// One item of a world, its record filed under its handle, over a real clip store.
class SoundRendererTest : public test::SoundFixture
{
protected:
    void SetUp() override
    {
        SoundFixture::SetUp();
        for (const int id : {AudioId::SkateboardRoll, AudioId::MagnetActive, AudioId::RCTruckStart,
                             AudioId::RCTruckLoop, AudioId::RCTruckEnd})
        {
            PutClip(id);
        }
    }

    // The handle manager keeps the address of the record, which is a local of the test, so the
    // record must live through the last Render. Object and record get the same handle. The
    // position lies inside the field, so it does not keep a sound from starting.
    template <typename Record> void AddItem(Record& record, ItemType::Enum type)
    {
        PhysicsObject& object = world->physicsObjects.objects[world->physicsObjects.count++];
        object.type = type;
        object.position = Vec2{1.0f, 1.0f};
        object.handle = world->handleManager.Add(&record, type);
        record.head.handle = object.handle;
    }

    void Render() { SoundRenderer::Render(*world, *resources, audio); }

    std::unique_ptr<WorldState> world = std::make_unique<WorldState>();
    std::unique_ptr<GameResources> resources = std::make_unique<GameResources>();
};

// Starting needs more than 8 and stopping less than 8, so a wheel at exactly 8 does not switch the
// sound on and off. The physics world is never stepped, so the joint speed is exactly the velocity
// set on the wheel.
TEST_F(SoundRendererTest, ASkateboardRollsAboveEightAndKeepsItsStateAtExactlyEight)
{
    b2World physics(b2Vec2(0.0f, 0.0f));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* const deck = physics.CreateBody(&def);
    b2Body* const wheel = physics.CreateBody(&def);
    b2WheelJointDef jointDef;
    jointDef.Initialize(deck, wheel, b2Vec2(0.0f, 0.0f), b2Vec2(0.0f, 1.0f));
    Skateboard board{};
    // Has to be set by hand: the braces leave 0, which counts as a valid handle.
    board.loopSound = -1;
    board.rearWheelJoint = physics.CreateJoint(&jointDef);
    AddItem(board, ItemType::Skateboard);

    wheel->SetAngularVelocity(8.0f);
    Render();
    EXPECT_EQ(board.loopSound, -1) << "exactly 8 starts nothing";
    // A negative speed shows that the direction of rolling does not matter.
    wheel->SetAngularVelocity(-33.0f);
    Render();
    ASSERT_GE(board.loopSound, 0);
    EXPECT_TRUE(audio.output->isClipPlaying(board.loopSound));
    const int rolling = board.loopSound;
    wheel->SetAngularVelocity(8.0f);
    Render();
    EXPECT_EQ(board.loopSound, rolling) << "exactly 8 stops nothing";
    wheel->SetAngularVelocity(7.9f);
    Render();
    EXPECT_EQ(board.loopSound, -1);
}

TEST_F(SoundRendererTest, AnActiveMagnetLoopsUntilItStopsAttractingOrTheWorldIsRebuilt)
{
    Magnet magnet{};
    magnet.loopSound = -1;
    magnet.active = 1;
    magnet.nearest = 0.006f;
    AddItem(magnet, ItemType::Magnet);
    Render();
    ASSERT_GE(magnet.loopSound, 0);
    const int loop = magnet.loopSound;
    Render();
    EXPECT_EQ(magnet.loopSound, loop) << "one loop";
    // Stops the clip and resets the handle but leaves the magnet active, so the next Render starts
    // a new loop.
    SoundRenderer::StopLoopingSounds(*world, audio);
    EXPECT_EQ(magnet.loopSound, -1);
    EXPECT_FALSE(audio.output->isClipPlaying(loop));
    Render();
    ASSERT_GE(magnet.loopSound, 0) << "started again while it attracts";
    magnet.active = 0;
    Render();
    EXPECT_EQ(magnet.loopSound, -1);
}

TEST_F(SoundRendererTest, ATruckSwitchedOffWithinItsStartSoundPlaysStartThenEnd)
{
    RadioController remote{};
    remote.loopSound = -1;
    // The item type sits from bit 26 upwards, with 1 in the low bits. No truck is added to the
    // world, and the truck sounds are chosen all the same.
    remote.linkedItem = static_cast<Handle>(ItemType::Truck) << 26 | 1u;
    AddItem(remote, ItemType::RadioController);
    remote.pressed = 1;
    Render();
    EXPECT_EQ(remote.loopSoundState, AudioId::RCTruckStart);
    const int start = remote.loopSound;
    ASSERT_GE(start, 0);
    remote.pressed = 0;
    Render();
    EXPECT_EQ(remote.loopSound, start) << "the start sound plays to its end";
    // Render moves on from the start sound only once it has finished; the button's state at that
    // moment decides between the loop and the end sound.
    ASSERT_TRUE(WaitUntilFinished(start));
    Render();
    EXPECT_EQ(remote.loopSoundState, AudioId::RCTruckEnd);
    EXPECT_GE(remote.loopSound, 0);
    Render();
    EXPECT_EQ(remote.loopSoundState, AudioId::RCTruckEnd) << "never the loop";

    remote.pressed = 1;
    Render();
    EXPECT_EQ(remote.loopSoundState, AudioId::RCTruckStart) << "switched on again, the end gives way";
    ASSERT_TRUE(WaitUntilFinished(remote.loopSound));
    Render();
    EXPECT_EQ(remote.loopSoundState, AudioId::RCTruckLoop) << "the start sound ended while running";
    EXPECT_TRUE(audio.output->isClipPlaying(remote.loopSound));
    SoundRenderer::StopLoopingSounds(*world, audio);
    EXPECT_EQ(remote.loopSound, -1);
    EXPECT_EQ(remote.loopSoundState, AudioId::RCTruckLoop) << "the sound state stays";
}

} // namespace
} // namespace zq

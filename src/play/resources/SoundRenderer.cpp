/*
 * Walks the world's physics objects and lets four item types start, adjust or stop one sound
 * apiece through SoundSystemUtils. The clip handle in the item's record carries the state from
 * frame to frame, joined for a remote by the id of the sound it last began. Skateboard and zip
 * line share one speed-threshold routine, the magnet follows its active flag, and the remote steps
 * through start, loop and end. For the first three, a refused loop leaves the handle at -1, so the
 * next call simply tries again.
 */
#include "play/resources/SoundRenderer.h"

#include "audio/AudioOutput.h"
#include "play/resources/SoundSystemUtils.h"
#include "world/items/ItemType.h"
#include "world/items/links/Magnet.h"
#include "world/items/links/ZipLine.h"
#include "world/items/machines/RadioController.h"
#include "world/items/machines/Skateboard.h"
#include "world/records/AudioId.h"

#include <box2d/b2_body.h>
#include <box2d/b2_wheel_joint.h>

#include <algorithm>
#include <cmath>

namespace zq
{

namespace
{

const float SkateboardRollingSpeed = 8.0f;
const float SkateboardVolumeSpan = 50.0f;
const float SkateboardMaxVolume = 0.5f;
const float SkateboardVolume = 0.3f;
// Squared metres at which a magnet's pull sounds loudest.
const float MagnetLoudest = 0.006f;
const float MagnetQuietest = 0.1f;
const float ZipLineRunningSpeed = 0.1f;
const float ZipLineMaxVolume = 0.2f;
const float ZipLineVolume = 0.3f;
const float RemoteVolume = 0.2f;
const int ZipLineTrolleyBody = 2;

float Clamp(float value, float low, float high)
{
    return std::min(std::max(value, low), high);
}

// A missing joint counts as a wheel at rest. The cast is unchecked, so the joint passed in must be
// a wheel joint.
float WheelSpeed(const b2Joint* joint)
{
    return joint != nullptr ? std::fabs(static_cast<const b2WheelJoint*>(joint)->GetJointAngularSpeed())
                            : 0.0f;
}

// Resetting the handle to -1 is what lets the loop be started again later; it also makes a second
// call do nothing.
void StopLoop(int32_t& handle, AudioSystem& audio)
{
    if (handle != -1)
    {
        SoundSystemUtils::Stop(handle, audio);
        handle = -1;
    }
}

// A loop that runs while a speed is above its threshold: started above it, stopped below it and kept
// as it is at exactly the threshold; its volume follows the speed while it runs.
void RenderSpeedLoop(int32_t& handle, float speed, float threshold, int soundId, float startVolume,
                     float volume, const Vec2& position, AudioSystem& audio)
{
    if (handle == -1)
    {
        // Written as a negation so that a speed that is not a number does not start the loop
        // either.
        if (!(speed > threshold))
        {
            return;
        }
        // PlayLooping applies the master volume itself, so the start volume goes in without it.
        handle = SoundSystemUtils::PlayLooping(soundId, startVolume, position, audio);
        if (handle == -1)
        {
            return;
        }
    }
    else if (speed < threshold)
    {
        StopLoop(handle, audio);
        return;
    }
    // This also runs in the frame that starts the loop, so the start volume is replaced at once by
    // the one derived from the speed. SetClipVolume takes its value as it is, hence the master
    // volume here.
    SoundSystemUtils::SetClipVolume(handle, volume * audio.masterVolume, audio);
}

void RenderSkateboard(Skateboard& board, const PhysicsObject& object, AudioSystem& audio)
{
    // The faster wheel decides, so a board with one wheel blocked or missing still sounds while
    // the other spins. The direction of the spin does not matter.
    const float speed = std::max(WheelSpeed(board.rearWheelJoint), WheelSpeed(board.frontWheelJoint));
    RenderSpeedLoop(board.loopSound, speed, SkateboardRollingSpeed, AudioId::SkateboardRoll, SkateboardVolume,
                    SoundRenderer::SkateboardVolume(speed), object.position, audio);
}

void RenderMagnet(Magnet& magnet, const PhysicsObject& object, AudioSystem& audio)
{
    if (magnet.active == 0)
    {
        StopLoop(magnet.loopSound, audio);
        return;
    }
    if (magnet.loopSound == -1)
    {
        magnet.loopSound = SoundSystemUtils::PlayLooping(AudioId::MagnetActive, 1.0f, object.position, audio);
        if (magnet.loopSound == -1)
        {
            return;
        }
    }
    // Set on every call while the magnet is active, because the distance to the nearest item
    // changes as things move.
    SoundSystemUtils::SetClipVolume(magnet.loopSound,
                                    SoundRenderer::MagnetVolume(magnet.nearest) * audio.masterVolume, audio);
}

void RenderZipLine(ZipLine& line, const PhysicsObject& object, AudioSystem& audio)
{
    // The trolley is the body at index 2, so the object needs at least three bodies before its
    // speed can be read.
    if (object.bodyCount <= ZipLineTrolleyBody || object.bodies[ZipLineTrolleyBody] == nullptr)
    {
        return;
    }
    const float speed = object.bodies[ZipLineTrolleyBody]->GetLinearVelocity().Length();
    RenderSpeedLoop(line.loopSound, speed, ZipLineRunningSpeed, AudioId::ZipLineLoop, ZipLineVolume,
                    SoundRenderer::ZipLineVolume(speed), object.position, audio);
}

// Start, loop and end sounds: the start plays once, then the loop; switched off, the loop or the
// finished start gives way to the end; switched on again, the end is cut by the start.
void RenderRemote(RadioController& remote, const PhysicsObject& object, AudioSystem& audio)
{
    const bool truck = ItemType::FromHandle(remote.linkedItem) == ItemType::Truck;
    const int start = truck ? AudioId::RCTruckStart : AudioId::HelicopterStart;
    const int loop = truck ? AudioId::RCTruckLoop : AudioId::HelicopterLoop;
    const int end = truck ? AudioId::RCTruckEnd : AudioId::HelicopterEnd;
    // Taken once, before the branches below change the state, so that both of them judge the same
    // moment. Without an output a start counts as finished.
    const bool startedOut = remote.loopSoundState == start &&
                            (audio.output == nullptr || !audio.output->isClipPlaying(remote.loopSound));
    const auto playOnce = [&](int id)
    {
        remote.loopSound = SoundSystemUtils::Play(id, RemoteVolume, object.position, audio);
        remote.loopSoundState = id;
    };
    if (remote.pressed != 0)
    {
        // Pressed again while the end is the last sound begun: that clip is stopped, whether or
        // not it has run out, and the sequence begins anew with the start.
        if (remote.loopSoundState == end)
        {
            SoundSystemUtils::Stop(remote.loopSound, audio);
            remote.loopSound = -1;
            remote.loopSoundState = AudioId::None;
            playOnce(start);
        }
        else if (remote.loopSound == -1)
        {
            playOnce(start);
        }
    }
    else if ((remote.loopSoundState == loop || startedOut) && remote.loopSound != -1)
    {
        SoundSystemUtils::Stop(remote.loopSound, audio);
        playOnce(end);
    }
    // The state is tested again because a release above may just have changed it to the end, which
    // must not be replaced by the loop. While pressed, the finished start is stopped and the loop
    // takes over its handle.
    if (startedOut && remote.loopSoundState == start)
    {
        SoundSystemUtils::Stop(remote.loopSound, audio);
        remote.loopSound = SoundSystemUtils::PlayLooping(loop, RemoteVolume, object.position, audio);
        remote.loopSoundState = loop;
    }
}

// The cast is unchecked: the caller must choose the record type that matches the object's type.
// The callers skip objects for which this is null.
template <typename Record> Record* RecordOf(WorldState& world, const PhysicsObject& object)
{
    return static_cast<Record*>(world.handleManager.Get(object.handle));
}

} // namespace

void SoundRenderer::Render(WorldState& world, const GameResources&, AudioSystem& audio)
{
    for (int i = 0; i < world.physicsObjects.count; ++i)
    {
        const PhysicsObject& object = world.physicsObjects.objects[i];
        switch (object.type)
        {
        case ItemType::Skateboard:
            if (Skateboard* board = RecordOf<Skateboard>(world, object))
            {
                RenderSkateboard(*board, object, audio);
            }
            break;
        case ItemType::Magnet:
            if (Magnet* magnet = RecordOf<Magnet>(world, object))
            {
                RenderMagnet(*magnet, object, audio);
            }
            break;
        case ItemType::ZipLine:
            if (ZipLine* line = RecordOf<ZipLine>(world, object))
            {
                RenderZipLine(*line, object, audio);
            }
            break;
        case ItemType::RadioController:
            if (RadioController* remote = RecordOf<RadioController>(world, object))
            {
                RenderRemote(*remote, object, audio);
            }
            break;
        default:
            break;
        }
    }
}

float SoundRenderer::SkateboardVolume(float wheelSpeed)
{
    // The volume rises from 0 at the threshold: a speed of 28 gives (28 - 8) / 50 = 0.4, and from
    // 33 on it stays at 0.5.
    return Clamp((wheelSpeed - SkateboardRollingSpeed) / SkateboardVolumeSpan, 0.0f, SkateboardMaxVolume);
}

float SoundRenderer::MagnetVolume(float nearest)
{
    // The volume peaks at 1 for 0.006 and falls off on both sides. Farther out it drops slowly:
    // 0.506 gives 0.5, and from 1.006 on the loop is silent. Closer in it drops steeply: 0.003
    // gives 1 - 200 * 0.003 = 0.4, and 0 is held at the floor of 0.1.
    const float d = nearest - MagnetLoudest;
    return d > 0.0f ? Clamp(1.0f - d, 0.0f, 1.0f) : Clamp(1.0f + 200.0f * d, MagnetQuietest, 1.0f);
}

float SoundRenderer::ZipLineVolume(float speed)
{
    // A speed of 0.2 gives 0.1; from 0.3 on the volume stays at 0.2.
    return Clamp(speed - ZipLineRunningSpeed, 0.0f, ZipLineMaxVolume);
}

void SoundRenderer::StopLoopingSounds(WorldState& world, AudioSystem& audio)
{
    for (int i = 0; i < world.physicsObjects.count; ++i)
    {
        const PhysicsObject& object = world.physicsObjects.objects[i];
        // The switch only finds the handle field of the record, so one StopLoop below both stops
        // the clip and clears the field. It stays null for other types and for objects without a
        // record.
        int32_t* handle = nullptr;
        switch (object.type)
        {
        case ItemType::Skateboard:
            if (Skateboard* board = RecordOf<Skateboard>(world, object))
            {
                handle = &board->loopSound;
            }
            break;
        case ItemType::Magnet:
            if (Magnet* magnet = RecordOf<Magnet>(world, object))
            {
                handle = &magnet->loopSound;
            }
            break;
        case ItemType::ZipLine:
            if (ZipLine* line = RecordOf<ZipLine>(world, object))
            {
                handle = &line->loopSound;
            }
            break;
        case ItemType::RadioController:
            if (RadioController* remote = RecordOf<RadioController>(world, object))
            {
                handle = &remote->loopSound;
            }
            break;
        default:
            break;
        }
        if (handle != nullptr)
        {
            StopLoop(*handle, audio);
        }
    }
}

} // namespace zq

/*
 * Drives the ring buffer that sits in front of a clip, first alone with a null pump and then with
 * a pump whose worker thread fills it. Without a pump the reads happen on the test's own thread,
 * so the exact byte counts can be checked. The pump tests count the clip's reads instead, and
 * sleep longer than the pump's 10 ms period to tell a working worker from an idle one.
 */
#include "audio/AudioBuffer.h"

#include "AudioTestSupport.h"
#include "audio/AudioBufferPump.h"
#include "audio/AudioClipCursor.h"
#include "audio/AudioClipInstance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{

using audiotest::MONO16;
using audiotest::rawClip;

const std::string SOUND = "abcdefghijklmnopqrst";

TEST(AudioBuffer, ServesAClipThroughASmallRing)
{
    const lang::Ptr<audio::AudioClip> clip = rawClip(SOUND, MONO16);
    audio::AudioClipCursor cursor;
    audio::AudioBuffer buffer(nullptr, clip.ptr(), 8, &cursor);
    std::string read;
    char bytes[8];
    // Reads of 5 do not divide the ring's 8 bytes, so they cannot line up with its end. The joined
    // 20 bytes show that none is lost or repeated.
    for (int call = 0; call < 4; ++call)
    {
        ASSERT_EQ(5, buffer.get(bytes, 5)) << call;
        read.append(bytes, 5);
    }
    EXPECT_EQ(SOUND, read);
    EXPECT_EQ(0, buffer.get(bytes, 5));
    EXPECT_EQ(0, buffer.get(bytes, 5)) << "the clip is not asked again until getData";

    // Rewinding the cursor does not revive the buffer, which remembers the end it met. getData
    // returns 0 once more and clears that, so the next get reads from the start.
    cursor.rewind();
    EXPECT_EQ(0, buffer.get(bytes, 5));
    EXPECT_EQ(0, buffer.getData(bytes, 5));
    ASSERT_EQ(5, buffer.get(bytes, 5)) << "getData cleared the end";
    EXPECT_EQ("abcde", std::string(bytes, 5));
}

TEST(AudioBuffer, TakesRequestsLargerThanItsRing)
{
    const lang::Ptr<audio::AudioClip> clip = rawClip(SOUND, MONO16);
    audio::AudioClipCursor cursor;
    audio::AudioBuffer buffer(nullptr, clip.ptr(), 8, &cursor);
    char bytes[32];
    EXPECT_EQ(8, buffer.get(bytes, 32)) << "get gives at most the ring";
    // getData is not bound by the ring: it delivers the 20 - 8 = 12 bytes still left of the clip
    // in one call.
    EXPECT_EQ(12, buffer.getData(bytes, 32));
    EXPECT_EQ(SOUND.substr(8), std::string(bytes, 12));
}

TEST(AudioBuffer, FeedsALoopingInstanceAcrossItsRewind)
{
    const lang::Ptr<audio::AudioClip> clip = rawClip("0123456789", MONO16);
    audio::AudioClipInstance instance(clip.ptr(), 1.0f, true, 0, 0);
    // The buffer reads through the instance's own cursor, so the instance's rewind moves the
    // buffer too. The 25 bytes below are two passes of 10 and half a third.
    instance.buffer = new audio::AudioBuffer(nullptr, clip.ptr(), 4, instance.cursor.ptr());
    char bytes[25];
    ASSERT_EQ(25, instance.fetchData(bytes, 25));
    EXPECT_EQ("0123456789012345678901234", std::string(bytes, 25));
    EXPECT_FALSE(instance.ended);
}

// A clip whose reads are counted, from whichever thread they come.
class CountedClip : public audio::AudioClip
{
public:
    // Fills the whole request and ignores the cursor, so this clip never ends.
    int getData(void* buffer, int bytes, audio::AudioClipCursor*) override
    {
        ++reads;
        std::memset(buffer, 1, static_cast<size_t>(bytes));
        return bytes;
    }
    int channels() const override { return 1; }

    std::atomic<int> reads{0};
};

TEST(AudioBufferPump, TopsUpItsBuffersUntilStopped)
{
    const lang::Ptr<CountedClip> clip = new CountedClip;
    audio::AudioClipCursor cursor;
    audio::AudioBufferPump pump;
    audio::AudioBuffer buffer(&pump, clip.ptr(), 64, &cursor);
    pump.start();
    // A second start must not leave a worker behind that the single stop below would miss.
    pump.start();
    for (int wait = 0; wait < 500 && clip->reads == 0; ++wait)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_GE(clip->reads, 1) << "the worker filled the buffer";

    char bytes[64];
    int drained = 0;
    for (int round = 0; round < 5; ++round)
    {
        drained += buffer.get(bytes, 64);
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    EXPECT_EQ(5 * 64, drained);

    const auto before = std::chrono::steady_clock::now();
    pump.stop();
    const auto took = std::chrono::steady_clock::now() - before;
    // One period of 10 ms and a round of filling; far less than this bound.
    EXPECT_LT(took, std::chrono::milliseconds(500));
    // An emptied ring that a running worker would fill within a period stays empty.
    EXPECT_EQ(64, buffer.get(bytes, 64));
    // Taken after the get above, so a read made by that call is not mistaken for one of the
    // worker's.
    const int reads = clip->reads;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(reads, clip->reads);
}

TEST(AudioBufferPump, ForgetsABufferThatIsGone)
{
    const lang::Ptr<CountedClip> clip = new CountedClip;
    audio::AudioClipCursor cursor;
    audio::AudioBufferPump pump;
    pump.start();
    {
        audio::AudioBuffer buffer(&pump, clip.ptr(), 64, &cursor);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    // Counted once the buffer is destroyed but with the pump still running. Three periods without
    // a read show that the pump dropped its pointer.
    const int reads = clip->reads;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(reads, clip->reads);
}

} // namespace

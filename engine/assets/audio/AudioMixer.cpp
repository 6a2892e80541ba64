/*
 * Adds up the playing instances into each output buffer and keeps the lists they pass through. An
 * instance starts in the pending list, moves to the active list at the next mix, goes to the
 * retired list once its ended flag is set, and is deleted by dropRetired. Control calls find
 * instances by id, clip or track and change their flags or volume under the mutex; the next mix
 * acts on the change. The mix itself scales samples by an integer gain, sums them in 32 bits and
 * saturates at the very end.
 */
#include "audio/AudioMixer.h"

#include "audio/AudioBufferPump.h"
#include "audio/AudioClip.h"
#include "audio/AudioClipInstance.h"
#include "audio/AudioConfiguration.h"
#include "lang/Exception.h"
#include "lang/ScopedLock.h"

#include <cstdint>
#include <memory>

namespace audio
{

namespace
{

// Sample kinds: how a clip's sample is read and how a sum is written to the output, saturated.
struct Signed16
{
    static const int BYTES = 2;

    // The bytes are joined low first and the cast restores the sign: 0x18, 0xFC gives 0xFC18,
    // which is -1000. Reading by byte needs no alignment.
    static int read(const unsigned char* at) { return static_cast<std::int16_t>(at[0] | at[1] << 8); }
    static void write(unsigned char* at, int sum)
    {
        // Clamping avoids wrap-around: a sum of 40000 becomes 32767 instead of a negative sample.
        const int value = sum < -32768 ? -32768 : sum > 32767 ? 32767 : sum;
        at[0] = static_cast<unsigned char>(value & 0xFF);
        at[1] = static_cast<unsigned char>((value >> 8) & 0xFF);
    }
};

struct Unsigned8
{
    static const int BYTES = 1;

    // Unsigned samples rest at 128, so this centres them on 0 and makes silence add nothing to a
    // sum.
    static int read(const unsigned char* at) { return at[0] - 128; }
    static void write(unsigned char* at, int sum)
    {
        // The resting level is put back before the clamp: a sum of 200 becomes 328 and is written
        // as 255.
        const int value = sum + 128;
        at[0] = static_cast<unsigned char>(value < 0 ? 0 : value > 255 ? 255 : value);
    }
};

// Fixed-point gain, unity standing for full volume. A volume that is not a positive number gives 0.
// The gain stops where the loudest sample times the gain would no longer fit 32 bits (near sixteen
// times full volume for 16-bit clips), or where one instance alone would add more than 2^20 to a sum,
// so that the sums of two thousand such instances still fit.
template <class Clip, int SHIFT> int gainOf(float volume, int unity)
{
    const int loudest = Clip::BYTES == 2 ? 32768 : 128;
    const long long byProduct = INT32_MAX / loudest;
    // Computed in 64 bits because the shift reaches 32 for 16-bit clips. There the product limit
    // decides, 65535 against 131072. For 8-bit clips into 16-bit output this limit decides: 2^20 /
    // 128 = 8192, or 32 times the unity of 256.
    const long long bySum = (static_cast<long long>(1) << (20 + SHIFT)) / loudest;
    const int largest = static_cast<int>(byProduct < bySum ? byProduct : bySum);
    const float gain = volume * static_cast<float>(unity);
    // Written as a negation so that NaN, for which every comparison is false, also gives 0.
    if (!(gain > 0.0f))
    {
        return 0;
    }
    // Compared as floats before the cast, since converting a float too large for an int is
    // undefined.
    return gain < static_cast<float>(largest) ? static_cast<int>(gain) : largest;
}

// The sums of one instance, kept apart from the fetched bytes so the loop can be vectorised.
template <class Clip, int SHIFT>
void addScaled(int* __restrict sums, const unsigned char* __restrict fetched, int count, int gain)
{
    for (int k = 0; k < count; ++k)
    {
        // The shift divides out the unity. At half volume a 16-bit clip has gain 2048, so a sample
        // of 1000 adds 1000 * 2048 >> 12 = 500.
        sums[k] += (Clip::read(fetched + k * Clip::BYTES) * gain) >> SHIFT;
    }
}

// A mono clip on a stereo output: each sample goes to both channels of its frame.
template <class Clip, int SHIFT>
void addScaledToBoth(int* __restrict sums, const unsigned char* __restrict fetched, int count, int gain)
{
    for (int k = 0; k < count; ++k)
    {
        const int value = (Clip::read(fetched + k * Clip::BYTES) * gain) >> SHIFT;
        sums[2 * k] += value;
        sums[2 * k + 1] += value;
    }
}

// Guards the per-track arrays, which are indexed directly by the caller's number.
void checkTrack(int track)
{
    if (track < 0 || track >= AudioMixer::TRACKS)
    {
        throw lang::Exception(
            lang::Format("Track {0} out of bounds! Range [0-{1}]", track, AudioMixer::TRACKS - 1));
    }
}

// Grows the capacity first, so that the adds that follow cannot fail halfway.
void reserve(lang::Array<AudioClipInstance*>& instances, int count)
{
    if (instances.capacity() < count)
    {
        instances.setNewCapacity(count);
    }
}

} // namespace

// Life cycle

AudioMixer::AudioMixer() : m_nextId(0), m_started(false)
{
    for (int track = 0; track < TRACKS; ++track)
    {
        m_trackVolumes[track] = 1.0f;
        // Negative stands for no limit; playClip relies on this when it compares as unsigned.
        m_clipCountLimits[track] = -1;
    }
}

AudioMixer::~AudioMixer()
{
    {
        const lang::ScopedLock lock(m_mutex);
        stop();
    }
    // Instances are held by raw pointer, so the mixer deletes those still active or pending; stop
    // has already emptied the retired list.
    for (AudioClipInstance* const instance : m_active)
    {
        delete instance;
    }
    for (AudioClipInstance* const instance : m_pending)
    {
        delete instance;
    }
}

void AudioMixer::start()
{
    m_started = true;
    if (m_pump)
    {
        m_pump->start();
    }
    dropRetired();
}

void AudioMixer::stop()
{
    // Refuses new clips from here on. Active and pending instances stay in their lists, so they
    // carry on from their places after a restart.
    m_started = false;
    if (m_pump)
    {
        m_pump->stop();
    }
    dropRetired();
}

void AudioMixer::dropRetired()
{
    for (;;)
    {
        AudioClipInstance* instance = nullptr;
        {
            const lang::ScopedLock lock(m_mutex);
            // The size is read again under the lock in each round, as the audio thread may retire
            // more instances in between.
            const int count = m_retired.size();
            if (count == 0)
            {
                return;
            }
            instance = m_retired[count - 1];
            m_retired.remove(count - 1);
        }
        // Outside the lock: the audio thread need not wait for a clip's destruction.
        delete instance;
    }
}

// Instances

int AudioMixer::playClip(AudioClip* clip, float volume, bool loop, int track)
{
    // Tested before the track, so while stopped even a track out of range gives -1 and no
    // exception.
    if (!m_started)
    {
        return -1;
    }
    // As unsigned, a limit of -1 becomes 4294967295, which no count reaches. A limit of 0 refuses
    // every clip, and a limit of 2 refuses the third unfinished one.
    if (static_cast<unsigned>(getPlayingClipCount(track)) >= static_cast<unsigned>(m_clipCountLimits[track]))
    {
        return -1;
    }
    const lang::ScopedLock lock(m_mutex);
    // The unique_ptr owns the instance until the list holds it, so a failing add leaks nothing.
    // The id advances last, so a failure uses up none.
    std::unique_ptr<AudioClipInstance> instance(new AudioClipInstance(clip, volume, loop, track, m_nextId));
    m_pending.add(instance.get());
    instance.release();
    return m_nextId++;
}

// Applies change to each instance that match accepts. Pending ones are visited too, so a clip can
// be stopped, paused or re-volumed before its first mix. Both callables run under the lock and
// should stay short.
template <class Match, class Change> void AudioMixer::forEachInstance(Match match, Change change)
{
    dropRetired();
    const lang::ScopedLock lock(m_mutex);
    for (AudioClipInstance* const instance : m_active)
    {
        if (match(*instance))
        {
            change(*instance);
        }
    }
    for (AudioClipInstance* const instance : m_pending)
    {
        if (match(*instance))
        {
            change(*instance);
        }
    }
}

template <class Match> bool AudioMixer::anyInstance(Match match)
{
    bool found = false;
    // Ended instances may linger in the lists until the next flush, so they are left out here.
    forEachInstance([&](const AudioClipInstance& instance) { return !instance.ended && match(instance); },
                    [&](AudioClipInstance&) { found = true; });
    return found;
}

namespace
{

auto withId(int id)
{
    return [id](const AudioClipInstance& instance) { return instance.id == id; };
}

auto ofClip(AudioClip* clip)
{
    return [clip](const AudioClipInstance& instance) { return instance.clip.ptr() == clip; };
}

bool everyInstance(const AudioClipInstance&)
{
    return true;
}

void end(AudioClipInstance& instance)
{
    // Only marks the instance; the next flush retires it. Nothing clears the flag again, so a
    // later resume cannot revive a stopped instance.
    instance.ended = true;
}

void pause(AudioClipInstance& instance)
{
    instance.paused = true;
}

void resume(AudioClipInstance& instance)
{
    // Clears the flag whichever call set it, so resumeClips also wakes instances that were paused
    // one by one.
    instance.paused = false;
}

auto setVolume(float volume)
{
    return [volume](AudioClipInstance& instance) { instance.volume = volume; };
}

} // namespace

void AudioMixer::stopClip(int id)
{
    forEachInstance(withId(id), end);
}

void AudioMixer::stopClip(AudioClip* clip)
{
    forEachInstance(ofClip(clip), end);
}

void AudioMixer::pauseClip(int id)
{
    forEachInstance(withId(id), pause);
}

void AudioMixer::pauseClip(AudioClip* clip)
{
    forEachInstance(ofClip(clip), pause);
}

void AudioMixer::resumeClip(int id)
{
    forEachInstance(withId(id), resume);
}

void AudioMixer::setClipVolume(int id, float volume)
{
    forEachInstance(withId(id), setVolume(volume));
}

void AudioMixer::setClipVolume(AudioClip* clip, float volume)
{
    forEachInstance(ofClip(clip), setVolume(volume));
}

bool AudioMixer::isClipPlaying(int id)
{
    return anyInstance(withId(id));
}

bool AudioMixer::isClipPlaying(AudioClip* clip)
{
    return anyInstance(ofClip(clip));
}

void AudioMixer::stopClips()
{
    forEachInstance(everyInstance, end);
}

void AudioMixer::pauseClips()
{
    forEachInstance(everyInstance, pause);
}

void AudioMixer::resumeClips()
{
    forEachInstance(everyInstance, resume);
}

// Tracks

int AudioMixer::getPlayingClipCount(int track)
{
    checkTrack(track);
    int count = 0;
    forEachInstance([track](const AudioClipInstance& instance)
                    { return instance.track == track && !instance.ended; },
                    [&count](AudioClipInstance&) { ++count; });
    return count;
}

float AudioMixer::getTrackVolume(int track) const
{
    checkTrack(track);
    return m_trackVolumes[track];
}

void AudioMixer::setTrackVolume(float volume, int track)
{
    checkTrack(track);
    m_trackVolumes[track] = volume < 0.0f ? 0.0f : volume > 1.0f ? 1.0f : volume;
}

void AudioMixer::setClipCountLimit(int track, int limit)
{
    checkTrack(track);
    // Consulted by playClip alone: lowering the limit stops nothing that already plays.
    m_clipCountLimits[track] = limit;
}

// Mixing, on the audio thread

void AudioMixer::flushQueueAndRemoveEndedClips()
{
    const lang::ScopedLock lock(m_mutex);
    // Both arrays get room for the worst case, every instance ending at once, before anything
    // moves. If growing fails, no instance is lost or listed twice.
    reserve(m_active, m_active.size() + m_pending.size());
    reserve(m_retired, m_retired.size() + m_active.size() + m_pending.size());
    for (AudioClipInstance* const instance : m_pending)
    {
        m_active.add(instance);
    }
    m_pending.clear();
    // Runs after the pending ones have joined, so an instance stopped before its first mix is
    // retired without being read. Going backwards keeps the indices still to be visited valid
    // across remove.
    for (int i = m_active.size() - 1; i >= 0; --i)
    {
        if (m_active[i]->ended)
        {
            m_retired.add(m_active[i]);
            m_active.remove(i);
        }
    }
}

// Clip and Output are the sample kinds read and written; UNITY is the gain for full volume and
// SHIFT the bits dropped after scaling. Saturating once, after all instances are summed, lets loud
// and opposite samples cancel before anything is clipped.
template <class Clip, class Output, int UNITY, int SHIFT>
void AudioMixer::mix(const AudioConfiguration& configuration, void* buffer, int bytes)
{
    const int samples = bytes > 0 ? bytes / Output::BYTES : 0;
    // Both work arrays grow and are kept for later mixes, so buffers of a steady size allocate
    // once. Their data pointers are taken after this, as resizing may move the storage.
    if (m_scratch.size() < bytes)
    {
        m_scratch.resize(bytes);
    }
    if (m_accumulator.size() < samples)
    {
        m_accumulator.resize(samples);
    }
    int* const sums = m_accumulator.data();
    for (int k = 0; k < samples; ++k)
    {
        sums[k] = 0;
    }
    flushQueueAndRemoveEndedClips();

    // The active array changes shape only in the flush above, on this thread, so it is walked unlocked.
    const unsigned char* const fetched = m_scratch.data();
    for (AudioClipInstance* const instance : m_active)
    {
        if (instance->paused || instance->ended)
        {
            continue;
        }
        // Worked out once per instance and buffer, so a volume change takes hold at a buffer
        // boundary. Volume 0.5 on a track at 0.5 gives 4096 * 0.25 = 1024.
        const int gain = gainOf<Clip, SHIFT>(instance->volume * m_trackVolumes[instance->track], UNITY);
        const bool spread = configuration.channels == 2 && instance->clip->channels() == 1;
        // A 4096-byte 16-bit stereo buffer holds 2048 samples, so a mono clip supplies 1024
        // samples, or 2048 bytes, and each one is used twice. If fewer arrive, the remaining sums
        // simply get nothing from this instance.
        const int wanted = (spread ? samples / 2 : samples) * Clip::BYTES;
        // Read even when silent, so the instance keeps its place in time.
        const int count = instance->fetchData(m_scratch.data(), wanted) / Clip::BYTES;
        if (gain <= 0)
        {
            continue;
        }
        if (spread)
        {
            addScaledToBoth<Clip, SHIFT>(sums, fetched, count, gain);
        }
        else
        {
            addScaled<Clip, SHIFT>(sums, fetched, count, gain);
        }
    }

    unsigned char* const out = static_cast<unsigned char*>(buffer);
    for (int k = 0; k < samples; ++k)
    {
        Output::write(out + k * Output::BYTES, sums[k]);
    }
}

void AudioMixer::mixUnlimited16(const AudioConfiguration& configuration, void* buffer, int bytes)
{
    // A unity of 4096 and a shift of 12 cancel out, so full volume leaves samples unchanged.
    mix<Signed16, Signed16, 4096, 12>(configuration, buffer, bytes);
}

void AudioMixer::mixUnlimited8(const AudioConfiguration& configuration, void* buffer, int bytes)
{
    mix<Unsigned8, Unsigned8, 256, 8>(configuration, buffer, bytes);
}

void AudioMixer::mixUnlimited8to16(const AudioConfiguration& configuration, void* buffer, int bytes)
{
    // Without a shift the gain also widens the sample: at full volume -128 becomes -32768 and 127
    // becomes 32512.
    mix<Unsigned8, Signed16, 256, 0>(configuration, buffer, bytes);
}

} // namespace audio

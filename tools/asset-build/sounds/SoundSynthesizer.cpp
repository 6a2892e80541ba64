/*
 * Turns a parsed recipe into 16-bit samples in three stages: layers or notes are listed as
 * Instances, play() adds each Instance into a buffer of doubles, and render() scales the finished
 * buffer to the recipe's peak. Effects, loops and music differ in how the list is timed and in how
 * the buffer's end is treated: a short fade, a crossfade into the start, or wrapping round.
 * Instances point into the recipe and oscillators refer to its layers, so the recipe must stay
 * alive and unmoved while rendering. The random values all come from seeds in the recipe, which
 * keeps the output repeatable.
 */
#include "asset-build/sounds/SoundSynthesizer.h"

#include "asset-build/BuildError.h"

#include <algorithm>
#include <cmath>

namespace assetbuild
{

namespace
{

using Layer = SoundRecipe::Layer;
using Waveform = SoundRecipe::Waveform;

const double PI = 3.14159265358979323846;
// The end of an effect is faded over 3 ms, so a cut never clicks.
const int END_FADE_SAMPLES = SoundSynthesizer::RATE * 3 / 1000;
// A loop starts 0.1 s into what is made of it and fades the 50 ms after its end into its start.
const int LOOP_LEAD_SAMPLES = SoundSynthesizer::RATE / 10;
const int LOOP_FADE_SAMPLES = SoundSynthesizer::RATE / 20;
// A swept filter is retuned this often.
const int FILTER_STEP = 16;

// A small generator of its own, so the noise of a recipe never changes with the library.
class Random
{
public:
    // Unsigned arithmetic wraps, so any seed is accepted, and the multiplication spreads
    // neighbouring seeds far apart.
    explicit Random(unsigned seed) : m_state(seed * 2654435761u + 0x9E3779B9u)
    {
        // Zero is the one state the shifts and XORs in next() can never leave; each draw would
        // then be -1.
        if (m_state == 0)
        {
            m_state = 1;
        }
    }
    // Uniform in [-1, 1).
    double next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        // The state runs from 1 to 2^32 - 1, so the division gives a value between 0 and 2, which
        // is then centred on 0.
        return m_state / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t m_state;
};

// The fraction is clamped, so a sweep stays at its end value during the release. Halfway from 440
// to 880 the exponential form gives about 622 and the straight one 660. The exponential form
// divides by start and needs both ends nonzero and of the same sign.
double sweepAt(const SoundRecipe::Sweep& sweep, double fraction)
{
    const double u = std::clamp(fraction, 0.0, 1.0);
    return sweep.exponential ? sweep.start * std::pow(sweep.end / sweep.start, u)
                             : sweep.start + (sweep.end - sweep.start) * u;
}

// The correction of a waveform's jump at phase 0 that keeps it free of aliasing.
double polyBlep(double phase, double step)
{
    // step is the phase advance per sample, so only the samples next to the jump are changed. Just
    // after it the correction rises from -1 to 0, and just before it from 0 to 1. A saw at phase 0
    // thus becomes -1 - (-1) = 0, the middle of its jump.
    if (phase < step)
    {
        const double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step)
    {
        const double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// One tone or noise source with its running phase.
class Oscillator
{
public:
    Oscillator(const Layer& layer, unsigned seed) : m_layer(layer), m_random(seed)
    {
        // Pitched noise runs in a straight line between two random values, so both must exist
        // before the first sample.
        m_previous = m_random.next();
        m_next = m_random.next();
    }

    // Returns the value at the current phase and then advances it, so the frequency may change
    // from call to call without a break in the wave.
    double sample(double hertz)
    {
        const double step = hertz / SoundSynthesizer::RATE;
        double value = 0.0;
        switch (m_layer.wave)
        {
        case Waveform::Sine:
            value = std::sin(2.0 * PI * m_phase);
            break;
        case Waveform::Triangle:
            // A triangle has corners but no jumps, so it needs no polyBlep; it starts at its top,
            // 1, and reaches -1 at phase 0.5.
            value = 2.0 * std::fabs(2.0 * m_phase - 1.0) - 1.0;
            break;
        case Waveform::Saw:
            value = 2.0 * m_phase - 1.0 - polyBlep(m_phase, step);
            break;
        case Waveform::Square:
            // A square jumps twice per cycle: up at phase 0 and down at the duty point. The fmod
            // shifts the second jump to phase 0 for polyBlep, and its correction is subtracted
            // because the jump goes down. With duty 0.25, phase 0.25 becomes 0.
            value = (m_phase < m_layer.duty ? 1.0 : -1.0) + polyBlep(m_phase, step) -
                    polyBlep(std::fmod(m_phase + 1.0 - m_layer.duty, 1.0), step);
            break;
        case Waveform::Noise:
            // White noise takes a new value for each sample and leaves the phase alone.
            if (!m_layer.pitched)
            {
                return m_random.next();
            }
            value = m_previous + (m_next - m_previous) * m_phase;
            break;
        }
        m_phase += step;
        // A completed cycle keeps its fractional phase, so the pitch does not drift, and moves
        // noise on to its next random value.
        if (m_phase >= 1.0)
        {
            m_phase -= std::floor(m_phase);
            m_previous = m_next;
            m_next = m_random.next();
        }
        return value;
    }

private:
    const Layer& m_layer;
    Random m_random;
    double m_phase = 0.0;
    double m_previous = 0.0;
    double m_next = 0.0;
};

// A two-pole filter in the usual low-pass, high-pass and band-pass forms.
class Biquad
{
public:
    // Sets only the coefficients and keeps the past samples, so a sweep can retune the filter
    // while it runs. The resonance is a divisor and must not be 0.
    void tune(SoundRecipe::Filter filter, double cutoff, double resonance)
    {
        // The cutoff is held to 7200 Hz, below half the sample rate, where sin(w) would reach 0
        // and the filter would degenerate.
        const double w = 2.0 * PI * std::min(cutoff, 0.45 * SoundSynthesizer::RATE) / SoundSynthesizer::RATE;
        const double alpha = std::sin(w) / (2.0 * resonance);
        const double c = std::cos(w);
        const double a0 = 1.0 + alpha;
        switch (filter)
        {
        case SoundRecipe::Filter::LowPass:
            m_b0 = (1.0 - c) / 2.0;
            m_b1 = 1.0 - c;
            m_b2 = (1.0 - c) / 2.0;
            break;
        case SoundRecipe::Filter::HighPass:
            m_b0 = (1.0 + c) / 2.0;
            m_b1 = -(1.0 + c);
            m_b2 = (1.0 + c) / 2.0;
            break;
        case SoundRecipe::Filter::BandPass:
        case SoundRecipe::Filter::None:
            m_b0 = alpha;
            m_b1 = 0.0;
            m_b2 = -alpha;
            break;
        }
        // Dividing by a0 makes the factor of the current output 1, which is the form apply()
        // computes.
        m_b0 /= a0;
        m_b1 /= a0;
        m_b2 /= a0;
        m_a1 = -2.0 * c / a0;
        m_a2 = (1.0 - alpha) / a0;
    }

    double apply(double x)
    {
        const double y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
        // The older value of each pair is overwritten first; the other way round both would hold
        // the newest sample.
        m_x2 = m_x1;
        m_x1 = x;
        m_y2 = m_y1;
        m_y1 = y;
        return y;
    }

private:
    double m_b0 = 1.0, m_b1 = 0.0, m_b2 = 0.0, m_a1 = 0.0, m_a2 = 0.0;
    double m_x1 = 0.0, m_x2 = 0.0, m_y1 = 0.0, m_y2 = 0.0;
};

// One sounding of a layer: a repeat of an effect's layer, or a note of a voice.
struct Instance
{
    // Not owned; points at a layer or a voice's instrument inside the recipe.
    const Layer* layer;
    double start;
    // Seconds held before the release; the sweeps run over it.
    double gate;
    // A note's fixed frequencies; empty for an effect's layer, which sweeps its pitch times pitchFactor.
    std::vector<double> frequencies;
    double pitchFactor;
    unsigned seed;
};

// The seconds play() has to render. An envelope of points has no release of its own, but it may
// run on past the gate or end before it.
double duration(const Instance& instance)
{
    const SoundRecipe::Envelope& envelope = instance.layer->envelope;
    if (envelope.points.empty())
    {
        return instance.gate + envelope.release;
    }
    return std::max(instance.gate, envelope.points.back().first);
}

// The level while the gate is open. With attack 0.01, decay 0.1 and sustain 0.4, time 0.06 is
// halfway through the decay and gives 0.7. An attack or decay of 0 fails its test, so neither is
// ever divided by.
double heldLevel(const SoundRecipe::Envelope& envelope, double time)
{
    if (time < envelope.attack)
    {
        return time / envelope.attack;
    }
    if (time < envelope.attack + envelope.decay)
    {
        return 1.0 - (1.0 - envelope.sustain) * (time - envelope.attack) / envelope.decay;
    }
    return envelope.sustain;
}

double level(const SoundRecipe::Envelope& envelope, double time, double gate)
{
    const auto& points = envelope.points;
    if (points.empty())
    {
        if (time < gate)
        {
            return heldLevel(envelope, time);
        }
        // The release falls from the level reached at the end of the gate, not from the sustain
        // level. A gate of 0.05 s with an attack of 0.1 s is released from 0.5, without a jump.
        const double released = envelope.release > 0.0 ? 1.0 - (time - gate) / envelope.release : 0.0;
        return heldLevel(envelope, gate) * std::max(0.0, released);
    }
    if (time <= points.front().first)
    {
        return points.front().second;
    }
    // Finds the first point not before time. Two points at the same time make a step: that exact
    // time gets the earlier point's level, and later times start from the second's.
    for (size_t i = 1; i < points.size(); ++i)
    {
        if (time <= points[i].first)
        {
            const auto& [t0, l0] = points[i - 1];
            const auto& [t1, l1] = points[i];
            return t1 > t0 ? l0 + (l1 - l0) * (time - t0) / (t1 - t0) : l1;
        }
    }
    return points.back().second;
}

// Adds the instance into the mix; with wrap, what runs past the end comes in again at the start.
void play(const Instance& instance, std::vector<double>& mix, bool wrap)
{
    const Layer& layer = *instance.layer;
    const long first = std::lround(instance.start * SoundSynthesizer::RATE);
    const long count = std::lround(duration(instance) * SoundSynthesizer::RATE);
    const long size = static_cast<long>(mix.size());
    std::vector<Oscillator> oscillators;
    // An effect's layer has no fixed frequencies but still needs one oscillator.
    for (size_t i = 0; i < std::max<size_t>(1, instance.frequencies.size()); ++i)
    {
        // Each note of a chord gets its own seed, so noise in its tones does not coincide.
        oscillators.emplace_back(layer, instance.seed * 31u + static_cast<unsigned>(i));
    }
    const double voices = static_cast<double>(oscillators.size());
    Biquad filter;
    double tremoloPhase = 0.0;
    for (long i = 0; i < count; ++i)
    {
        const long at = first + i;
        if (at >= size && !wrap)
        {
            break;
        }
        const double time = static_cast<double>(i) / SoundSynthesizer::RATE;
        // With no gate the sweeps stand at their end values from the first sample.
        const double fraction = instance.gate > 0.0 ? time / instance.gate : 1.0;
        double bend = 1.0;
        if (layer.vibratoRate > 0.0)
        {
            // Twelve semitones double the frequency, so the bend stays musically even above and
            // below the pitch.
            bend =
                std::pow(2.0, layer.vibratoSemitones * std::sin(2.0 * PI * layer.vibratoRate * time) / 12.0);
        }
        double value = 0.0;
        for (size_t k = 0; k < oscillators.size(); ++k)
        {
            const double hertz = instance.frequencies.empty()
                                     ? sweepAt(layer.pitch, fraction) * instance.pitchFactor
                                     : instance.frequencies[k];
            // The limit of 7840 Hz keeps the phase step below half a cycle, so the two zones
            // corrected by polyBlep never overlap.
            value += oscillators[k].sample(std::min(hertz * bend, 0.49 * SoundSynthesizer::RATE));
        }
        // The average keeps a chord from being louder than a single note merely for having more
        // tones.
        value /= voices;
        if (layer.filter != SoundRecipe::Filter::None)
        {
            // Sample 0 always tunes the filter, so apply() never runs with its default
            // coefficients; after that it is retuned once per millisecond.
            if (i % FILTER_STEP == 0)
            {
                filter.tune(layer.filter, sweepAt(layer.cutoff, fraction), layer.resonance);
            }
            value = filter.apply(value);
        }
        value *= level(layer.envelope, time, instance.gate);
        if (layer.tremoloDepth > 0.0)
        {
            // The dip starts at 0 and reaches the full depth half a cycle later. The phase is
            // summed sample by sample because the rate itself may sweep.
            value *= 1.0 - layer.tremoloDepth * (0.5 - 0.5 * std::cos(2.0 * PI * tremoloPhase));
            const SoundRecipe::Sweep rate{layer.tremoloRate, layer.tremoloRateEnd, false};
            tremoloPhase += sweepAt(rate, fraction) / SoundSynthesizer::RATE;
        }
        if (layer.drive > 0.0)
        {
            // Dividing by tanh(drive) keeps full level at 1 while lifting what lies below: with
            // drive 2, 0.5 becomes about 0.79. As it follows the envelope, quiet parts are shaped
            // less than loud ones.
            value = std::tanh(layer.drive * value) / std::tanh(layer.drive);
        }
        // Without wrap the loop has already stopped at the end, so the remainder changes the
        // position only for music.
        mix[static_cast<size_t>(at % size)] += layer.gain * value;
    }
}

// The layers' soundings, offset seconds late. A layer without a length of its own is held until its
// release ends at length, or, in a loop, through the whole of it.
std::vector<Instance> effectInstances(const SoundRecipe& recipe, double length, double offset)
{
    const bool loop = recipe.kind == SoundRecipe::Kind::Loop;
    std::vector<Instance> instances;
    for (const Layer& layer : recipe.layers)
    {
        // One generator serves all repeats of a layer, so each repeat draws a different pitch but
        // the same one in every build.
        Random jitter(layer.seed * 7919u);
        for (int k = 0; k < layer.repeats; ++k)
        {
            const double start = offset + layer.start + k * layer.every;
            double gate = layer.length;
            if (gate < 0.0)
            {
                // Envelope points set the gate themselves, so the sweeps span them. Otherwise, in
                // a 1 s effect, a layer starting at 0.2 s with a 0.1 s release is held 0.7 s. If
                // neither layer nor effect has a length, the gate is 0 and only the release
                // remains.
                gate = !layer.envelope.points.empty() ? layer.envelope.points.back().first
                       : loop                         ? length - start
                       : length > 0.0                 ? std::max(0.0, length - start - layer.envelope.release)
                                                      : 0.0;
            }
            const double factor = 1.0 + layer.jitter * jitter.next();
            instances.push_back(
                Instance{&layer, start, gate, {}, factor, layer.seed + static_cast<unsigned>(k) * 101u});
        }
    }
    return instances;
}

std::vector<Instance> musicInstances(const SoundRecipe& recipe)
{
    std::vector<Instance> instances;
    const double secondsPerBeat = 60.0 / recipe.tempo;
    const double patternBeats = recipe.patternBeats();
    for (const SoundRecipe::Voice& voice : recipe.voices)
    {
        for (int k = 0; k < recipe.repeats; ++k)
        {
            // Each repeat starts at a multiple of the pattern's beats rather than where the
            // voice's notes ended, so voices stay aligned. At tempo 120 the second repeat of an
            // 8-beat pattern starts at 4 s.
            double beat = k * patternBeats;
            // Counting starts again with each repeat, so a note has the same seed, and the same
            // noise, every time the pattern comes round.
            unsigned count = 0;
            for (const SoundRecipe::Note& note : voice.notes)
            {
                if (!note.frequencies.empty())
                {
                    instances.push_back(Instance{&voice.instrument, beat * secondsPerBeat,
                                                 note.beats * secondsPerBeat, note.frequencies, 1.0,
                                                 voice.instrument.seed * 1009u + count++});
                }
                // Rests add no Instance but still move the time on.
                beat += note.beats;
            }
        }
    }
    return instances;
}

std::vector<double> effect(const SoundRecipe& recipe)
{
    const std::vector<Instance> instances = effectInstances(recipe, recipe.length, 0.0);
    double seconds = recipe.length;
    // A length below 0 is replaced by the end of the layer that sounds longest, including its
    // release.
    if (seconds < 0.0)
    {
        seconds = 0.0;
        for (const Instance& instance : instances)
        {
            seconds = std::max(seconds, instance.start + duration(instance));
        }
    }
    std::vector<double> mix(static_cast<size_t>(std::lround(seconds * SoundSynthesizer::RATE)), 0.0);
    for (const Instance& instance : instances)
    {
        play(instance, mix, false);
    }
    const size_t fade = std::min(mix.size(), static_cast<size_t>(END_FADE_SAMPLES));
    for (size_t i = 0; i < fade; ++i)
    {
        // Works backwards from the last sample, which becomes exactly 0; the factor grows to 47/48
        // over a full fade.
        mix[mix.size() - 1 - i] *= static_cast<double>(i) / fade;
    }
    return mix;
}

// A loop is made longer than itself: a lead-in lets filters settle, and what follows its end is faded
// into its start, so the seam is as smooth as any other point. Tones of whole cycles per loop repeat
// exactly.
std::vector<double> loop(const SoundRecipe& recipe)
{
    const size_t length = static_cast<size_t>(std::lround(recipe.length * SoundSynthesizer::RATE));
    const size_t lead = LOOP_LEAD_SAMPLES;
    const size_t fade = std::min(length, static_cast<size_t>(LOOP_FADE_SAMPLES));
    const double seconds = static_cast<double>(lead + length + fade) / SoundSynthesizer::RATE;
    std::vector<double> made(lead + length + fade, 0.0);
    for (const Instance& instance :
         effectInstances(recipe, seconds, static_cast<double>(lead) / SoundSynthesizer::RATE))
    {
        play(instance, made, false);
    }
    std::vector<double> mix(made.begin() + static_cast<long>(lead),
                            made.begin() + static_cast<long>(lead + length));
    for (size_t i = 0; i < fade; ++i)
    {
        // The first sample is taken wholly from the one that followed the loop's last sample, so
        // playback runs on across the seam. The weight then moves evenly to the loop's own start.
        const double in = static_cast<double>(i) / fade;
        mix[i] = mix[i] * in + made[lead + length + i] * (1.0 - in);
    }
    return mix;
}

// The pattern repeated for the whole length; the notes sounding on past the end ring on into the start,
// where the music begins again when it loops.
std::vector<double> music(const SoundRecipe& recipe)
{
    std::vector<double> mix(static_cast<size_t>(std::lround(recipe.length * SoundSynthesizer::RATE)), 0.0);
    for (const Instance& instance : musicInstances(recipe))
    {
        // Tails are added to what is already at the start, so the order of the notes does not
        // matter.
        play(instance, mix, true);
    }
    return mix;
}

} // namespace

std::vector<std::int16_t> SoundSynthesizer::render(const std::string& name, const SoundRecipe& recipe)
{
    std::vector<double> mix;
    switch (recipe.kind)
    {
    case SoundRecipe::Kind::Effect:
        mix = effect(recipe);
        break;
    case SoundRecipe::Kind::Loop:
        mix = loop(recipe);
        break;
    case SoundRecipe::Kind::Music:
        mix = music(recipe);
        break;
    }
    // Happens when the length rounds to 0 samples, as for an effect with neither a length nor
    // layers.
    if (mix.empty())
    {
        throw BuildError(name + ": the recipe makes no sound at all");
    }
    double loudest = 0.0;
    for (const double value : mix)
    {
        loudest = std::max(loudest, std::fabs(value));
    }
    // This also guards the division below, which would otherwise blow rounding residue up to full
    // level.
    if (loudest < 1e-6)
    {
        throw BuildError(name + ": the recipe makes only silence");
    }
    // Only the levels of layers relative to each other matter, since the loudest sample is always
    // brought to the peak: 0.7 gives 22937.
    const double scale = recipe.peak * 32767.0 / loudest;
    std::vector<std::int16_t> pcm(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
    {
        pcm[i] = static_cast<std::int16_t>(std::clamp(std::lround(mix[i] * scale), -32767L, 32767L));
    }
    return pcm;
}

} // namespace assetbuild

#pragma once

#include "asset-build/texts/SourceText.h"

#include <string>
#include <vector>

namespace assetbuild
{

// How one of the game's sounds is made: an effect (a few layers of waveforms or noise with pitch sweeps,
// envelopes and filters), a loop (an effect whose end runs on into its start) or a piece of music (voices
// playing note lists, the whole pattern repeated). Read from a readable recipe; see assets/sounds/.
struct SoundRecipe
{
    enum class Kind
    {
        Effect,
        Loop,
        Music
    };
    enum class Waveform
    {
        Sine,
        Triangle,
        Square,
        Saw,
        Noise
    };
    enum class Filter
    {
        None,
        LowPass,
        HighPass,
        BandPass
    };

    // A value that moves from start to end over a layer's gate, in a straight line or by equal ratios.
    struct Sweep
    {
        double start = 440.0;
        double end = 440.0;
        bool exponential = true;
    };

    // Level over time from the layer's start: straight lines through points, or attack, decay, sustain
    // level held to the end of the gate, then release.
    struct Envelope
    {
        std::vector<std::pair<double, double>> points;
        double attack = 0.002;
        double decay = 0.0;
        double sustain = 1.0;
        double release = 0.01;
    };

    // One source of sound; a music voice is a layer played once per note.
    struct Layer
    {
        Waveform wave = Waveform::Sine;
        double start = 0.0;
        // Seconds the layer is held before its release; below 0 for "up to the sound's end".
        double length = -1.0;
        // Oscillator frequency, Hz; for noise the rate at which new random values are drawn (none: white).
        Sweep pitch;
        bool pitched = false;
        double duty = 0.5;
        Envelope envelope;
        Filter filter = Filter::None;
        Sweep cutoff;
        double resonance = 0.7071;
        double gain = 1.0;
        double drive = 0.0;
        // The level dips by up to depth at a rate that moves from tremoloRate to tremoloRateEnd over the
        // gate.
        double tremoloRate = 0.0;
        double tremoloRateEnd = 0.0;
        double tremoloDepth = 0.0;
        double vibratoRate = 0.0;
        double vibratoSemitones = 0.0;
        int repeats = 1;
        double every = 0.0;
        // Each repeat's pitch is moved by up to this fraction, either way.
        double jitter = 0.0;
        unsigned seed = 1;
    };

    // A music note: one or more frequencies sounding together (none for a rest) for a number of beats.
    struct Note
    {
        std::vector<double> frequencies;
        double beats = 1.0;
    };

    struct Voice
    {
        Layer instrument;
        std::vector<Note> notes;
    };

    Kind kind = Kind::Effect;
    // Seconds; below 0 for "as long as the layers last" (effects only).
    double length = -1.0;
    // The loudest sample, as a fraction of full scale.
    double peak = 0.7;
    std::vector<Layer> layers;
    double tempo = 120.0;
    int repeats = 1;
    std::vector<Voice> voices;

    // A recipe text; every mistake is a BuildError naming the recipe and the line.
    static SoundRecipe parse(const std::string& name, const std::string& text);
    // Music: the beats of the pattern that every voice plays.
    double patternBeats() const;
};

} // namespace assetbuild

/*
 * Parses sound recipes and checks the values read from them, in three parts: an effect made of
 * layers, music made of voices, and a table of mistakes with their exact messages. Statements
 * before the first layer or voice apply to the whole sound, and later ones to the layer or voice
 * they follow. An effect may state its length, while that of music follows from its notes, tempo
 * and repeats.
 */
#include "asset-build/sounds/SoundRecipe.h"

#include "../BuildErrorMessage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using assetbuild::SoundRecipe;
using assetbuildtest::buildErrorOf;

TEST(SoundRecipe, ReadsAnEffectsLayersWithTheirSweepsEnvelopesAndFilters)
{
    // The first layer uses the optional trailing values, such as the sweep's shape and the
    // filter's q, and the second leaves out pitch, which noise does not need.
    const SoundRecipe recipe = SoundRecipe::parse("pop.sound", "# a pop\n"
                                                               "effect\n"
                                                               "length 0.5\n"
                                                               "peak 0.9\n"
                                                               "layer\n"
                                                               "  wave square   # buzzy\n"
                                                               "  pitch 880 440 lin\n"
                                                               "  duty 0.25\n"
                                                               "  adsr 0.01 0.02 0.5 0.1\n"
                                                               "  lowpass 4000 800 q 2\n"
                                                               "  repeat 3 0.1\n"
                                                               "layer\n"
                                                               "  wave noise\n"
                                                               "  envelope 0:0 0.01:1 0.2:0\n"
                                                               "  tremolo 10 0.5 20\n");
    EXPECT_EQ(recipe.kind, SoundRecipe::Kind::Effect);
    EXPECT_DOUBLE_EQ(recipe.length, 0.5);
    EXPECT_DOUBLE_EQ(recipe.peak, 0.9);
    ASSERT_EQ(recipe.layers.size(), 2u);
    const SoundRecipe::Layer& tone = recipe.layers[0];
    EXPECT_EQ(tone.wave, SoundRecipe::Waveform::Square);
    EXPECT_DOUBLE_EQ(tone.pitch.start, 880);
    EXPECT_DOUBLE_EQ(tone.pitch.end, 440);
    // The word "lin" after the two pitches makes the sweep linear.
    EXPECT_FALSE(tone.pitch.exponential);
    EXPECT_DOUBLE_EQ(tone.duty, 0.25);
    // The third value of adsr is a level, while the others are times.
    EXPECT_DOUBLE_EQ(tone.envelope.sustain, 0.5);
    EXPECT_EQ(tone.filter, SoundRecipe::Filter::LowPass);
    // Two numbers before "q" make the cutoff sweep, here from 4000 to 800.
    EXPECT_DOUBLE_EQ(tone.cutoff.end, 800);
    EXPECT_DOUBLE_EQ(tone.resonance, 2);
    EXPECT_EQ(tone.repeats, 3);
    const SoundRecipe::Layer& noise = recipe.layers[1];
    EXPECT_EQ(noise.wave, SoundRecipe::Waveform::Noise);
    ASSERT_EQ(noise.envelope.points.size(), 3u);
    // Points are time:level pairs, so second is the level, which peaks at 0.01 seconds.
    EXPECT_DOUBLE_EQ(noise.envelope.points[1].second, 1.0);
    // The optional third value is the rate at the end; the tremolo goes from 10 to 20.
    EXPECT_DOUBLE_EQ(noise.tremoloRateEnd, 20);
    // Neither layer states a seed, yet the two must differ.
    EXPECT_NE(tone.seed, noise.seed);
}

TEST(SoundRecipe, ReadsMusicNotesChordsRestsAndRepeatsAndTakesItsLengthFromThem)
{
    const SoundRecipe recipe = SoundRecipe::parse("tune.sound", "music\n"
                                                                "tempo 120\n"
                                                                "repeat 10\n"
                                                                "voice\n"
                                                                "  wave triangle\n"
                                                                "  notes A4:1 C#5+E5:0.5 r:0.5 Bb3:1*2\n"
                                                                "voice\n"
                                                                "  notes C4:4\n");
    ASSERT_EQ(recipe.voices.size(), 2u);
    const std::vector<SoundRecipe::Note>& notes = recipe.voices[0].notes;
    // A chord and a rest count as one note each, and "*2" writes Bb3 twice: 1 + 1 + 1 + 2 = 5.
    ASSERT_EQ(notes.size(), 5u);
    EXPECT_DOUBLE_EQ(notes[0].frequencies.at(0), 440.0);
    ASSERT_EQ(notes[1].frequencies.size(), 2u);
    // Pitches are equal-tempered from A4 = 440. C#5 lies four semitones above it, so 440 *
    // 2^(4/12) = 554.365; Bb3 lies eleven below, which gives 233.082.
    EXPECT_NEAR(notes[1].frequencies[0], 554.365, 0.001);
    EXPECT_NEAR(notes[1].frequencies[1], 659.255, 0.001);
    // A rest is a note without frequencies; it stays in the list because it still takes up its
    // beats.
    EXPECT_TRUE(notes[2].frequencies.empty());
    EXPECT_NEAR(notes[4].frequencies.at(0), 233.082, 0.001);
    // The first voice adds up to 1 + 0.5 + 0.5 + 2 * 1 = 4 beats. The second must match it with
    // its single note of 4, as voices of unequal length are refused.
    EXPECT_DOUBLE_EQ(recipe.patternBeats(), 4.0);
    // Ten times four beats at two beats a second.
    EXPECT_DOUBLE_EQ(recipe.length, 20.0);
}

TEST(SoundRecipe, NamesTheRecipeAndLineOfEveryMistake)
{
    // A mistake in a statement is reported with its line. What shows only once the whole recipe is
    // read, such as a missing pitch or length or voices that do not match, carries the name alone.
    const struct
    {
        // Apart from its mistake each text stays valid up to that point, so that no other error is
        // met first. The loop of noise, for example, needs no pitch and so gets as far as the
        // missing length.
        const char* text;
        // The limits follow from the clip's 16000 Hz, which can hold no tone above 8000: C9 would
        // be about 8372 Hz. In the last case five times two beats at 60 a minute make 10 seconds,
        // below the 20 that music needs.
        const char* error;
    } cases[] = {
        {"", "r.sound: an empty recipe"},
        {"sound\n", "r.sound:1: a recipe starts with \"effect\", \"loop\" or \"music\", not \"sound\""},
        {"effect\n", "r.sound: a sound needs at least one layer"},
        {"effect\nlayer\n  wave sine\n", "r.sound: a layer of a tone needs its \"pitch\""},
        {"effect\nlayer\n  wave sinus\n",
         "r.sound:3: no waveform \"sinus\" (sine, triangle, square, saw or noise)"},
        {"effect\nlayer\n  pitch 9000\n", "r.sound:3: \"9000\" is outside 1 to 7900"},
        {"effect\nlayer\n  pitch 440x\n", "r.sound:3: \"440x\" is not a number"},
        {"effect\nlayer\n  pitch 440 220 log\n", "r.sound:3: a sweep is \"lin\" or \"exp\", not \"log\""},
        {"effect\nlayer\n  gain\n", "r.sound:3: \"gain\" takes 1 value, not 0"},
        {"effect\nlayer\n  envelope 0:0 0.2:1 0.1:0\n",
         "r.sound:3: envelope times must not fall, as \"0.1:0\" does"},
        {"effect\nlayer\n  notes C4:1\n", "r.sound:3: \"notes\" is not a statement of a layer"},
        {"effect\ntempo 100\n", "r.sound:2: \"tempo\" is not a statement of a sound before its first layer"},
        {"effect\nvoice\n", "r.sound:2: an effect has layers, not voices"},
        {"effect\nlayer\n  repeat 2.5 0.1\n", "r.sound:3: \"2.5\" is not a whole number"},
        {"loop\nlayer\n  wave noise\n", "r.sound: a loop needs its \"length\""},
        {"music\nlayer\n", "r.sound:2: music has voices, not layers"},
        {"music\nvoice\n  notes H4:1\n", "r.sound:3: \"H4\" is not a note such as C4, F#3 or Bb5"},
        {"music\nvoice\n  notes C4\n", "r.sound:3: a note is NOTE:BEATS, not \"C4\""},
        {"music\nvoice\n  notes C9:1\n", "r.sound:3: \"C9\" is too high for a 16000 Hz clip"},
        {"music\ntempo 60\nrepeat 10\nvoice\n  notes C4:1\nvoice\n  notes C4:2\n",
         "r.sound: voice 2 plays 2 beats, voice 1 plays 1"},
        {"music\ntempo 60\nrepeat 5\nvoice\n  notes C4:2\n", "r.sound: the music lasts 10 s, not 20 to 40 s"},
    };
    for (const auto& c : cases)
    {
        // The whole message is compared, so rewording one in the parser means changing its row
        // here too.
        EXPECT_EQ(buildErrorOf([&] { SoundRecipe::parse("r.sound", c.text); }), c.error) << c.text;
    }
}

} // namespace

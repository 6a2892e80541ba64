/*
 * Parses the text of a sound recipe into a SoundRecipe and refuses a malformed or out-of-range one
 * with a BuildError. The first line fixes the kind, which decides what later statements are
 * allowed. RecipeReader takes the lines once, in order: statements before the first layer or voice
 * describe the whole sound, and those after it change the layer or voice opened last. Checks that
 * need the whole recipe, such as voices of equal length, wait for finish, which also works out how
 * long music lasts.
 */
#include "asset-build/sounds/SoundRecipe.h"

#include "asset-build/BuildError.h"

#include <cmath>
#include <map>
#include <sstream>

namespace assetbuild
{

namespace
{

// The clips run at 16000 Hz: nothing may sound at or above half of that.
const double HIGHEST_FREQUENCY = 7900.0;
// Besides the length of an effect or loop, this bounds the start and length of a layer, its
// envelope times and the gap between its repeats.
const double LONGEST_EFFECT = 30.0;
// finish spells out this limit and the next as 20 and 40 in its message, so the text has to change
// along with them.
const double SHORTEST_MUSIC = 20.0;
const double LONGEST_MUSIC = 40.0;

using Line = SourceText::Line;

// Builds a recipe statement by statement; the layer or voice being described takes what follows it.
class RecipeReader
{
public:
    RecipeReader(const SourceText& source) : m_source(source) {}

    SoundRecipe read()
    {
        const std::vector<Line>& lines = m_source.lines();
        if (lines.empty())
        {
            throw BuildError(m_source.name() + ": an empty recipe");
        }
        // The kind must be known first, because music() reads it to choose between voices and
        // layers for each later statement.
        readKind(lines[0]);
        for (size_t i = 1; i < lines.size(); ++i)
        {
            readStatement(lines[i]);
        }
        finish();
        return m_recipe;
    }

private:
    void readKind(const Line& line)
    {
        // Relies on SourceText giving no line without words, as do the other readers that look at
        // words[0].
        const std::string& kind = line.words[0];
        m_source.expectArguments(line, 0, 0);
        if (kind == "effect")
        {
            m_recipe.kind = SoundRecipe::Kind::Effect;
        }
        else if (kind == "loop")
        {
            m_recipe.kind = SoundRecipe::Kind::Loop;
        }
        else if (kind == "music")
        {
            m_recipe.kind = SoundRecipe::Kind::Music;
        }
        else
        {
            m_source.fail(line,
                          "a recipe starts with \"effect\", \"loop\" or \"music\", not \"" + kind + "\"");
        }
    }

    bool music() const { return m_recipe.kind == SoundRecipe::Kind::Music; }

    // The layer that a statement applies to, or null before the first is opened; for music it is
    // the instrument of the newest voice. The pointer leads into a vector that may move when it
    // grows, so it is fetched again for each statement and must not be kept.
    SoundRecipe::Layer* current()
    {
        if (music())
        {
            return m_recipe.voices.empty() ? nullptr : &m_recipe.voices.back().instrument;
        }
        return m_recipe.layers.empty() ? nullptr : &m_recipe.layers.back();
    }

    void readStatement(const Line& line)
    {
        const std::string& word = line.words[0];
        if (word == "layer" || word == "voice")
        {
            // True for a voice in an effect or loop and for a layer in music.
            if ((word == "voice") != music())
            {
                m_source.fail(line,
                              music() ? "music has voices, not layers" : "an effect has layers, not voices");
            }
            m_source.expectArguments(line, 0, 0);
            if (music())
            {
                m_recipe.voices.emplace_back();
                // The default seed is the voice's number counted from 1, so voices start out with
                // different seeds until a "seed" statement says otherwise.
                m_recipe.voices.back().instrument.seed = static_cast<unsigned>(m_recipe.voices.size());
            }
            else
            {
                m_recipe.layers.emplace_back();
                // Read after emplace_back, so the first layer gets 1 and the second 2.
                m_recipe.layers.back().seed = static_cast<unsigned>(m_recipe.layers.size());
            }
            return;
        }
        SoundRecipe::Layer* layer = current();
        // The place of a statement decides its meaning: "length 2" before the first layer sets the
        // length of the sound, while "length 0.5" after it sets that of the layer. Once a layer is
        // open, the statements of the whole sound can no longer be reached.
        if (layer == nullptr)
        {
            readSoundStatement(line);
        }
        else
        {
            readLayerStatement(line, *layer);
        }
    }

    // A known word in the wrong kind of recipe, such as "tempo" in an effect, fails its music()
    // test and falls through to the final error, just as an unknown word does.
    void readSoundStatement(const Line& line)
    {
        const std::string& word = line.words[0];
        if (word == "length" && !music())
        {
            m_source.expectArguments(line, 1, 1);
            m_recipe.length = m_source.number(line, 1, 0.01, LONGEST_EFFECT);
        }
        else if (word == "peak")
        {
            m_source.expectArguments(line, 1, 1);
            m_recipe.peak = m_source.number(line, 1, 0.01, 1.0);
        }
        else if (word == "tempo" && music())
        {
            m_source.expectArguments(line, 1, 1);
            m_recipe.tempo = m_source.number(line, 1, 20.0, 400.0);
        }
        else if (word == "repeat" && music())
        {
            m_source.expectArguments(line, 1, 1);
            m_recipe.repeats = m_source.integer(line, 1, 1, 1000);
        }
        else
        {
            m_source.fail(line, "\"" + word + "\" is not a statement of " +
                                    std::string(music() ? "music before its first voice"
                                                        : "a sound before its first layer"));
        }
    }

    // Timing and pitch statements are refused in a voice, whose notes supply both, and "notes" is
    // refused in a layer. A repeated statement overwrites the earlier value, except for "notes",
    // which adds to it.
    void readLayerStatement(const Line& line, SoundRecipe::Layer& layer)
    {
        const std::string& word = line.words[0];
        if (word == "wave")
        {
            m_source.expectArguments(line, 1, 1);
            layer.wave = waveform(line, line.words[1]);
        }
        else if (word == "start" && !music())
        {
            m_source.expectArguments(line, 1, 1);
            layer.start = m_source.number(line, 1, 0.0, LONGEST_EFFECT);
        }
        else if (word == "length" && !music())
        {
            m_source.expectArguments(line, 1, 1);
            layer.length = m_source.number(line, 1, 0.001, LONGEST_EFFECT);
        }
        else if (word == "pitch" && !music())
        {
            m_source.expectArguments(line, 1, 3);
            layer.pitch = sweep(line, 1.0, HIGHEST_FREQUENCY);
            // Lets finish tell a tone that was given a pitch from one that was not.
            layer.pitched = true;
        }
        else if (word == "duty")
        {
            m_source.expectArguments(line, 1, 1);
            layer.duty = m_source.number(line, 1, 0.05, 0.95);
        }
        else if (word == "envelope")
        {
            readPoints(line, layer.envelope);
        }
        else if (word == "adsr")
        {
            m_source.expectArguments(line, 4, 4);
            // Drops the points of an earlier "envelope" statement, so that they do not linger
            // beside the values set here.
            layer.envelope.points.clear();
            layer.envelope.attack = m_source.number(line, 1, 0.0, LONGEST_EFFECT);
            layer.envelope.decay = m_source.number(line, 2, 0.0, LONGEST_EFFECT);
            layer.envelope.sustain = m_source.number(line, 3, 0.0, 1.0);
            layer.envelope.release = m_source.number(line, 4, 0.0, LONGEST_EFFECT);
        }
        else if (word == "lowpass" || word == "highpass" || word == "bandpass")
        {
            readFilter(line, layer);
        }
        else if (word == "gain")
        {
            m_source.expectArguments(line, 1, 1);
            layer.gain = m_source.number(line, 1, 0.0, 100.0);
        }
        else if (word == "drive")
        {
            m_source.expectArguments(line, 1, 1);
            layer.drive = m_source.number(line, 1, 0.0, 50.0);
        }
        else if (word == "tremolo")
        {
            m_source.expectArguments(line, 2, 3);
            layer.tremoloRate = m_source.number(line, 1, 0.0, 2000.0);
            layer.tremoloDepth = m_source.number(line, 2, 0.0, 1.0);
            // With two values the rate stays steady, while "tremolo 4 0.5 12" starts at 4 and ends
            // at 12.
            layer.tremoloRateEnd =
                line.words.size() > 3 ? m_source.number(line, 3, 0.0, 2000.0) : layer.tremoloRate;
        }
        else if (word == "vibrato")
        {
            m_source.expectArguments(line, 2, 2);
            layer.vibratoRate = m_source.number(line, 1, 0.0, 200.0);
            layer.vibratoSemitones = m_source.number(line, 2, 0.0, 24.0);
        }
        else if (word == "repeat" && !music())
        {
            m_source.expectArguments(line, 2, 2);
            layer.repeats = m_source.integer(line, 1, 1, 1000);
            layer.every = m_source.number(line, 2, 0.0, LONGEST_EFFECT);
        }
        else if (word == "jitter" && !music())
        {
            m_source.expectArguments(line, 1, 1);
            layer.jitter = m_source.number(line, 1, 0.0, 0.9);
        }
        else if (word == "seed")
        {
            m_source.expectArguments(line, 1, 1);
            // The range starts at 1, so a recipe cannot ask for seed 0.
            layer.seed = static_cast<unsigned>(m_source.integer(line, 1, 1, 1000000));
        }
        else if (word == "notes" && music())
        {
            m_source.expectArguments(line, 1, 10000);
            for (size_t i = 1; i < line.words.size(); ++i)
            {
                // Adds to the voice that owns the layer passed in, since both are the newest; a
                // long part can therefore be split over several "notes" lines.
                readNotes(line, line.words[i], m_recipe.voices.back().notes);
            }
        }
        else
        {
            m_source.fail(line, "\"" + word + "\" is not a statement of a " + (music() ? "voice" : "layer"));
        }
    }

    SoundRecipe::Waveform waveform(const Line& line, const std::string& name) const
    {
        static const std::map<std::string, SoundRecipe::Waveform> waves = {
            {"sine", SoundRecipe::Waveform::Sine},
            {"triangle", SoundRecipe::Waveform::Triangle},
            {"square", SoundRecipe::Waveform::Square},
            {"saw", SoundRecipe::Waveform::Saw},
            {"noise", SoundRecipe::Waveform::Noise}};
        const auto found = waves.find(name);
        // The lookup result is dereferenced below, so fail must not return for an unknown name.
        if (found == waves.end())
        {
            m_source.fail(line, "no waveform \"" + name + "\" (sine, triangle, square, saw or noise)");
        }
        return found->second;
    }

    // "START [END [lin|exp]]" from the statement's first value on.
    SoundRecipe::Sweep sweep(const Line& line, double least, double most) const
    {
        SoundRecipe::Sweep result;
        result.start = m_source.number(line, 1, least, most);
        // A single value makes a constant sweep, with the end equal to the start. Both callers
        // pass a lower limit above 0, so the ratio of end to start is defined for an exponential
        // sweep.
        result.end = line.words.size() > 2 ? m_source.number(line, 2, least, most) : result.start;
        if (line.words.size() > 3)
        {
            if (line.words[3] != "lin" && line.words[3] != "exp")
            {
                m_source.fail(line, "a sweep is \"lin\" or \"exp\", not \"" + line.words[3] + "\"");
            }
            result.exponential = line.words[3] == "exp";
        }
        return result;
    }

    // "lowpass|highpass|bandpass FROM [TO [lin|exp]] [q Q]".
    void readFilter(const Line& line, SoundRecipe::Layer& layer) const
    {
        // A copy, because the "q" part is cut off it before the rest is read as a sweep.
        Line sweepPart = line;
        // The index of the word "q", or the word count when there is none, in which case nothing
        // is cut off.
        const size_t q = [&]
        {
            for (size_t i = 1; i < line.words.size(); ++i)
            {
                if (line.words[i] == "q")
                {
                    return i;
                }
            }
            return line.words.size();
        }();
        if (q < line.words.size())
        {
            // Exactly one word must follow "q". "lowpass 4000 500 exp q 2" has 6 words with "q" at
            // index 4, and 4 + 2 is 6, so it passes.
            if (q + 2 != line.words.size())
            {
                m_source.fail(line, "\"q\" takes one value at the end of the statement");
            }
            layer.resonance = m_source.number(line, q + 1, 0.1, 30.0);
            // Leaves "lowpass 4000 500 exp" in that example. In "lowpass 4000 q 2" the sweep would
            // otherwise take "q" for its end value.
            sweepPart.words.resize(q);
        }
        m_source.expectArguments(sweepPart, 1, 3);
        layer.cutoff = sweep(sweepPart, 10.0, HIGHEST_FREQUENCY);
        const std::string& kind = line.words[0];
        // The caller lets only the three filter words through, so whatever is left here is
        // "bandpass".
        layer.filter = kind == "lowpass"    ? SoundRecipe::Filter::LowPass
                       : kind == "highpass" ? SoundRecipe::Filter::HighPass
                                            : SoundRecipe::Filter::BandPass;
    }

    // "TIME:LEVEL ..." with times rising from the layer's start.
    void readPoints(const Line& line, SoundRecipe::Envelope& envelope) const
    {
        m_source.expectArguments(line, 2, 1000);
        // A second "envelope" statement replaces the first; its points would otherwise be checked
        // against the old times.
        envelope.points.clear();
        for (size_t i = 1; i < line.words.size(); ++i)
        {
            const std::string& word = line.words[i];
            const size_t colon = word.find(':');
            if (colon == std::string::npos)
            {
                m_source.fail(line, "an envelope point is TIME:LEVEL, not \"" + word + "\"");
            }
            const double time = m_source.number(line, word.substr(0, colon), 0.0, LONGEST_EFFECT);
            const double level = m_source.number(line, word.substr(colon + 1), 0.0, 1.0);
            // Equal times are allowed and make a sudden jump, as in "0.1:1 0.1:0"; only a time
            // before the previous point's is refused.
            if (!envelope.points.empty() && time < envelope.points.back().first)
            {
                m_source.fail(line, "envelope times must not fall, as \"" + word + "\" does");
            }
            envelope.points.emplace_back(time, level);
        }
    }

    // "NOTE:BEATS" or "NOTE:BEATS*COUNT", NOTE a rest "r", a note such as "C4", "F#3" or "Bb5", or
    // notes joined by "+" into a chord.
    void readNotes(const Line& line, const std::string& word, std::vector<SoundRecipe::Note>& notes) const
    {
        const size_t colon = word.find(':');
        if (colon == std::string::npos)
        {
            m_source.fail(line, "a note is NOTE:BEATS, not \"" + word + "\"");
        }
        std::string beats = word.substr(colon + 1);
        int count = 1;
        // The count is split off before the beats are read as a number: "C4:0.5*4" gives the count
        // 4 and leaves "0.5", so four notes of half a beat fill 2 beats.
        const size_t times = beats.find('*');
        if (times != std::string::npos)
        {
            count = static_cast<int>(m_source.number(line, beats.substr(times + 1), 1, 256));
            beats.erase(times);
        }
        SoundRecipe::Note note;
        note.beats = m_source.number(line, beats, 1.0 / 64, 64.0);
        const std::string pitches = word.substr(0, colon);
        // A rest keeps its beats but has no frequencies, whereas a chord such as "C4+E4+G4" gets
        // three.
        if (pitches != "r")
        {
            std::istringstream parts(pitches);
            for (std::string part; std::getline(parts, part, '+');)
            {
                note.frequencies.push_back(frequency(line, part));
            }
        }
        notes.insert(notes.end(), static_cast<size_t>(count), note);
    }

    // Converts a note name to hertz in equal temperament, counting semitones from A4 at 440 Hz.
    double frequency(const Line& line, const std::string& name) const
    {
        static const std::map<std::string, int> steps = {
            {"C", 0},  {"C#", 1}, {"Db", 1},  {"D", 2},   {"D#", 3}, {"Eb", 3},
            {"E", 4},  {"F", 5},  {"F#", 6},  {"Gb", 6},  {"G", 7},  {"G#", 8},
            {"Ab", 8}, {"A", 9},  {"A#", 10}, {"Bb", 10}, {"B", 11}};
        const size_t digit = name.find_first_of("0123456789");
        const auto step = digit == std::string::npos ? steps.end() : steps.find(name.substr(0, digit));
        // The octave is a single digit that ends the name, so "C" and "C10" are both refused. A
        // missing digit has already made step the end iterator, so the sum with npos is never
        // reached.
        if (step == steps.end() || digit + 1 != name.size())
        {
            m_source.fail(line, "\"" + name + "\" is not a note such as C4, F#3 or Bb5");
        }
        const int octave = name[digit] - '0';
        // Octaves begin at C and A lies 9 steps above it, hence the -9. A4 gives 0 and so 440 Hz;
        // C4 gives -9, about 261.6 Hz; F#3 gives -12 + 6 - 9 = -15, about 185 Hz.
        const int fromA4 = (octave - 4) * 12 + step->second - 9;
        const double hertz = 440.0 * std::pow(2.0, fromA4 / 12.0);
        // A#8, at about 7459 Hz, is the highest note that passes; B8 comes to about 7902 Hz and is
        // refused.
        if (hertz > HIGHEST_FREQUENCY)
        {
            m_source.fail(line, "\"" + name + "\" is too high for a 16000 Hz clip");
        }
        return hertz;
    }

    // Checks what no single statement can show and fills in the length of music. It must run after
    // the last line, since statements may come in differing orders within a layer.
    void finish()
    {
        const std::string& name = m_source.name();
        if (music())
        {
            if (m_recipe.voices.empty())
            {
                throw BuildError(name + ": music needs at least one voice");
            }
            // The first voice sets the measure that the others must match, so its own comparison
            // in the loop holds trivially.
            const double beats = m_recipe.patternBeats();
            for (size_t i = 0; i < m_recipe.voices.size(); ++i)
            {
                double sum = 0.0;
                for (const SoundRecipe::Note& note : m_recipe.voices[i].notes)
                {
                    sum += note.beats;
                }
                // Beats such as 0.1 have no exact binary form, so sums that ought to be equal can
                // differ by tiny rounding errors.
                if (std::fabs(sum - beats) > 1e-9)
                {
                    std::ostringstream message;
                    message << name << ": voice " << i + 1 << " plays " << sum << " beats, voice 1 plays "
                            << beats;
                    throw BuildError(message.str());
                }
            }
            // Beats over the tempo are minutes, hence the 60. Four repeats of 16 beats at tempo
            // 120 last 4 * 16 * 60 / 120 = 32 s and pass; eight would last 64 s and fail. Voices
            // without notes give 0 s and are refused here too.
            const double seconds = m_recipe.repeats * beats * 60.0 / m_recipe.tempo;
            if (seconds < SHORTEST_MUSIC || seconds > LONGEST_MUSIC)
            {
                std::ostringstream message;
                message << name << ": the music lasts " << seconds << " s, not 20 to 40 s";
                throw BuildError(message.str());
            }
            // Music may not state a "length" itself, so its length comes from here.
            m_recipe.length = seconds;
            return;
        }
        if (m_recipe.layers.empty())
        {
            throw BuildError(name + ": a sound needs at least one layer");
        }
        // A stated length is at least 0.01, so a negative one means that the statement was left
        // out. That is allowed for an effect but not for a loop.
        if (m_recipe.kind == SoundRecipe::Kind::Loop && m_recipe.length < 0)
        {
            throw BuildError(name + ": a loop needs its \"length\"");
        }
        for (const SoundRecipe::Layer& layer : m_recipe.layers)
        {
            // Checked only now because "wave" and "pitch" may come in either order, and noise
            // needs no pitch.
            if (layer.wave != SoundRecipe::Waveform::Noise && !layer.pitched)
            {
                throw BuildError(name + ": a layer of a tone needs its \"pitch\"");
            }
        }
    }

    const SourceText& m_source;
    SoundRecipe m_recipe;
};

} // namespace

SoundRecipe SoundRecipe::parse(const std::string& name, const std::string& text)
{
    // The reader keeps only a reference to the SourceText, a temporary that lives until the end of
    // this expression. Storing the reader in a variable for later use would leave that reference
    // dangling.
    return RecipeReader(SourceText(name, text)).read();
}

// Adds up the first voice alone, which stands for all of them once finish has found their sums
// equal. Without voices, as in an effect, the result is 0.
double SoundRecipe::patternBeats() const
{
    double beats = 0.0;
    if (!voices.empty())
    {
        for (const Note& note : voices.front().notes)
        {
            beats += note.beats;
        }
    }
    return beats;
}

} // namespace assetbuild

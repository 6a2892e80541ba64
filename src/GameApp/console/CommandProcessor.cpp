/*
 * Carries out a console client's text lines on the registered tweaks and answers each. Update
 * pulls lines through the filter and tokenizer; ProcessLine splits each into tokens and picks the
 * command by the first. Type-switched helpers print a tweak's value or parse new text for it, and
 * replies leave through the line sink. Watched tweaks keep a byte copy of the value last reported,
 * which UpdateMonitors compares with the live one after the commands have run. A new tweak type
 * needs a case in ValueSize, WriteValueLine, SetValue and HasChanged.
 */
#include "GameApp/console/CommandProcessor.h"

#include "world/base/HashUtils.h"
#include "world/base/math/ColorUtils.h"
#include "world/base/math/GameMath.h"
#include "world/base/tweaks/TweakRegistryUtils.h"
#include "world/base/tweaks/TweakUtils.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zq
{

namespace
{

// A reply line holds at most 127 characters before its "\r\n"; longer ones are cut.
constexpr int ReplyCapacity = 128;
constexpr const char* Blanks = " \n\t\r";

// Every text that comes from a client is an argument here, never the format.
__attribute__((format(printf, 2, 3))) void Reply(IDataSink& sink, const char* format, ...)
{
    // vsnprintf cuts a longer text but still terminates it, and strlen then measures what was
    // kept; the returned count would be that of the uncut text.
    char line[ReplyCapacity];
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    if (written >= 0)
    {
        sink.Write(reinterpret_cast<const unsigned char*>(line), static_cast<int>(std::strlen(line)));
    }
}

// Copies the bytes out, since a monitor's remembered value is a plain byte array in which no T
// object lives.
template <class T> T Load(const void* bytes)
{
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// The number of bytes UpdateMonitors copies into lastValue, which has room for 16; the value of a
// new type must fit there.
size_t ValueSize(TweakType::Enum type)
{
    switch (type)
    {
    case TweakType::Bool:
        return sizeof(bool);
    case TweakType::Int:
        return sizeof(int);
    case TweakType::Float:
        return sizeof(float);
    case TweakType::Vec4:
        return sizeof(Vec4);
    case TweakType::Vec2:
        return sizeof(Vec2);
    case TweakType::Color:
        return sizeof(Color);
    case TweakType::None:
        break;
    }
    return 0;
}

// Int bounds are stored as floats; the largest ones round up past the int range.
int BoundToInt(float bound)
{
    // The negated test also catches NaN, whose conversion to int is undefined. INT_MAX as a float
    // is 2147483648, one past the range, so a bound of that size must yield INT_MAX without being
    // cast.
    if (!(bound > static_cast<float>(INT_MIN)))
    {
        return INT_MIN;
    }
    return bound >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(bound);
}

// Number parsers in the manner of scanf's "%d", "%f" and "%x": a leading number, the rest ignored.
// Values that no variable of the type can hold (out of range, infinite, not a number) are refused.
bool ParseInt(const char* text, int& value)
{
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text, &end, 10);
    // When there is no number, end stays at text. Where long has 64 bits, 3000000000 parses
    // without ERANGE and it is the INT_MAX test that stops it.
    if (end == text || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX)
    {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

// Moves text past the number on success, which lets ParseTuple go on at the comma. A number too
// large for a float, such as 1e39, comes back infinite and is refused.
bool ParseFloat(const char*& text, float& value)
{
    char* end = nullptr;
    const float parsed = std::strtof(text, &end);
    if (end == text || !std::isfinite(parsed))
    {
        return false;
    }
    text = end;
    value = parsed;
    return true;
}

// "(a,b,...)" with count numbers; like scanf, the closing parenthesis is not required.
bool ParseTuple(const char* text, float* values, int count)
{
    // For "(1,2.5)" and count 2, this steps over the parenthesis, reads 1, steps over the comma
    // and reads 2.5. A text that ends early fails at its terminator, before anything behind it is
    // read. A failure can leave values partly filled, so callers pass a scratch array.
    if (*text++ != '(')
    {
        return false;
    }
    for (int i = 0; i < count; ++i)
    {
        if (i > 0 && *text++ != ',')
        {
            return false;
        }
        if (!ParseFloat(text, values[i]))
        {
            return false;
        }
    }
    return true;
}

bool ParsePackedColor(const char* text, uint32_t& packed)
{
    // Without the digit test strtoul would accept blanks or a sign after the prefix, and "0x"
    // alone would give 0. Missing digits count as leading zeros: "0xFF" becomes 0x000000FF.
    if (std::strncmp(text, "0x", 2) != 0 || !std::isxdigit(static_cast<unsigned char>(text[2])))
    {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const unsigned long parsed = std::strtoul(text + 2, &end, 16);
    if (errno == ERANGE || parsed > 0xFFFFFFFFul)
    {
        return false;
    }
    packed = static_cast<uint32_t>(parsed);
    return true;
}

// Tweak lines

void WriteListLine(IDataSink& sink, const Tweak& tweak)
{
    const char* type = TweakRegistryUtils::GetTypeString(tweak.type);
    const char* access = TweakUtils::GetWriteTypeString(tweak.writeType);
    if (tweak.type == TweakType::Int)
    {
        Reply(sink, "%s, \"%s\", %s, %d, %d, %s", tweak.name, tweak.description, type,
              BoundToInt(tweak.minimum), BoundToInt(tweak.maximum), access);
    }
    else if (tweak.type == TweakType::Float)
    {
        Reply(sink, "%s, \"%s\", %s, %.2f, %.2f, %s", tweak.name, tweak.description, type,
              static_cast<double>(tweak.minimum), static_cast<double>(tweak.maximum), access);
    }
    else
    {
        Reply(sink, "%s, \"%s\", %s, %s", tweak.name, tweak.description, type, access);
    }
}

// Prints values in the form SetValue parses, with no spaces inside a tuple, so a printed value can
// be sent back as one token.
void WriteValueLine(IDataSink& sink, const Tweak& tweak)
{
    switch (tweak.type)
    {
    case TweakType::Bool:
        Reply(sink, "%s = %s", tweak.name, *static_cast<const bool*>(tweak.value) ? "true" : "false");
        return;
    case TweakType::Int:
        Reply(sink, "%s = %d", tweak.name, *static_cast<const int*>(tweak.value));
        return;
    case TweakType::Float:
        Reply(sink, "%s = %f", tweak.name, static_cast<double>(*static_cast<const float*>(tweak.value)));
        return;
    case TweakType::Vec4:
    {
        const Vec4& v = *static_cast<const Vec4*>(tweak.value);
        Reply(sink, "%s = (%f,%f,%f)", tweak.name, static_cast<double>(v.x), static_cast<double>(v.y),
              static_cast<double>(v.z));
        return;
    }
    case TweakType::Vec2:
    {
        const Vec2& v = *static_cast<const Vec2*>(tweak.value);
        Reply(sink, "%s = (%f,%f)", tweak.name, static_cast<double>(v.x), static_cast<double>(v.y));
        return;
    }
    case TweakType::Color:
        Reply(sink, "%s = 0x%08x", tweak.name,
              static_cast<unsigned>(ColorUtils::MakePackedColor(*static_cast<const Color*>(tweak.value))));
        return;
    case TweakType::None:
        break;
    }
    Reply(sink, "Unknown variable type %d.", static_cast<int>(tweak.type));
}

// Each case writes the variable once its whole text has parsed, so a refused text gets the
// expected form as its answer and changes nothing.
void SetValue(IDataSink& sink, const Tweak& tweak, const char* text)
{
    if (tweak.writeType != Tweak::ReadWrite)
    {
        Reply(sink, "Variable '%s' is read-only.", tweak.name);
        return;
    }
    switch (tweak.type)
    {
    case TweakType::Bool:
        if (std::strcmp(text, "true") == 0 || std::strcmp(text, "false") == 0)
        {
            *static_cast<bool*>(tweak.value) = text[0] == 't';
        }
        else
        {
            Reply(sink, "Value must be true or false.");
        }
        return;
    case TweakType::Int:
        if (!ParseInt(text, *static_cast<int*>(tweak.value)))
        {
            Reply(sink, "Value must be an integer.");
        }
        return;
    case TweakType::Float:
        if (!ParseFloat(text, *static_cast<float*>(tweak.value)))
        {
            Reply(sink, "Value must be a float.");
        }
        return;
    case TweakType::Vec4:
    {
        float xyz[3];
        // The text carries three numbers, so setting a Vec4 replaces its w with 0.
        if (ParseTuple(text, xyz, 3))
        {
            *static_cast<Vec4*>(tweak.value) = Vec4{xyz[0], xyz[1], xyz[2], 0.0f};
        }
        else
        {
            Reply(sink, "Value must be a Vec4 in the format (x,y,z).");
        }
        return;
    }
    case TweakType::Vec2:
    {
        float xy[2];
        if (ParseTuple(text, xy, 2))
        {
            *static_cast<Vec2*>(tweak.value) = Vec2{xy[0], xy[1]};
        }
        else
        {
            Reply(sink, "Value must be a Vec2 in the format (x,y).");
        }
        return;
    }
    case TweakType::Color:
    {
        uint32_t packed = 0;
        if (ParsePackedColor(text, packed))
        {
            *static_cast<Color*>(tweak.value) = ColorUtils::PackedToColor(packed);
        }
        else
        {
            Reply(sink, "Value must be a Color in the format 0xAARRGGBB.");
        }
        return;
    }
    case TweakType::None:
        break;
    }
    Reply(sink, "Unknown variable type.");
}

bool Within(float current, float last)
{
    return std::fabs(current - last) < Epsilon;
}

// last must hold a value of the tweak's own type, or the zero bytes that Monitor starts with.
// Colors are compared packed, so a difference too small to alter the packed number does not count.
bool HasChanged(const Tweak& tweak, const unsigned char* last)
{
    switch (tweak.type)
    {
    case TweakType::Bool:
        return Load<bool>(tweak.value) != Load<bool>(last);
    case TweakType::Int:
        return Load<int>(tweak.value) != Load<int>(last);
    case TweakType::Float:
        return !Within(Load<float>(tweak.value), Load<float>(last));
    case TweakType::Vec4:
    {
        const Vec4 a = Load<Vec4>(tweak.value);
        const Vec4 b = Load<Vec4>(last);
        return !(Within(a.x, b.x) && Within(a.y, b.y) && Within(a.z, b.z) && Within(a.w, b.w));
    }
    case TweakType::Vec2:
    {
        const Vec2 a = Load<Vec2>(tweak.value);
        const Vec2 b = Load<Vec2>(last);
        return !(Within(a.x, b.x) && Within(a.y, b.y));
    }
    case TweakType::Color:
        return ColorUtils::MakePackedColor(Load<Color>(tweak.value)) !=
               ColorUtils::MakePackedColor(Load<Color>(last));
    case TweakType::None:
        break;
    }
    return false;
}

} // namespace

CommandProcessor::CommandProcessor(IDataSource& source, IDataSink& sink, TweakRegistry& tweaks,
                                   const Dictionary& callable)
    : filter(source), tokenizer(filter, '\n'), lineSink(sink), replies(lineSink), registry(tweaks),
      functions(callable), monitorCount(0), monitors()
{
}

void CommandProcessor::Update()
{
    // The extra byte is for the terminator. One buffer serves every line because ProcessLine keeps
    // no pointer into it.
    char line[MaxLineLength + 1];
    while (tokenizer.GetToken(line, sizeof line))
    {
        ProcessLine(line);
    }
    // Running after the commands lets this call report what its own lines did: "monitor speed" and
    // then "set speed 2" on a float yield one line, "speed = 2.000000".
    UpdateMonitors();
}

// Commands

void CommandProcessor::ProcessLine(char* line)
{
    // strtok_r cuts the line in place and the tokens point into it. Carriage returns count as
    // blanks, so a "\r\n" ending leaves nothing in the last token. "set pos (1,2)" has three
    // tokens, but "set pos (1, 2)" has four and gets the usage line.
    char* tokens[MaxTokens];
    int count = 0;
    char* rest = nullptr;
    for (char* token = strtok_r(line, Blanks, &rest); token != nullptr && count < MaxTokens;
         token = strtok_r(nullptr, Blanks, &rest))
    {
        tokens[count++] = token;
    }
    if (count == 0)
    {
        return;
    }

    const char* command = tokens[0];
    if (std::strcmp(command, "help") == 0)
    {
        Reply(replies, "list print set monitor");
    }
    else if (std::strcmp(command, "list") == 0)
    {
        List(count);
    }
    else if (std::strcmp(command, "print") == 0)
    {
        // The lookup waits for the right token count because FindNamed itself answers for an
        // unknown name; a line thus gets the usage or that reply, not both.
        const Tweak* tweak = count == 2 ? FindNamed(tokens[1]) : nullptr;
        if (count != 2)
        {
            Reply(replies, "Usage: print variable_name");
        }
        else if (tweak != nullptr)
        {
            WriteValueLine(replies, *tweak);
        }
    }
    else if (std::strcmp(command, "set") == 0)
    {
        const Tweak* tweak = count == 3 ? FindNamed(tokens[1]) : nullptr;
        if (count != 3)
        {
            Reply(replies, "Usage: set variable_name value");
        }
        else if (tweak != nullptr)
        {
            SetValue(replies, *tweak, tokens[2]);
        }
    }
    else if (std::strcmp(command, "monitor") == 0)
    {
        const Tweak* tweak = count == 2 ? FindNamed(tokens[1]) : nullptr;
        if (count != 2)
        {
            Reply(replies, "Usage: monitor variable_name");
        }
        else if (tweak != nullptr)
        {
            Monitor(registry.FindIndex(tokens[1]));
        }
    }
    else
    {
        // Built-in names are tested first, so a function registered under one of them is not
        // reached. Functions are found by the hash of their name, and a line with further tokens
        // counts as unknown.
        void* function = count == 1 ? functions.Get(HashUtils::HashString(command)) : nullptr;
        if (function == nullptr)
        {
            Reply(replies, "Unknown command.");
            return;
        }
        // The dictionary gives back a bare address, so what is registered must be a function with
        // no parameters and no result.
        reinterpret_cast<void (*)()>(function)();
    }
}

void CommandProcessor::List(int tokenCount)
{
    if (tokenCount != 1)
    {
        Reply(replies, "Usage: list");
    }
    else if (registry.GetCount() == 0)
    {
        Reply(replies, "No variables registered.");
    }
    else
    {
        for (int i = 0; i < registry.GetCount(); ++i)
        {
            WriteListLine(replies, *registry.Get(i));
        }
    }
}

const Tweak* CommandProcessor::FindNamed(const char* name)
{
    const Tweak* tweak = registry.Find(name);
    if (tweak == nullptr)
    {
        Reply(replies, "Unknown variable '%s'", name);
    }
    return tweak;
}

// Monitored variables

void CommandProcessor::Monitor(int tweakIndex)
{
    // Testing before the slot is taken keeps the index inside the array. Slots are not given back,
    // and a name watched twice takes two.
    if (monitorCount == MaxMonitors)
    {
        Reply(replies, "Cannot monitor more than %d variables.", MaxMonitors);
        return;
    }
    MonitoredVariable& monitored = monitors[monitorCount++];
    monitored.tweakIndex = tweakIndex;
    // Starting from zero bytes, a variable with another value is reported by the next
    // UpdateMonitors, while one at 0 or false stays silent until it changes.
    std::memset(monitored.lastValue, 0, sizeof monitored.lastValue);
}

void CommandProcessor::UpdateMonitors()
{
    for (int i = 0; i < monitorCount; ++i)
    {
        // The registry may have been emptied since; such a watch stays silent.
        const Tweak* tweak = registry.Get(monitors[i].tweakIndex);
        if (tweak == nullptr || tweak->value == nullptr || !HasChanged(*tweak, monitors[i].lastValue))
        {
            continue;
        }
        WriteValueLine(replies, *tweak);
        // The copy is refreshed after a report and not on each pass, so slow drift adds up against
        // it: float steps smaller than Epsilon are reported once their sum reaches it.
        std::memcpy(monitors[i].lastValue, tweak->value, ValueSize(tweak->type));
    }
}

} // namespace zq

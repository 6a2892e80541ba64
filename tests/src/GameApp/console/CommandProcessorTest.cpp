/*
 * Exercises the console command processor by feeding it raw bytes and comparing its exact reply
 * text and the variables it changes. Commands reach program variables through a registry of tweaks
 * that hold their addresses, so a test can change a variable directly and see the effect in a
 * later reply. Replies uses a new processor for each call, which suits commands that stand alone.
 * Session keeps one processor alive, which is needed where half-typed lines or watches must
 * survive from one update to the next.
 */
#include "GrowingDataSource.h"

#include "GameApp/console/CommandProcessor.h"
#include "GameApp/console/MemoryDataSink.h"
#include "GameApp/console/MemoryDataSource.h"
#include "world/base/HashUtils.h"
#include "world/base/math/ColorUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace zq
{
namespace
{

// Program variables of every type, registered under short names.
struct Variables
{
    bool flag = false;
    int count = 3;
    float speed = 2.0f;
    // The fourth component starts at 9 so that tests can tell whether it is overwritten or
    // compared, since the printed form shows three components only.
    Vec4 position = {0.0f, 0.0f, 0.0f, 9.0f};
    Vec2 offset = {};
    Color tint = {};
    float locked = 5.0f;
    // Holds pointers to the members above, so a copy of this struct would have a registry that
    // still refers to the original's variables.
    TweakRegistry registry;

    Variables()
    {
        // The order of these calls is the order in which the list command prints the variables,
        // and the expected text depends on it.
        registry.Add(Tweak(&flag, "flag", "Flag", Tweak::ReadWrite));
        registry.Add(Tweak(&count, "count", "Count", -5, 20, Tweak::ReadWrite));
        registry.Add(Tweak(&speed, "speed", "Speed", 0.0f, 10.0f, Tweak::ReadWrite));
        registry.Add(Tweak(&position, "position", "Position", Tweak::ReadWrite));
        registry.Add(Tweak(&offset, "offset", "Offset", Tweak::ReadWrite));
        registry.Add(Tweak(&tint, "tint", "Tint", Tweak::ReadWrite));
        registry.Add(Tweak(&locked, "locked", "Locked", 0.0f, 10.0f, Tweak::ReadOnly));
        // A default tweak has no variable and type 0, which drives the unknown-type replies of
        // list, set and print.
        Tweak untyped;
        std::strcpy(untyped.name, "untyped");
        registry.Add(untyped);
    }
};

// Runs one batch of input through a new processor over memory streams and returns every reply.
std::string Replies(const std::string& input, TweakRegistry& registry,
                    const Dictionary& functions = Dictionary())
{
    // The size is passed explicitly, so the input needs no terminator.
    MemoryDataSource source(reinterpret_cast<const unsigned char*>(input.data()),
                            static_cast<int>(input.size()));
    std::vector<unsigned char> output(1 << 16);
    MemoryDataSink sink(output.data(), static_cast<int>(output.size()));
    CommandProcessor processor(source, sink, registry, functions);
    // One update handles every complete line in the input, so a batch of several commands needs no
    // loop.
    processor.Update();
    // The sink's position marks how much was written; the rest of the buffer is zero filler that
    // must not reach the comparison.
    return std::string(reinterpret_cast<char*>(output.data()), static_cast<size_t>(sink.GetCurrentPos()));
}

// One client's session, fed piece by piece.
class Session
{
public:
    explicit Session(TweakRegistry& registry, const Dictionary& functions = Dictionary())
        : output(1 << 16), sink(output.data(), static_cast<int>(output.size())),
          processor(source, sink, registry, functions)
    {
    }

    // The replies to these bytes and to what changed since the last update.
    std::string Send(const std::string& bytes)
    {
        // The bytes must be in the source before the update, or their replies would show up one
        // call late. Empty input still runs an update, which is how tests poll the watches.
        source.Append(bytes);
        processor.Update();
        const int end = sink.GetCurrentPos();
        // The sink is never rewound, so only the part past the previous end is returned. After a
        // first help reply of 24 bytes, the next call starts at offset 24.
        const std::string replies(reinterpret_cast<char*>(output.data()) + read,
                                  static_cast<size_t>(end - read));
        read = end;
        return replies;
    }

private:
    GrowingDataSource source;
    // Members are initialised in declaration order: the sink takes this buffer's address and the
    // processor takes the source and sink, so they must stay in this order.
    std::vector<unsigned char> output;
    MemoryDataSink sink;
    CommandProcessor processor;
    // Offset in output of the first byte not yet returned by Send.
    int read = 0;
};

TEST(CommandProcessor, AnswersCommandsAndTheirMisuse)
{
    // Help accepts extra words while list, print and monitor insist on their exact form. The long
    // rows have 36 and 37 tokens, past the limit of 32 but well short of the line limit. In the
    // Telnet rows the hex escapes end only because 'x' and 'h' are not hex digits; text starting
    // with a to f would be absorbed into the escape.
    const struct
    {
        const char* input;
        const char* replies;
    } cases[] = {
        {"help\n", "list print set monitor\r\n"},
        {"help extra\n", "list print set monitor\r\n"},
        {"help\r\n", "list print set monitor\r\n"},
        {"list x\n", "Usage: list\r\n"},
        {"print\n", "Usage: print variable_name\r\n"},
        {"print speed now\n", "Usage: print variable_name\r\n"},
        {"print nothing\n", "Unknown variable 'nothing'\r\n"},
        {"set speed\n", "Usage: set variable_name value\r\n"},
        {"set nothing 1\n", "Unknown variable 'nothing'\r\n"},
        {"monitor\n", "Usage: monitor variable_name\r\n"},
        {"monitor nothing\n", "Unknown variable 'nothing'\r\n"},
        {"frobnicate\n", "Unknown command.\r\n"},
        {"help me\nfrobnicate now\n", "list print set monitor\r\nUnknown command.\r\n"},
        {" \t  \r\n\n\n", ""},
        // A client's text is never a format.
        {"print %n%s%x\n", "Unknown variable '%n%s%x'\r\n"},
        // Tokens past the 32nd are ignored.
        {"help a b c d e f g h i j k l m n o p q r s t u v w x y z 1 2 3 4 5 6 7 8 9\n",
         "list print set monitor\r\n"},
        {"print speed a b c d e f g h i j k l m n o p q r s t u v w x y z 1 2 3 4 5 6 7 8 9\n",
         "Usage: print variable_name\r\n"},
        // Telnet negotiation never reaches the command text.
        {"\xff\xfb\x01help\n", "list print set monitor\r\n"},
        {"\xff\xfa\x18\x01xterm\xff\xf0help\n", "list print set monitor\r\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.input);
        // New variables for each row keep one command from affecting the next.
        Variables variables;
        EXPECT_EQ(Replies(c.input, variables.registry), c.replies);
    }
}

TEST(CommandProcessor, ListsEveryTweakWithItsBoundsWhereItHasThem)
{
    TweakRegistry empty;
    EXPECT_EQ(Replies("list\n", empty), "No variables registered.\r\n");

    Variables variables;
    // Only the int and float entries carry bounds, and float bounds print with two decimals
    // although values print with six.
    EXPECT_EQ(Replies("list\n", variables.registry), "flag, \"Flag\", bool, RW\r\n"
                                                     "count, \"Count\", int, -5, 20, RW\r\n"
                                                     "speed, \"Speed\", float, 0.00, 10.00, RW\r\n"
                                                     "position, \"Position\", vec4, RW\r\n"
                                                     "offset, \"Offset\", vec2, RW\r\n"
                                                     "tint, \"Tint\", color, RW\r\n"
                                                     "locked, \"Locked\", float, 0.00, 10.00, RO\r\n"
                                                     "untyped, \"\", Unknown, RW\r\n");
}

TEST(CommandProcessor, SetsEachTypeFromItsTextOrKeepsTheValue)
{
    // The reply is given without its line end, and print joins a command and its expected output
    // with a bar. Refused rows expect the starting value afterwards, including numbers that parse
    // but do not fit: 1e999 for a float, 99999999999 for an int and 0x1ffffffff, which needs 33
    // bits.
    const struct
    {
        const char* command;
        const char* reply;
        const char* print;
    } cases[] = {
        {"set speed 1.5", "", "print speed|speed = 1.500000"},
        {"set speed abc", "Value must be a float.", "print speed|speed = 2.000000"},
        {"set speed nan", "Value must be a float.", "print speed|speed = 2.000000"},
        {"set speed 1e999", "Value must be a float.", "print speed|speed = 2.000000"},
        {"set count 7", "", "print count|count = 7"},
        {"set count -4", "", "print count|count = -4"},
        {"set count many", "Value must be an integer.", "print count|count = 3"},
        {"set count 99999999999", "Value must be an integer.", "print count|count = 3"},
        {"set flag true", "", "print flag|flag = true"},
        {"set flag yes", "Value must be true or false.", "print flag|flag = false"},
        {"set position (1,2,3)", "", "print position|position = (1.000000,2.000000,3.000000)"},
        {"set position (1,2)", "Value must be a Vec4 in the format (x,y,z).",
         "print position|position = (0.000000,0.000000,0.000000)"},
        {"set offset (0.5,-2)", "", "print offset|offset = (0.500000,-2.000000)"},
        {"set offset 0.5", "Value must be a Vec2 in the format (x,y).",
         "print offset|offset = (0.000000,0.000000)"},
        {"set tint 0x80ff0000", "", "print tint|tint = 0x80ff0000"},
        {"set tint red", "Value must be a Color in the format 0xAARRGGBB.", "print tint|tint = 0x00000000"},
        {"set tint 0x1ffffffff", "Value must be a Color in the format 0xAARRGGBB.",
         "print tint|tint = 0x00000000"},
        {"set locked 3", "Variable 'locked' is read-only.", "print locked|locked = 5.000000"},
        {"set untyped 1", "Unknown variable type.", "print untyped|Unknown variable type 0."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.command);
        Variables variables;
        // An empty reply means no output at all, not a blank line, so the line end is added only
        // to real text.
        const std::string reply = c.reply[0] == '\0' ? "" : std::string(c.reply) + "\r\n";
        EXPECT_EQ(Replies(std::string(c.command) + "\n", variables.registry), reply);
        const std::string print(c.print);
        const size_t bar = print.find('|');
        // This second processor shares nothing with the first but the registry, so the printed
        // value must come from the variable itself. For "print speed|speed = 1.500000" the bar is
        // at 11, giving the command before it and the expected text from 12 on.
        EXPECT_EQ(Replies(print.substr(0, bar) + "\n", variables.registry), print.substr(bar + 1) + "\r\n");
    }
}

TEST(CommandProcessor, StoresVectorsAndColoursWhole)
{
    Variables variables;
    Replies("set position (1,2,3)\nset tint 0x80ff0000\n", variables.registry);
    EXPECT_EQ(variables.position.x, 1.0f);
    EXPECT_EQ(variables.position.y, 2.0f);
    EXPECT_EQ(variables.position.z, 3.0f);
    // Setting three components also clears the fourth, which started at 9.
    EXPECT_EQ(variables.position.w, 0.0f);
    const Color expected = ColorUtils::PackedToColor(0x80ff0000u);
    EXPECT_EQ(variables.tint.red, expected.red);
    EXPECT_EQ(variables.tint.green, expected.green);
    EXPECT_EQ(variables.tint.blue, expected.blue);
    EXPECT_EQ(variables.tint.alpha, expected.alpha);
}

TEST(CommandProcessor, CutsLongLinesAndRepliesInsteadOfOverrunning)
{
    Variables variables;
    const std::string name(400, 'v');
    // "print " takes 6 of the 255 characters, leaving 249 of the name. The reply's opening takes
    // 18 of its 127, so 109 letters fit and the closing quote is lost. The cut-off rest of the
    // line must not run as a second command.
    const std::string reply = Replies("print " + name + "\n", variables.registry);
    // The line is cut to 255 characters and the reply to 127 before its line end.
    EXPECT_EQ(reply, ("Unknown variable '" + name).substr(0, 127) + "\r\n");
}

TEST(CommandProcessor, ProcessesALineSplitAcrossReadsOnceWhenComplete)
{
    Variables variables;
    Session session(variables.registry);
    EXPECT_EQ(session.Send("set spe"), "");
    EXPECT_EQ(variables.speed, 2.0f);
    // The first line completes and runs silently, while "hel" waits for the next call.
    EXPECT_EQ(session.Send("ed 4\nhel"), "");
    EXPECT_EQ(variables.speed, 4.0f);
    EXPECT_EQ(session.Send("p\n"), "list print set monitor\r\n");
    // Nothing is left over, so a finished line is not run again.
    EXPECT_EQ(session.Send(""), "");
}

TEST(CommandProcessor, ReportsAMonitoredVariableOnceForEachChange)
{
    Variables variables;
    Session session(variables.registry);
    // A fresh watch has a last value of zero, so a non-zero variable is reported at once.
    EXPECT_EQ(session.Send("monitor count\nmonitor flag\nmonitor speed\n"),
              "count = 3\r\nspeed = 2.000000\r\n");
    variables.count = 4;
    EXPECT_EQ(session.Send(""), "count = 4\r\n");
    EXPECT_EQ(session.Send(""), "");
    // Too small a step to count as a change for a float watch.
    variables.speed += 0.00005f;
    EXPECT_EQ(session.Send(""), "");
    variables.flag = true;
    EXPECT_EQ(session.Send(""), "flag = true\r\n");

    // A watch on a variable the registry no longer holds stays silent.
    variables.registry.Reset();
    // The value does change here, so the silence comes from the emptied registry.
    variables.count = 5;
    EXPECT_EQ(session.Send(""), "");
}

TEST(CommandProcessor, ComparesVectorsAndColoursByEveryComponent)
{
    Variables variables;
    Session session(variables.registry);
    // Position is reported although it prints as zeros, because its fourth component is 9. Offset
    // and tint equal the initial zero and stay silent.
    EXPECT_EQ(session.Send("monitor position\nmonitor offset\nmonitor tint\n"),
              "position = (0.000000,0.000000,0.000000)\r\n");
    // Within the epsilon, or packing to the same word, is no change.
    variables.position.w += 0.00005f;
    variables.offset.y = 0.00001f;
    // 0.001 of 255 is about 0.26, so the red byte still packs to 0.
    variables.tint.red = 0.001f;
    EXPECT_EQ(session.Send(""), "");
    // The fourth component counts although the line does not show it.
    variables.position.w = 0.0f;
    variables.offset.y = 1.0f;
    variables.tint.red = 1.0f;
    EXPECT_EQ(session.Send(""), "position = (0.000000,0.000000,0.000000)\r\noffset = (0.000000,1.000000)\r\n"
                                "tint = 0x00ff0000\r\n");
}

TEST(CommandProcessor, RefusesTheMonitorPastItsCapacityWithOneLine)
{
    Variables variables;
    Session session(variables.registry);
    std::string commands;
    // Repeated watches on one variable each take a slot, so a single name can fill the table. The
    // flag is false, so none of them reports yet.
    for (int i = 0; i < CommandProcessor::MaxMonitors; ++i)
    {
        commands += "monitor flag\n";
    }
    EXPECT_EQ(session.Send(commands), "");
    EXPECT_EQ(session.Send("monitor flag\n"), "Cannot monitor more than 256 variables.\r\n");
    variables.flag = true;
    // Each of the 256 watches reports its 13 bytes, 3328 in all, and the refused one adds nothing.
    EXPECT_EQ(session.Send("").size(), CommandProcessor::MaxMonitors * std::string("flag = true\r\n").size());
}

// Lives outside the test because the registered callback is a plain function without arguments.
int reloads = 0;

void Reload()
{
    ++reloads;
}

TEST(CommandProcessor, CallsARegisteredFunctionByItsNameWithoutReply)
{
    Variables variables;
    Dictionary functions;
    // Functions are looked up by the hash of their name and stored as untyped pointers, so the
    // signature must match what the processor calls.
    functions.Add(HashUtils::HashString("reload"), reinterpret_cast<void*>(&Reload));
    reloads = 0;
    EXPECT_EQ(Replies("reload\n", variables.registry, functions), "");
    EXPECT_EQ(reloads, 1);
    // An argument or a longer name prevents the call, and the counter below stays at 1.
    EXPECT_EQ(Replies("reload now\nreloads\n", variables.registry, functions),
              "Unknown command.\r\nUnknown command.\r\n");
    EXPECT_EQ(reloads, 1);
}

} // namespace
} // namespace zq

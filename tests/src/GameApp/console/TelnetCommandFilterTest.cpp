/*
 * Checks that TelnetCommandFilter removes telnet commands from a byte stream, wherever reads split
 * them, and passes position and validity through.
 */
#include "GameApp/console/TelnetCommandFilter.h"
#include "GameApp/console/MemoryDataSource.h"

#include <gtest/gtest.h>

#include <string>

namespace zq
{
namespace
{

std::string Filter(const std::string& input, int chunk)
{
    MemoryDataSource source(reinterpret_cast<const unsigned char*>(input.data()),
                            static_cast<int>(input.size()));
    TelnetCommandFilter filter(source);
    std::string text;
    unsigned char buffer[64];
    // The loop goes by the bytes left and not by the count read, so a read that met only command
    // bytes does not end it.
    while (filter.GetBytesLeft() > 0)
    {
        const int n = filter.Read(buffer, chunk);
        text.append(reinterpret_cast<char*>(buffer), static_cast<size_t>(n));
    }
    return text;
}

TEST(TelnetCommandFilter, DropsNegotiationAndSubnegotiationWherePacketsSplitThem)
{
    // Some literals are split before "b" because it is a hex digit and would be taken into the
    // escape before it.
    const struct
    {
        std::string input;
        std::string text;
    } cases[] = {
        {"help\n", "help\n"},
        {"\xff\xfb\x01help", "help"},
        {"he\xff\xfd\x03lp", "help"},
        {"\xff\xfa\x18\x01xterm\xff\xf0list", "list"},
        // A doubled 255 inside a subnegotiation is data; only 255 240 ends it.
        {"\xff\xfa\x18\xff\xff\xf0still\xff\xf0ok", "ok"},
        {"a\xff\xff"
         "b",
         "ab"},
        {"a\xff\xf1"
         "b",
         "ab"},
    };
    for (const auto& c : cases)
    {
        // Single bytes split every sequence, three split them at shifting places, and 64 takes any
        // of these inputs whole.
        for (const int chunk : {1, 3, 64})
        {
            SCOPED_TRACE(c.text + " in reads of " + std::to_string(chunk));
            EXPECT_EQ(Filter(c.input, chunk), c.text);
        }
    }
}

TEST(TelnetCommandFilter, PassesPositionAndValidityThrough)
{
    const unsigned char data[] = {'a', 'b'};
    MemoryDataSource source(data, 2);
    TelnetCommandFilter filter(source);
    EXPECT_TRUE(filter.IsValid());
    filter.Seek(1);
    EXPECT_EQ(filter.GetCurrentPos(), 1);
    EXPECT_EQ(filter.GetBytesLeft(), 1);
}

} // namespace
} // namespace zq

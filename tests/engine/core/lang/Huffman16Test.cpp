/*
 * Tests the Huffman coder for 16-bit symbols with exact streams, round trips, malformed input and
 * its static tree helpers. A stream holds, low bytes first, the number of level entries, a level
 * and a two-byte count for each, the symbols, a four-byte bit count and the code bits, lowest bit
 * first. Small wrappers run the coder for the fixed cases. For random and damaged streams,
 * expectSameAsWalk compares the coder's result with walkedBitByBit, which walks a tree that the
 * coder itself has read, so that comparison covers the decoding and not the reading of the tree.
 */
#include "lang/Huffman16.h"

#include "io/DataCorruptedException.h"
#include "lang/Format.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

using lang::Huffman16;
using Bytes = std::vector<unsigned char>;
using Symbols = std::vector<unsigned short>;

Bytes compress(Huffman16& coder, const Symbols& symbols)
{
    // The array's content is returned even if compress fails; the expectation then marks the test
    // as failed without ending it.
    lang::Array<unsigned char> out;
    EXPECT_TRUE(coder.compress(symbols.data(), static_cast<int>(symbols.size()), out));
    return Bytes(out.begin(), out.end());
}

// Decodes from a heap block of exactly the stream's size, so that a read past it is caught.
Symbols decompress(Huffman16& coder, const Bytes& stream, int outCount)
{
    const std::unique_ptr<unsigned char[]> data(new unsigned char[stream.size()]);
    std::copy(stream.begin(), stream.end(), data.get());
    // Zeroed because a stream with fewer than outCount symbols leaves the tail unwritten, while
    // all outCount elements are read back below.
    const std::unique_ptr<unsigned short[]> out(new unsigned short[outCount]());
    coder.decompress(data.get(), static_cast<int>(stream.size()), out.get(), outCount);
    return Symbols(out.get(), out.get() + outCount);
}

Symbols decompressToArray(Huffman16& coder, const Bytes& stream)
{
    const std::unique_ptr<unsigned char[]> data(new unsigned char[stream.size()]);
    std::copy(stream.begin(), stream.end(), data.get());
    lang::Array<unsigned short> out;
    // A leftover element shows whether the decoder replaces the content of the array: if it
    // appended, 12345 would head the result.
    out.add(12345);
    coder.decompress(data.get(), static_cast<int>(stream.size()), out);
    return Symbols(out.begin(), out.end());
}

struct StreamCase
{
    Symbols symbols;
    Bytes stream;
};

class HuffmanStreams : public testing::TestWithParam<StreamCase>
{
};

TEST_P(HuffmanStreams, CompressToExactBytesAndBack)
{
    const StreamCase& c = GetParam();
    Huffman16 coder;
    EXPECT_EQ(compress(coder, c.symbols), c.stream);
    // A fresh coder knows nothing of the tree built while compressing, so it must rebuild it from
    // the stream alone. It then decodes twice, through the buffer and through the array.
    Huffman16 reader;
    EXPECT_EQ(decompress(reader, c.stream, static_cast<int>(c.symbols.size())), c.symbols);
    EXPECT_EQ(decompressToArray(reader, c.stream), c.symbols);
}

// In the first case the five symbols become the bits 0, 0, 0, 10, 11. Filled in from the lowest
// bit of the byte, bits 3, 5 and 6 are set: 8 + 32 + 64 = 0x68, with a bit count of 7.
INSTANTIATE_TEST_SUITE_P(
    Huffman16, HuffmanStreams,
    testing::Values(
        // Lengths 1, 2, 2 and the codes 0, 10, 11.
        StreamCase{{5, 5, 5, 7, 9},
                   {0x02, 0x01, 0x01, 0x00, 0x02, 0x02, 0x00, 0x05, 0x00, 0x07, 0x00, 0x09, 0x00, 0x07, 0x00,
                    0x00, 0x00, 0x68}},
        // A single distinct symbol is sent with length 1, code 0.
        StreamCase{{4, 4, 4}, {0x01, 0x01, 0x01, 0x00, 0x04, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00}},
        // Four codes of length 2 in value order.
        StreamCase{{1, 2, 3, 4},
                   {0x01, 0x02, 0x04, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00, 0x08, 0x00, 0x00,
                    0x00, 0xd8}},
        // The extreme symbol values are ordinary symbols.
        StreamCase{{0, 65535, 65535, 0, 65535},
                   {0x01, 0x01, 0x02, 0x00, 0x00, 0x00, 0xff, 0xff, 0x05, 0x00, 0x00, 0x00, 0x16}},
        // Nothing to send still gives a stream that a reader accepts.
        StreamCase{{}, {0x00, 0x00, 0x00, 0x00, 0x00}}));

// The first stream above, reused by the tests that cut or alter it. The bit count starts at index
// 13, and index 17 holds the code bits.
const Bytes FIVE_SYMBOLS = {0x02, 0x01, 0x01, 0x00, 0x02, 0x02, 0x00, 0x05, 0x00,
                            0x07, 0x00, 0x09, 0x00, 0x07, 0x00, 0x00, 0x00, 0x68};

TEST(Huffman16, FailsCleanlyOnTruncatedStream)
{
    // Tries every proper prefix, from 0 to 17 bytes, so that a cut falls inside the level entries,
    // the symbols, the bit count and just before the code byte.
    for (size_t size = 0; size < FIVE_SYMBOLS.size(); ++size)
    {
        const Bytes cut(FIVE_SYMBOLS.begin(), FIVE_SYMBOLS.begin() + size);
        Huffman16 coder;
        EXPECT_THROW(decompress(coder, cut, 5), io::DataCorruptedException) << size << " bytes";
        EXPECT_THROW(decompressToArray(coder, cut), io::DataCorruptedException) << size << " bytes";
    }
}

TEST(Huffman16, FailsWithoutWritingPastOutputCount)
{
    Huffman16 coder;
    // The fifth symbol finds no room with an output of 4, and already the first finds none with an
    // output of 0.
    EXPECT_THROW(decompress(coder, FIVE_SYMBOLS, 4), io::DataCorruptedException);
    EXPECT_THROW(decompress(coder, FIVE_SYMBOLS, 0), io::DataCorruptedException);
    // Fewer symbols than room leaves the rest of the output to the caller.
    const Symbols roomy = decompress(coder, FIVE_SYMBOLS, 6);
    EXPECT_EQ(Symbols(roomy.begin(), roomy.begin() + 5), (Symbols{5, 5, 5, 7, 9}));
}

TEST(Huffman16, BitCountEndingInsideCodeKeepsCompleteCodes)
{
    Bytes stream = FIVE_SYMBOLS;
    // Six of the seven bits remain: 0, 0, 0, 10 and a lone 1. The unfinished last code is dropped
    // without an error, so the 9 is lost.
    stream[13] = 6;
    Huffman16 coder;
    EXPECT_EQ(decompressToArray(coder, stream), (Symbols{5, 5, 5, 7}));
}

TEST(Huffman16, LoneSymbolOfLevelZeroDecodesOncePerZeroBit)
{
    // One entry of level 0 with one symbol, 0x2a or 42, followed by three bits that are all zero.
    const Bytes stream = {0x01, 0x00, 0x01, 0x00, 0x2a, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00};
    Huffman16 coder;
    EXPECT_EQ(decompressToArray(coder, stream), (Symbols{42, 42, 42}));
    // The 1 branch of such a tree is missing.
    Bytes oneBit = stream;
    // Sets the second code bit, so decoding fails after one symbol.
    oneBit[10] = 0x02;
    EXPECT_THROW(decompressToArray(coder, oneBit), io::DataCorruptedException);
}

struct MalformedCase
{
    // Printed when the expectation fails, to tell the cases apart.
    const char* what;
    Bytes stream;
};

class HuffmanMalformed : public testing::TestWithParam<MalformedCase>
{
};

TEST_P(HuffmanMalformed, RaisesDataCorrupted)
{
    Huffman16 coder;
    EXPECT_THROW(decompress(coder, GetParam().stream, 16), io::DataCorruptedException) << GetParam().what;
}

// The label names the defect in each stream. Three codes of length 1 cannot exist, as one bit
// tells only two apart. For the missing branch, the one code is 00 and the first bit read is 1.
// The last case announces 0xffffffff bits but supplies a single byte.
INSTANTIATE_TEST_SUITE_P(
    Huffman16, HuffmanMalformed,
    testing::Values(
        MalformedCase{"three codes of length 1",
                      {0x01, 0x01, 0x03, 0x00, 1, 0, 2, 0, 3, 0, 0x00, 0x00, 0x00, 0x00}},
        MalformedCase{"a code longer than the pool allows",
                      {0x01, 0xc8, 0x01, 0x00, 1, 0, 0x00, 0x00, 0x00, 0x00}},
        // The second code is shifted by 39 bits, which gives 0 and collides with the first.
        MalformedCase{"a shift past the code width",
                      {0x02, 0x01, 0x01, 0x00, 0x28, 0x01, 0x00, 1, 0, 2, 0, 0x00, 0x00, 0x00, 0x00}},
        MalformedCase{"bits on a missing branch",
                      {0x01, 0x02, 0x01, 0x00, 7, 0, 0x02, 0x00, 0x00, 0x00, 0x01}},
        MalformedCase{"symbols beyond the table", {0x01, 0x01, 0xff, 0xff, 1, 0, 0x00, 0x00, 0x00, 0x00}},
        MalformedCase{"bit count beyond the data",
                      {0x01, 0x01, 0x01, 0x00, 4, 0, 0xff, 0xff, 0xff, 0xff, 0x00}}));

// Levels 1 to 31 with one symbol each and two symbols of length 32 make a complete code.
TEST(Huffman16, DecodesCodesOfThirtyTwoBits)
{
    // The first byte announces 32 level entries. The lengths fill the code space exactly: 1/2 +
    // 1/4 and so on down to level 31, plus two codes of 32 bits.
    Bytes stream = {32};
    for (int level = 1; level <= 32; ++level)
    {
        stream.insert(stream.end(), {static_cast<unsigned char>(level),
                                     static_cast<unsigned char>(level == 32 ? 2 : 1), 0});
    }
    // Symbols are listed in order of code length, so symbol n has a code of n bits up to 31, while
    // 32 and 33 share the length 32.
    for (int symbol = 1; symbol <= 33; ++symbol)
    {
        stream.insert(stream.end(), {static_cast<unsigned char>(symbol), 0});
    }
    // The last symbol is 32 one bits, the one before it 31 one bits and a zero, then the first symbol: 0.
    stream.insert(stream.end(), {65, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x7f, 0x00});
    Huffman16 coder;
    EXPECT_EQ(decompressToArray(coder, stream), (Symbols{33, 32, 1}));
}

TEST(Huffman16, SecondStreamReplacesTree)
{
    Huffman16 coder;
    EXPECT_EQ(decompressToArray(coder, FIVE_SYMBOLS), (Symbols{5, 5, 5, 7, 9}));
    EXPECT_EQ(decompressToArray(coder, FIVE_SYMBOLS), (Symbols{5, 5, 5, 7, 9}));
    // A tree with a single leaf follows one with three. A leaf count of 1 shows that nothing of
    // the earlier tree is left in the list.
    const Bytes four = {0x01, 0x01, 0x01, 0x00, 0x04, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(decompressToArray(coder, four), (Symbols{4, 4, 4}));
    EXPECT_EQ(coder.leaves().size(), 1);
}

TEST(Huffman16, SkewedSymbolsRoundTripWithCanonicalTree)
{
    std::mt19937 random(7);
    std::geometric_distribution<int> skewed(0.05);
    Symbols symbols(20000);
    for (unsigned short& s : symbols)
    {
        // The factor spreads the values out, so that neighbouring symbols are not consecutive
        // numbers.
        s = static_cast<unsigned short>(skewed(random) * 37);
    }
    Huffman16 coder;
    const Bytes stream = compress(coder, symbols);
    EXPECT_LT(stream.size(), symbols.size() * 2);
    EXPECT_TRUE(Huffman16::checkTree(coder.root()));
    EXPECT_EQ(Huffman16::getDepth(coder.root()), coder.root()->height);
    const lang::Array<Huffman16::HuffmanNode16*>& leaves = coder.leaves();
    // Strictly rising keys mean that the leaves are sorted and that no two share a key.
    for (int i = 1; i < leaves.size(); ++i)
    {
        ASSERT_LT(leaves[i - 1]->sortKey, leaves[i]->sortKey);
    }
    Huffman16 reader;
    EXPECT_EQ(decompress(reader, stream, static_cast<int>(symbols.size())), symbols);
}

TEST(Huffman16, EqualCountsPairInValueOrder)
{
    Huffman16 coder;
    const Symbols symbols = {9, 3, 6, 3, 9, 6};
    compress(coder, symbols);
    lang::Array<Huffman16::HuffmanNode16*> leaves;
    // getLeafNodes takes a pointer to a mutable node, while root hands out a const one. The list
    // it gathers from the tree must hold the three distinct symbols.
    Huffman16::getLeafNodes(const_cast<Huffman16::HuffmanNode16*>(coder.root()), leaves);
    ASSERT_EQ(leaves.size(), 3);
    EXPECT_EQ(Huffman16::getUniqueLeafLevelCount(coder.leaves()), 2);
    // 3 and 6 are merged first, so 9 is the short code.
    EXPECT_EQ(coder.leaves()[0]->value, 9);
    EXPECT_EQ(coder.leaves()[0]->level, 1);
}

// Fibonacci counts make a chain of a tree: 34 symbols need a code of 33 bits.
TEST(Huffman16, RefusesCodesLongerThanThirtyTwoBits)
{
    // The runs are 1, 2, 3, 5, 8 and so on. Each merged node is joined with the next larger run,
    // so every step adds one level. The 34 runs add up to 24157815 symbols, which makes this a
    // large input.
    Symbols symbols;
    unsigned previous = 1;
    unsigned count = 1;
    for (unsigned short symbol = 0; symbol < 34; ++symbol)
    {
        symbols.insert(symbols.end(), count, symbol);
        const unsigned next = previous + count;
        previous = count;
        count = next;
    }
    Huffman16 coder;
    lang::Array<unsigned char> out;
    // Put in beforehand to show that a refused compression leaves the array empty and not merely
    // unextended.
    out.add(1);
    EXPECT_FALSE(coder.compress(symbols.data(), static_cast<int>(symbols.size()), out));
    EXPECT_EQ(out.size(), 0);
}

// Decoding through the lookup tables against the tree walked one bit at a time, as the decoder first did.

// What a decoding leaves: the symbols written before it ended, and the message of the error it ended with.
struct Outcome
{
    Symbols symbols;
    // Set when the tree or the bit count is rejected before any code bit is decoded. The walk then
    // has no message to compare, and the coder is only required to fail too.
    bool refused = false;
    std::string error;
};

std::string messageOf(const lang::Throwable& error)
{
    return error.getMessage().format().c_str();
}

// The stream's tree (read by the coder itself) walked bit by bit from its root into a buffer of outCount.
Outcome walkedBitByBit(const Bytes& stream, int outCount)
{
    Outcome outcome;
    Huffman16 coder;
    int used = 0;
    try
    {
        // The returned number of bytes tells where the bit count begins.
        used = coder.readTree(stream.data(), static_cast<int>(stream.size()));
    }
    catch (const lang::Throwable& error)
    {
        outcome.refused = true;
        return outcome;
    }
    const long long remaining = static_cast<long long>(stream.size()) - used;
    if (remaining < 4)
    {
        outcome.refused = true;
        return outcome;
    }
    const unsigned char* const p = stream.data() + used;
    // The top byte is widened before the shift; as an int, a value of 0x80 or more would make the
    // count negative.
    const long long bitCount = p[0] | p[1] << 8 | p[2] << 16 | static_cast<long long>(p[3]) << 24;
    // Each byte after the four of the count supplies 8 bits. Checking this first keeps the loop
    // below inside the stream.
    if (bitCount > 8 * (remaining - 4))
    {
        outcome.refused = true;
        return outcome;
    }
    const Huffman16::HuffmanNode16* node = coder.root();
    for (long long a = 0; a < bitCount; ++a)
    {
        // Bit a lies in byte a / 8 at position a % 8, counted from the lowest bit: bit 10 is bit 2
        // of the second code byte.
        const int bit = (p[4 + (a >> 3)] >> (a & 7)) & 1;
        // An empty tree has no root, so node may be null from the start. The very first bit is
        // then an error, just like a step onto a missing branch.
        node = node ? (bit ? node->right : node->left) : nullptr;
        if (!node)
        {
            outcome.error =
                lang::Format("Huffman stream holds bits that are no code at bit {0}", a).format().c_str();
            return outcome;
        }
        // The value -1 marks an inner node; any other value is a finished symbol.
        if (node->value != -1)
        {
            // Room is checked only once a further symbol is complete. Exactly outCount symbols are
            // therefore accepted, even if an unfinished code follows.
            if (static_cast<int>(outcome.symbols.size()) == outCount)
            {
                outcome.error =
                    lang::Format("Huffman stream holds more than {0} symbols", outCount).format().c_str();
                return outcome;
            }
            outcome.symbols.push_back(static_cast<unsigned short>(node->value));
            node = coder.root();
        }
    }
    // Bits left over from an unfinished code are ignored, as the coder does.
    return outcome;
}

// The coder's own decoding into an array, and into a buffer of outCount whose symbols before any error
// are those that the walk wrote.
void expectSameAsWalk(const Bytes& stream, int outCount, const std::string& what)
{
    const std::unique_ptr<unsigned char[]> data(new unsigned char[stream.size() + 1]);
    std::copy(stream.begin(), stream.end(), data.get());
    const int size = static_cast<int>(stream.size());

    // With INT_MAX as its limit the walk is not short of room, which matches an array that can
    // grow.
    const Outcome walked = walkedBitByBit(stream, INT_MAX);
    Outcome table;
    lang::Array<unsigned short> array;
    Huffman16 coder;
    // Only DataCorruptedException is caught, so any other exception from the coder fails the test.
    try
    {
        coder.decompress(data.get(), size, array);
    }
    catch (const io::DataCorruptedException& error)
    {
        table.error = messageOf(error);
    }
    // Taken after an error as well: the symbols decoded before it must agree with the walk.
    table.symbols.assign(array.begin(), array.end());
    if (walked.refused)
    {
        // A rejected header is checked through the array overload only; there are no symbols to
        // compare.
        EXPECT_FALSE(table.error.empty()) << what;
        return;
    }
    EXPECT_EQ(walked.error, table.error) << what;
    EXPECT_EQ(walked.symbols, table.symbols) << what;

    // The walk is repeated with limited room, because the point of failure and the message may
    // differ from those of the first walk.
    const Outcome walkedInto = walkedBitByBit(stream, outCount);
    // Not initialised, since only as many elements as the walk produced are compared. A count of 0
    // still gets one element.
    const std::unique_ptr<unsigned short[]> buffer(new unsigned short[outCount > 0 ? outCount : 1]);
    std::string bufferError;
    try
    {
        coder.decompress(data.get(), size, buffer.get(), outCount);
    }
    catch (const io::DataCorruptedException& error)
    {
        bufferError = messageOf(error);
    }
    EXPECT_EQ(walkedInto.error, bufferError) << what;
    // The length comes from the walk, so elements past its last symbol are not looked at.
    EXPECT_EQ(walkedInto.symbols, Symbols(buffer.get(), buffer.get() + walkedInto.symbols.size())) << what;
}

Bytes readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Symbols whose counts follow the Fibonacci numbers, which makes codes of every length up to count.
Symbols chainOfCounts(int count)
{
    // A count of 5 gives runs of 1, 2, 3, 5 and 8 symbols with the values 0, 977, 1954, 2931 and
    // 3908.
    Symbols symbols;
    unsigned previous = 1;
    unsigned current = 1;
    for (int symbol = 0; symbol < count; ++symbol)
    {
        symbols.insert(symbols.end(), current, static_cast<unsigned short>(symbol * 977));
        const unsigned next = previous + current;
        previous = current;
        current = next;
    }
    return symbols;
}

TEST(Huffman16Decoding, FixturesDecodeAsTheWalkDecodesThem)
{
    std::vector<Bytes> streams = {FIVE_SYMBOLS};
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(LU4M_SOURCE_DIR) + "/fuzz/corpus/huffman16"))
    {
        streams.push_back(readFile(entry.path()));
    }
    // Requires at least three files besides the built-in stream, so that an empty directory does
    // not pass unnoticed.
    ASSERT_GE(streams.size(), 4u);
    for (const Bytes& stream : streams)
    {
        // No room, room for three symbols and ample room take the buffer overload through
        // different ends.
        for (const int outCount : {0, 3, 100000})
        {
            expectSameAsWalk(stream, outCount, "fixture of " + std::to_string(stream.size()) + " bytes");
        }
    }
}

// Streams of codes from 1 to 32 bits, of a few and of thousands of symbols, whole and damaged: bits
// flipped, the bit count cut, too little room for the symbols.
TEST(Huffman16Decoding, RandomStreamsDecodeAsTheWalkDecodesThem)
{
    // The fixed seed repeats the same sequence of numbers on each run, so a failing round can be
    // reproduced.
    std::mt19937 random(52);
    for (int round = 0; round < 24; ++round)
    {
        Symbols symbols;
        // The four kinds take turns over 24 rounds: chains with long codes, skewed values, evenly
        // spread values and a single repeated symbol.
        switch (round % 4)
        {
        case 0:
            // The rounds that come here are 0, 4, up to 20, which gives chains of 1, 5, up to 21
            // distinct symbols.
            symbols = chainOfCounts(1 + round % 32);
            break;
        case 1:
        {
            std::geometric_distribution<int> skewed(0.01 + 0.01 * (round % 7));
            symbols.resize(20000);
            for (unsigned short& symbol : symbols)
            {
                symbol = static_cast<unsigned short>(skewed(random));
            }
            break;
        }
        case 2:
        {
            // The range widens with the round, from 0..39 in round 2 to 0..419 in round 22.
            std::uniform_int_distribution<int> value(0, 1 + round * 19);
            symbols.resize(5000);
            for (unsigned short& symbol : symbols)
            {
                symbol = static_cast<unsigned short>(value(random));
            }
            break;
        }
        default:
            // Round 3, for example, gives four times the symbol 3, so the code has a single entry.
            symbols.assign(1 + round, static_cast<unsigned short>(round));
            break;
        }
        std::shuffle(symbols.begin(), symbols.end(), random);
        Huffman16 coder;
        const Bytes stream = compress(coder, symbols);
        const std::string what = "round " + std::to_string(round);
        expectSameAsWalk(stream, static_cast<int>(symbols.size()), what);
        // There is at least one symbol, so half the number is too few and the buffer overload must
        // end with an error.
        expectSameAsWalk(stream, static_cast<int>(symbols.size()) / 2, what + ", half the room");

        // Index of the last byte, which holds code bits, as symbols is not empty in any round.
        const int head = static_cast<int>(stream.size()) - (static_cast<int>(symbols.size()) > 0 ? 1 : 0);
        for (int damage = 0; damage < 8; ++damage)
        {
            Bytes damaged = stream;
            std::uniform_int_distribution<int> position(0, static_cast<int>(stream.size()) - 1);
            // The first four attempts hit any byte, header included. The others pick the last byte
            // or the position just past it; the check below leaves the stream whole in that second
            // case.
            const int at =
                damage < 4 ? position(random) : head + (position(random) % (stream.size() - head + 1));
            if (at < static_cast<int>(damaged.size()))
            {
                // Attempt n flips bit n of the chosen byte.
                damaged[at] ^= static_cast<unsigned char>(1 << (damage % 8));
            }
            expectSameAsWalk(damaged, static_cast<int>(symbols.size()),
                             what + ", damaged at " + std::to_string(at));
        }
    }
}

// Code tables that no compressor writes: random lengths up to 63 bits and counts, often incomplete or
// overlapping, followed by random code bits.
TEST(Huffman16Decoding, RandomTablesDecodeAsTheWalkDecodesThem)
{
    std::mt19937 random(1052);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 3000; ++round)
    {
        const int entries = 1 + round % 6;
        Bytes stream = {static_cast<unsigned char>(entries)};
        int total = 0;
        for (int i = 0; i < entries; ++i)
        {
            // Every third round draws levels from 0 to 63, beyond the 32 bits that a code can
            // have; the other rounds stay between 1 and 14.
            const int level = round % 3 == 0 ? byte(random) % 64 : 1 + byte(random) % 14;
            // Below level 8 the count stays under the number of codes of that length, so level 3
            // gets 0 to 7. Longer levels get 0 to 8. Several entries together can still ask for
            // too many codes.
            const int count = byte(random) % (level < 8 ? (1 << level) : 9);
            stream.insert(stream.end(),
                          {static_cast<unsigned char>(level), static_cast<unsigned char>(count), 0});
            total += count;
        }
        // Exactly as many symbols as the counts announce, so that a stream is not refused merely
        // for a short symbol list.
        for (int i = 0; i < total; ++i)
        {
            stream.insert(stream.end(), {static_cast<unsigned char>(byte(random)),
                                         static_cast<unsigned char>(byte(random))});
        }
        const int codeBytes = byte(random) % 40;
        // Up to 7 bits of the last byte go unused. Without code bytes the result can be negative,
        // hence the clamp to 0 below.
        const int bitCount = codeBytes * 8 - byte(random) % 8;
        const int bits = bitCount > 0 ? bitCount : 0;
        // At most 39 * 8 = 312 bits are announced, so two bytes suffice and the upper two are 0.
        stream.insert(stream.end(),
                      {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8), 0, 0});
        for (int i = 0; i < codeBytes; ++i)
        {
            stream.push_back(static_cast<unsigned char>(byte(random)));
        }
        // Room for 1000 symbols exceeds the 312 bits and cannot run out; 0 to 19 often does.
        expectSameAsWalk(stream, byte(random) % 2 ? 1000 : byte(random) % 20,
                         "table round " + std::to_string(round));
    }
}

TEST(Huffman16, BitHelpersHandleFullWidth)
{
    EXPECT_EQ(Huffman16::reverseBits(0x1, 3), 0x4);
    // Only the lowest three bits take part: 110 becomes 011.
    EXPECT_EQ(Huffman16::reverseBits(0x6, 3), 0x3);
    EXPECT_EQ(Huffman16::reverseBits(0x1, 32), static_cast<int>(0x80000000u));
    EXPECT_EQ(Huffman16::reverseBits(0x5, 0), 0);
    // Room for 32 digits and the terminating zero.
    char text[33];
    Huffman16::getBitString(0x5, 4, text);
    EXPECT_STREQ(text, "0101");
    Huffman16::getBitString(-1, 32, text);
    EXPECT_STREQ(text, "11111111111111111111111111111111");
    Huffman16::getBitString(0, 0, text);
    EXPECT_STREQ(text, "");
}

TEST(Huffman16, PathCodeHasRootStepInFirstBit)
{
    Huffman16::HuffmanNode16 a;
    Huffman16::HuffmanNode16 b;
    Huffman16::HuffmanNode16 c;
    a.value = 1;
    b.value = 2;
    c.value = 3;
    // The first argument becomes the left child, reached by 0, and the second the right child,
    // reached by 1.
    Huffman16::HuffmanNode16 inner(&a, &b);
    Huffman16::HuffmanNode16 root(&c, &inner);
    // Fills in levels and heights before they are read below. A level counts steps from the root,
    // so a has 2, while a height counts nodes, so the root has 3.
    Huffman16::updateDepth(&root, 0);
    // b is reached by 1 then 1, a by 1 then 0.
    EXPECT_EQ(Huffman16::getHuffmanCode(&b), 0x3);
    // The first step is the lowest bit: 1 then 0 gives binary 01, which is 1 and not 2.
    EXPECT_EQ(Huffman16::getHuffmanCode(&a), 0x1);
    EXPECT_EQ(Huffman16::getHuffmanCode(&c), 0x0);
    EXPECT_EQ(a.level, 2);
    EXPECT_EQ(root.height, 3);
    Huffman16::assignNonCanonicalCodes(&root);
    lang::Array<Huffman16::HuffmanNode16*> table;
    lang::Array<Huffman16::HuffmanNode16*> leaves;
    Huffman16::getLeafNodes(&root, leaves);
    Huffman16::getLinearTableByCode(leaves, table);
    // The table is indexed by the code itself, so each leaf is found at the value of its path.
    EXPECT_EQ(table[0x1], &a);
    EXPECT_EQ(table[0x3], &b);
    // The printed text is not examined; both calls merely have to run on a small tree.
    Huffman16::printCodes(leaves);
    Huffman16::printTree(&root);
}

} // namespace

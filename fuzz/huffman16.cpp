// The Huffman coder of texture bodies: a stream either raises the coder's corruption error or decodes, and
// the symbols of a stream that decodes encode back to a stream that decodes to the same symbols, into an
// array as into a buffer of exactly their count.

#include "lang/Huffman16.h"
#include "lang/Array.h"
#include "lang/Throwable.h"
#include "support/FuzzTarget.h"
#include "support/require.h"

#include <memory>

namespace
{

bool SameSymbols(const lang::Array<unsigned short>& a, const unsigned short* b, int count)
{
    if (a.size() != count)
    {
        return false;
    }
    for (int i = 0; i < count; ++i)
    {
        if (a[i] != b[i])
        {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    lang::Huffman16 coder;
    lang::Array<unsigned short> symbols;
    try
    {
        coder.decompress(data, static_cast<int>(size), symbols);
    }
    catch (const lang::Throwable&)
    {
        return 0;
    }
    lang::Array<unsigned char> stream;
    fuzz::require(coder.compress(symbols.data(), symbols.size(), stream), "decoded symbols encode");
    lang::Huffman16 reader;
    lang::Array<unsigned short> again;
    reader.decompress(stream.data(), stream.size(), again);
    fuzz::require(SameSymbols(again, symbols.data(), symbols.size()),
                  "an encoded stream decodes to its symbols");
    const std::unique_ptr<unsigned short[]> buffer(new unsigned short[symbols.size()]);
    reader.decompress(stream.data(), stream.size(), buffer.get(), symbols.size());
    fuzz::require(SameSymbols(symbols, buffer.get(), symbols.size()),
                  "a stream decodes into a buffer of its count");
    return 0;
}

// The typed reader of binary data over a byte array: a script at the head of the input calls the reads
// in any order with any sizes on the bytes after it. A read past the end or a refused count throws the
// stream's exception; nothing else may happen.

#include "io/ByteArrayInputStream.h"
#include "io/DataInputStream.h"
#include "lang/Array.h"
#include "lang/Throwable.h"
#include "support/FuzzInput.h"
#include "support/FuzzTarget.h"
#include "support/require.h"

#include <memory>
#include <string>

namespace
{

// The sizes a script step can ask for: empty, around the chunks and scalars the reader works in, and
// beyond the input.
const int Sizes[16] = {0, 1, 2, 3, 4, 7, 8, 15, 16, 63, 64, 248, 249, 250, 1000, 70000};

void Step(io::DataInputStream& stream, uint8_t step)
{
    const int size = Sizes[step >> 4];
    switch (step & 15)
    {
    case 0:
    {
        const std::unique_ptr<char[]> buffer(new char[size]);
        const int count = stream.read(buffer.get(), size);
        fuzz::require(count <= size, "a read returns no more than was asked for");
        break;
    }
    case 1:
        fuzz::require(stream.skip(size) <= size, "a skip passes no more than was asked for");
        break;
    case 2:
    {
        const std::unique_ptr<char[]> buffer(new char[size]);
        stream.readFully(buffer.get(), size);
        break;
    }
    case 3:
        stream.readBoolean();
        break;
    case 4:
        stream.readByte();
        break;
    case 5:
        stream.readChar();
        break;
    case 6:
        fuzz::require(stream.readChars(size).length() <= size, "readChars gives at most its count");
        break;
    case 7:
        stream.readDouble();
        break;
    case 8:
        stream.readFloat();
        break;
    case 9:
        stream.readInt();
        break;
    case 10:
        stream.readShort();
        break;
    case 11:
        stream.readUTF();
        break;
    case 12:
    {
        const std::unique_ptr<char[]> buffer(new char[size]);
        stream.readUTF(buffer.get(), size);
        break;
    }
    case 13:
    {
        lang::Array<char> text;
        stream.readUTF(text);
        fuzz::require(text.size() > 0 && text[text.size() - 1] == 0, "readUTF terminates its array");
        break;
    }
    case 14:
        stream.seek(step >> 6 == 3 ? -size : size, static_cast<io::InputStream::SeekMode>((step >> 4) % 3));
        break;
    default:
        fuzz::require(stream.available() >= 0, "a byte array knows what is left");
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FuzzInput input(data, size);
    const std::string script = input.takePart('\n');
    const std::string bytes = input.takeRest();
    io::ByteArrayInputStream source(bytes.data(), static_cast<int>(bytes.size()));
    io::DataInputStream stream(&source);
    for (const char step : script)
    {
        try
        {
            Step(stream, static_cast<uint8_t>(step));
        }
        catch (const lang::Throwable&)
        {
            // Refused reads are the reader's answer; the script goes on with the next step.
        }
    }
    return 0;
}

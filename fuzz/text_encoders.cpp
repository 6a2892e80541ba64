// The text encoders: bytes in any of the encodings become a string, and the string is written back in
// that encoding into buffers of every size. A string holds only what its own decoder reads, the writer
// never passes its buffer and always tells the whole size, and UTF-8 and UTF-32 give back the string
// they were written from.

#include "lang/String.h"
#include "lang/UTFConverter.h"
#include "support/FuzzInput.h"
#include "support/FuzzTarget.h"
#include "support/require.h"

#include <cstring>
#include <memory>
#include <string>

namespace
{

// The bytes decoded one code at a time, each code encoded again into a buffer of exactly its size.
void DecodeEach(const std::string& bytes, const lang::UTFConverter& converter)
{
    const char* position = bytes.data();
    const char* const end = bytes.data() + bytes.size();
    while (position < end)
    {
        int used = -1;
        int code = 0;
        const bool decoded = converter.decode(position, end, &used, &code);
        fuzz::require(used >= 0 && used <= end - position, "a decoder reports a count within the input");
        if (!decoded || used == 0)
        {
            position += used > 0 ? used : 1;
            continue;
        }
        for (int room = 0; room <= 4; ++room)
        {
            const std::unique_ptr<unsigned char[]> buffer(new unsigned char[room]);
            int written = -1;
            if (converter.encode(buffer.get(), buffer.get() + room, &written, code))
            {
                fuzz::require(written > 0 && written <= room, "an encoder writes within its room");
            }
        }
        position += used;
    }
}

bool IsReadableUTF8(const lang::String& text)
{
    const lang::UTFConverter utf8(lang::UTFConverter::ENCODING_UTF8);
    const char* position = text.c_str();
    const char* const end = position + text.length();
    while (position < end)
    {
        int used = 0;
        int code = 0;
        if (!utf8.decode(position, end, &used, &code))
        {
            return false;
        }
        position += used;
    }
    return true;
}

void WriteBack(const lang::String& text, const lang::UTFConverter& converter)
{
    const int needed = text.getBytes(nullptr, 0, converter);
    fuzz::require(needed >= 0, "the size of a written text is not negative");
    for (const int room : {0, needed / 2, needed - 1, needed})
    {
        if (room < 0)
        {
            continue;
        }
        const std::unique_ptr<unsigned char[]> buffer(new unsigned char[room]);
        fuzz::require(text.getBytes(buffer.get(), room, converter) == needed,
                      "a writer tells the whole size whatever its room");
        if (room == needed && (converter.type() == lang::UTFConverter::ENCODING_UTF8 ||
                               converter.type() == lang::UTFConverter::ENCODING_UTF32_LE ||
                               converter.type() == lang::UTFConverter::ENCODING_UTF32_BE))
        {
            fuzz::require(lang::String(buffer.get(), needed, converter) == text,
                          "UTF-8 and UTF-32 read back the string they were written from");
        }
    }
}

void WriteUTF16(const lang::String& text)
{
    for (const int count : {1, 2, text.length() / 2 + 1, 2 * text.length() + 1})
    {
        const std::unique_ptr<short[]> buffer(new short[count]);
        const int units = text.getUTF16(buffer.get(), count);
        fuzz::require(units >= 0 && units < count && buffer[units] == 0,
                      "UTF-16 is written terminated within its room");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FuzzInput input(data, size);
    // Types 0 and 9 lie outside the encodings, which makes every conversion fail.
    const lang::UTFConverter converter(static_cast<lang::UTFConverter::EncodingType>(input.takeInt(0, 9)));
    const std::string bytes = input.takeRest();
    DecodeEach(bytes, converter);
    const lang::String text(bytes.data(), static_cast<int>(bytes.size()), converter);
    fuzz::require(IsReadableUTF8(text), "a decoded string is UTF-8 its own decoder reads");
    WriteBack(text, converter);
    WriteUTF16(text);

    // The host's UTF-16 texts arrive zero-terminated.
    const size_t units = bytes.size() / 2;
    const std::unique_ptr<short[]> utf16(new short[units + 1]);
    std::memcpy(utf16.get(), bytes.data(), 2 * units);
    utf16[units] = 0;
    fuzz::require(IsReadableUTF8(lang::String::fromUTF16(utf16.get())),
                  "a UTF-16 text becomes readable UTF-8");
    return 0;
}

#pragma once

#include "audio/AudioReader.h"
#include "io/ByteArrayInputStream.h"
#include "lang/Throwable.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// Reads a sound file of the given kind as a clip does: the header, then the whole sound in the
// mixer's requests, then all of it again from the start. A reader that accepted the file must deliver no
// more than a request asks, no more than its stated size, and the same sound when read twice.
inline int fuzzAudioReader(const std::uint8_t* data, std::size_t size, io::FileFormat format)
{
    if (size > 65536)
    {
        return 0;
    }
    io::ByteArrayInputStream stream(data, static_cast<int>(size));
    try
    {
        audio::AudioReader reader(&stream, format);
        if (reader.dataSize() < -1 || reader.dataSize() > static_cast<int>(size))
        {
            std::abort();
        }
        const int request = 4096;
        std::vector<char> sound;
        std::vector<char> buffer(request);
        int position = 0;
        for (int calls = 0; calls < 4096; ++calls)
        {
            const int got = reader.readData(buffer.data(), position, request);
            if (got < 0 || got > request)
            {
                std::abort();
            }
            if (got == 0)
            {
                break;
            }
            sound.insert(sound.end(), buffer.begin(), buffer.begin() + got);
            position += got;
        }
        if (reader.dataSize() >= 0 && position != reader.dataSize())
        {
            std::abort();
        }
        // Every byte is compared, so that a decoder handing out memory it never wrote shows there.
        for (int at = 0; at < position;)
        {
            const int got = reader.readData(buffer.data(), at, request);
            if (got <= 0 || got > position - at ||
                std::memcmp(sound.data() + at, buffer.data(), static_cast<std::size_t>(got)) != 0)
            {
                std::abort();
            }
            at += got;
        }
        if (reader.readData(buffer.data(), position, request) != 0)
        {
            std::abort();
        }
    }
    catch (const lang::Throwable&)
    {
    }
    return 0;
}

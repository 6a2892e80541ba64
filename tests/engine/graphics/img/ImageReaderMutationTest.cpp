// Hostile files: every fixture cut at each offset of its header, with each header byte flipped, and with
// seeded random damage over the whole file. Each must be refused with a lang::Exception or give an image
// that reads to the end; the sanitizer build turns any overrun or leak on the way into a failure.
#include "img/ImageReader.h"

#include "ImageFixtures.h"
#include "lang/Exception.h"

#include <gtest/gtest.h>

#include <random>

namespace
{

using gr::SurfaceFormat;

// Larger surfaces are left unread: a mutated size makes a big but well-formed image, not a new path.
const long long MAX_PIXELS = 1 << 20;

void readAll(const test::Bytes& bytes, io::FileFormat format)
{
    test::MemoryStream stream(bytes, "mutant");
    try
    {
        img::ImageReader reader(&stream, format);
        for (int surface = 0; surface < reader.surfaces(); ++surface)
        {
            if (static_cast<long long>(reader.surfaceWidth()) * reader.surfaceHeight() > MAX_PIXELS)
            {
                break;
            }
            test::readSurface(reader, SurfaceFormat::SURFACE_A8B8G8R8);
        }
    }
    catch (const lang::Exception&)
    {
    }
}

TEST(ImageReaderMutation, EveryCutOfAHeader)
{
    for (const test::Fixture& fixture : test::allFixtures())
    {
        SCOPED_TRACE(fixture.name);
        const int last = std::min<int>(fixture.headerBytes + 16, static_cast<int>(fixture.bytes.size()));
        for (int length = 0; length <= last; ++length)
        {
            readAll(fixture.bytes.substr(0, length), fixture.format);
        }
    }
}

TEST(ImageReaderMutation, EveryFlippedHeaderByte)
{
    for (const test::Fixture& fixture : test::allFixtures())
    {
        SCOPED_TRACE(fixture.name);
        const int last = std::min<int>(fixture.headerBytes, static_cast<int>(fixture.bytes.size()));
        for (int offset = 0; offset < last; ++offset)
        {
            for (const int mask : {0x01, 0x02, 0x10, 0x40, 0x80, 0xFF})
            {
                test::Bytes bytes = fixture.bytes;
                bytes[offset] = static_cast<char>(bytes[offset] ^ mask);
                readAll(bytes, fixture.format);
            }
        }
    }
}

TEST(ImageReaderMutation, SeededDamageAnywhere)
{
    std::mt19937 random(20240611);
    for (const test::Fixture& fixture : test::allFixtures())
    {
        SCOPED_TRACE(fixture.name);
        for (int round = 0; round < 300; ++round)
        {
            test::Bytes bytes = fixture.bytes;
            const int changes = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < changes; ++i)
            {
                bytes[random() % bytes.size()] = static_cast<char>(random());
            }
            if (random() % 4 == 0)
            {
                bytes.resize(random() % bytes.size());
            }
            readAll(bytes, fixture.format);
        }
    }
}

} // namespace

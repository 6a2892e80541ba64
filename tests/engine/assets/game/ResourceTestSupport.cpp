#include "ResourceTestSupport.h"

#include "io/ByteArrayOutputStream.h"

namespace gametest
{

std::string ResourceTest::put(const std::string& name, const game::ResourceFileWriter& writer, bool legacy)
{
    return putBytes(name, bytesOf(writer, legacy));
}

std::string ResourceTest::putBytes(const std::string& name, const std::string& bytes)
{
    assets.write(name, bytes);
    return name;
}

void ResourceTest::putImage(const std::string& name, int width, int height, bool textured)
{
    assets.write(name,
                 std::to_string(width) + " " + std::to_string(height) + (textured ? "" : " untextured"));
}

std::string bytesOf(const game::ResourceFileWriter& writer, bool legacy)
{
    io::ByteArrayOutputStream out(256);
    if (legacy)
    {
        writer.writeLegacy(out);
    }
    else
    {
        writer.write(out);
    }
    return std::string(reinterpret_cast<const char*>(out.bytes().data()), static_cast<size_t>(out.size()));
}

std::string bigEndian(long long value, int bytes)
{
    std::string text;
    for (int i = bytes - 1; i >= 0; --i)
    {
        text += static_cast<char>((static_cast<unsigned long long>(value) >> (8 * i)) & 0xFF);
    }
    return text;
}

} // namespace gametest

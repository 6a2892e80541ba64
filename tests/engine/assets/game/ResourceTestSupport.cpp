/*
 * Builds test assets in memory and stores them in the host's asset folder. The chunk builders turn
 * plain C++ values into the records a ResourceFileWriter takes, bytesOf serializes the writer into
 * a string, and put passes that string to putBytes, which files it under the asset's name.
 */
#include "ResourceTestSupport.h"

#include "io/ByteArrayOutputStream.h"

namespace gametest
{

std::string ResourceTest::put(const std::string& name, const tools::ResourceFileWriter& writer, bool legacy)
{
    return putBytes(name, bytesOf(writer, legacy));
}

std::string ResourceTest::putBytes(const std::string& name, const std::string& bytes)
{
    assets.write(name, bytes);
    return name;
}

// A line of text such as "64 64" or "64 64 untextured" stands for the picture, so a test sets its
// size without encoding an image.
void ResourceTest::putImage(const std::string& name, int width, int height, bool textured)
{
    assets.write(name,
                 std::to_string(width) + " " + std::to_string(height) + (textured ? "" : " untextured"));
}

// Values are narrowed to short, so they must lie within -32768 to 32767.
game::SpriteSheetChunk::Sprite spriteRecord(const char* name, int x, int y, int w, int h, int px, int py)
{
    game::SpriteSheetChunk::Sprite sprite;
    sprite.name = name;
    sprite.x = static_cast<short>(x);
    sprite.y = static_cast<short>(y);
    sprite.width = static_cast<short>(w);
    sprite.height = static_cast<short>(h);
    sprite.pivotX = static_cast<short>(px);
    sprite.pivotY = static_cast<short>(py);
    return sprite;
}

game::SpriteSheetChunk sheetChunk(const char* image,
                                  std::initializer_list<game::SpriteSheetChunk::Sprite> sprites)
{
    game::SpriteSheetChunk chunk;
    chunk.image = image;
    for (const game::SpriteSheetChunk::Sprite& sprite : sprites)
    {
        chunk.sprites.add(sprite);
    }
    return chunk;
}

game::TextChunk textChunk(const std::vector<std::string>& locales, const std::vector<std::string>& ids,
                          const std::vector<std::vector<std::string>>& groups)
{
    game::TextChunk chunk;
    for (const std::string& locale : locales)
    {
        chunk.locales.add(locale.c_str());
    }
    for (const std::string& id : ids)
    {
        chunk.ids.add(id.c_str());
    }
    for (const std::vector<std::string>& group : groups)
    {
        lang::Array<lang::String> texts;
        for (const std::string& text : group)
        {
            texts.add(text.c_str());
        }
        chunk.groups.add(texts);
    }
    return chunk;
}

std::string bytesOf(const tools::ResourceFileWriter& writer, bool legacy)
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
    // The length goes with the pointer because the data may hold zero bytes, which would end a C
    // string early.
    return std::string(reinterpret_cast<const char*>(out.bytes().data()), static_cast<size_t>(out.size()));
}

// Appends the highest byte first: 258 in 2 bytes gives 1, then 2. The unsigned cast keeps a
// negative value's bits, so -1 gives 0xFF twice. The width must not exceed 8, since a shift by 64
// or more is undefined.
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

#include "asset-build/BuildCache.h"

#include "asset-build/Files.h"
#include "common/ToolOptions.h"
#include "crypto/SHA1.h"

#include <zlib.h>

#include <cstdio>

namespace assetbuild
{

namespace
{

// The entry's check follows its bytes: eight hexadecimal digits of the CRC-32, eight of the length.
const size_t CHECK_LENGTH = 16;

std::string checkOf(const char* bytes, size_t length)
{
    const unsigned long crc = crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes), length);
    char check[CHECK_LENGTH + 1];
    std::snprintf(check, sizeof check, "%08lx%08lx", crc & 0xFFFFFFFFul,
                  static_cast<unsigned long>(length) & 0xFFFFFFFFul);
    return check;
}

} // namespace

BuildCache::BuildCache(std::string folder) : m_folder(std::move(folder)) {}

std::string BuildCache::keyOf(const std::vector<std::string>& inputs)
{
    // The digest reads a zero-terminated text, so the bytes pass as hexadecimal digits, each input
    // closed by a line break, which no digit is. The text is sized once and filled through a pointer, as
    // whole pages pass through here on every build.
    static const char DIGITS[] = "0123456789abcdef";
    size_t length = 0;
    for (const std::string& input : inputs)
    {
        length += input.size() * 2 + 1;
    }
    std::string text(length, '\n');
    char* digit = &text[0];
    for (const std::string& input : inputs)
    {
        const unsigned char* const bytes = reinterpret_cast<const unsigned char*>(input.data());
        for (size_t index = 0; index < input.size(); ++index)
        {
            *digit++ = DIGITS[bytes[index] >> 4];
            *digit++ = DIGITS[bytes[index] & 15];
        }
        ++digit;
    }
    return crypto::SHA1().getHashAsHex(text.c_str()).c_str();
}

BuildCache BuildCache::within(const std::string& name) const
{
    return BuildCache(keeps() ? m_folder + "/" + name : "");
}

bool BuildCache::find(const std::string& key, std::string& bytes) const
{
    std::string entry;
    if (!keeps() || !tools::ToolOptions::readFile(m_folder + "/" + key, entry) || entry.size() < CHECK_LENGTH)
    {
        return false;
    }
    const size_t length = entry.size() - CHECK_LENGTH;
    if (entry.compare(length, CHECK_LENGTH, checkOf(entry.data(), length)) != 0)
    {
        return false;
    }
    entry.resize(length);
    bytes = std::move(entry);
    return true;
}

void BuildCache::keep(const std::string& key, const std::string& bytes) const
{
    if (keeps())
    {
        Files::write(m_folder + "/" + key, bytes + checkOf(bytes.data(), bytes.size()));
    }
}

} // namespace assetbuild

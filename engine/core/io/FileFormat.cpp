/*
 * Guesses a file's kind either from the end of its name or from its first bytes, by searching a
 * fixed table for each. The two overloads are independent and neither falls back on the other;
 * both answer FILEFORMAT_NONE when nothing matches.
 */
#include "io/FileFormat.h"

#include <cctype>
#include <cstring>

namespace io
{

namespace
{

struct Extension
{
    const char* text;
    FileFormat format;
};

// Texts must be lower case, because the name's ending is lowered before the comparison.
const Extension EXTENSIONS[] = {{"bmp", FILEFORMAT_BMP}, {"tga", FILEFORMAT_TGA}, {"jpg", FILEFORMAT_JPG},
                                {"dds", FILEFORMAT_DDS}, {"psd", FILEFORMAT_PSD}, {"png", FILEFORMAT_PNG},
                                {"pcx", FILEFORMAT_PCX}, {"pnm", FILEFORMAT_PNM}, {"gif", FILEFORMAT_GIF},
                                {"tif", FILEFORMAT_TIF}, {"ntx", FILEFORMAT_NTX}, {"pvr", FILEFORMAT_PVR},
                                {"wav", FILEFORMAT_WAV}, {"mp3", FILEFORMAT_MP3}, {"hgr", FILEFORMAT_HGR}};

// The bytes carry no terminator and are compared as raw memory. Kinds without an entry in the
// table below, such as BMP and TGA, can be found by name only.
struct Signature
{
    unsigned char bytes[4];
    FileFormat format;
};

// In the order they are tried; the first match wins.
const Signature SIGNATURES[] = {
    {{0x89, 'P', 'N', 'G'}, FILEFORMAT_PNG},    {{0xFF, 0xD8, 0xFF, 0xE0}, FILEFORMAT_JPG},
    {{0xFF, 0xD8, 0xFF, 0xE1}, FILEFORMAT_JPG}, {{0xFF, 0xD8, 0xFF, 0xE8}, FILEFORMAT_JPG},
    {{'G', 'I', 'F', '8'}, FILEFORMAT_GIF},     {{'8', 'B', 'P', 'S'}, FILEFORMAT_PSD},
    {{0x0A, 0x02, 0x01, 0x01}, FILEFORMAT_PCX}, {{0x0A, 0x03, 0x01, 0x01}, FILEFORMAT_PCX},
    {{0x0A, 0x05, 0x01, 0x01}, FILEFORMAT_PCX}, {{'R', 'I', 'F', 'F'}, FILEFORMAT_WAV},
    {{'h', 'g', 'r', 'f'}, FILEFORMAT_HGR}};

// Each text in EXTENSIONS must have exactly this length, or it could never match.
const int EXTENSION_LENGTH = 3;
const int SIGNATURE_LENGTH = 4;

} // namespace

FileFormat guessFileFormat(const lang::String& name)
{
    if (name.length() <= EXTENSION_LENGTH + 1)
    {
        return FILEFORMAT_NONE;
    }
    // Zero-filled, so the three copied characters end in the terminator strcmp needs.
    char extension[EXTENSION_LENGTH + 1] = {};
    for (int i = 0; i < EXTENSION_LENGTH; ++i)
    {
        // For "Hero.PNG", 8 characters long, this reads positions 5 to 7. The cast matters because
        // tolower is undefined for negative values other than EOF.
        const unsigned char c = static_cast<unsigned char>(name.charAt(name.length() - EXTENSION_LENGTH + i));
        extension[i] = static_cast<char>(std::tolower(c));
    }
    for (const Extension& candidate : EXTENSIONS)
    {
        if (std::strcmp(extension, candidate.text) == 0)
        {
            return candidate.format;
        }
    }
    return FILEFORMAT_NONE;
}

FileFormat guessFileFormat(const lang::Array<char>& data)
{
    // Also keeps memcmp from reading past the end of short data.
    if (data.size() <= SIGNATURE_LENGTH)
    {
        return FILEFORMAT_NONE;
    }
    for (const Signature& candidate : SIGNATURES)
    {
        if (std::memcmp(data.data(), candidate.bytes, SIGNATURE_LENGTH) == 0)
        {
            return candidate.format;
        }
    }
    return FILEFORMAT_NONE;
}

} // namespace io

#pragma once

#include "lang/Array.h"
#include "lang/String.h"

namespace io
{

// Kinds of files the decoders of the engine tell apart.
enum FileFormat
{
    FILEFORMAT_NONE = 0,
    FILEFORMAT_BMP = 1,
    FILEFORMAT_TGA = 2,
    FILEFORMAT_JPG = 3,
    FILEFORMAT_DDS = 4,
    FILEFORMAT_PSD = 5,
    FILEFORMAT_PNG = 6,
    FILEFORMAT_PCX = 7,
    FILEFORMAT_PNM = 8,
    FILEFORMAT_GIF = 9,
    FILEFORMAT_TIF = 10,
    FILEFORMAT_NTX = 11,
    FILEFORMAT_PVR = 12,
    FILEFORMAT_WAV = 13,
    FILEFORMAT_MP3 = 14,
    FILEFORMAT_HGR = 15
};

// The kind named by the last three characters of name, in any case; no dot is needed before them.
// Names of four characters or fewer are not recognised.
FileFormat guessFileFormat(const lang::String& name);

// The kind announced by the first four bytes; data of four bytes or fewer is not recognised.
FileFormat guessFileFormat(const lang::Array<char>& data);

} // namespace io

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetbuild
{

// Encodes the game's clips with the lame program at fixed settings: 16000 Hz mono at a constant 48
// kbit/s, with lame's gapless header, so the decoder gives back exactly as many samples as went in and
// the same samples always give the same bytes.
class Mp3Encoder
{
public:
    // lame is the program's path, or its name to be looked up in PATH.
    explicit Mp3Encoder(std::string lame);

    // The MP3 of 16-bit mono samples at 16000 Hz; a failing encoder is a BuildError naming name.
    std::string encode(const std::string& name, const std::vector<std::int16_t>& samples) const;
    // What the bytes depend on besides the samples: the settings and the version lame reports. A lame
    // that cannot report it is a BuildError.
    std::string identity() const;

private:
    std::string m_lame;
};

} // namespace assetbuild

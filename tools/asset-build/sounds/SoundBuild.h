#pragma once

#include "asset-build/AssetTree.h"
#include "asset-build/BuildCache.h"
#include "asset-build/sounds/Mp3Encoder.h"

#include <string>

namespace assetbuild
{

// The game's 70 clips, one per entry of zq::AudioFilenames: each synthesised from its recipe
// "{recipes}/{name}.sound", encoded, and read back through the engine's audio reader before it goes
// into the tree as "Music_low/{name}.mp3" (the two music tracks) or "Sounds_low/{name}.mp3". A clip is
// kept in the cache under the digest of its recipe, the sound code and the encoder's identity, so a
// build that finds it there neither synthesises nor encodes it.
class SoundBuild
{
public:
    // The extension of a recipe file.
    static const char* const RECIPE_EXTENSION;

    // A missing recipe, a recipe no sound has, a music track made as an effect or an effect made as
    // music, and any clip that does not read back as encoded are BuildErrors naming the file.
    static void build(const std::string& recipes, const Mp3Encoder& encoder, const BuildCache& cache,
                      AssetTree& tree);
};

} // namespace assetbuild

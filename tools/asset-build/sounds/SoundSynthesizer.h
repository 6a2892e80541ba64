#pragma once

#include "asset-build/sounds/SoundRecipe.h"

#include <cstdint>
#include <string>
#include <vector>

namespace assetbuild
{

// Makes the samples of a sound recipe: 16-bit mono at the rate the game's mixer runs at, the loudest
// sample at the recipe's peak. The same recipe always gives the same samples.
class SoundSynthesizer
{
public:
    static constexpr int RATE = 16000;

    // A recipe that makes only silence is a BuildError naming name.
    static std::vector<std::int16_t> render(const std::string& name, const SoundRecipe& recipe);
};

} // namespace assetbuild

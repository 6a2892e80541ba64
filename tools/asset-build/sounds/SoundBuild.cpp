#include "asset-build/sounds/SoundBuild.h"

#include "asset-build/BuildError.h"
#include "asset-build/Files.h"
#include "asset-build/sounds/SoundCheck.h"
#include "asset-build/sounds/SoundRecipe.h"
#include "asset-build/sounds/SoundSynthesizer.h"
#include "world/records/AudioId.h"

#include <filesystem>
#include <set>

namespace assetbuild
{

const char* const SoundBuild::RECIPE_EXTENSION = ".sound";

namespace
{

// The file name without its ".mp3".
std::string stem(const std::string& file)
{
    return file.substr(0, file.size() - 4);
}

void refuseStrayRecipes(const std::string& recipes)
{
    std::set<std::string> known;
    for (int id = zq::AudioId::Theme; id < zq::AudioId::Count; ++id)
    {
        known.insert(stem(zq::AudioFilenames[id]) + SoundBuild::RECIPE_EXTENSION);
    }
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(recipes, error))
    {
        const std::string name = entry.path().filename().string();
        if (known.count(name) == 0)
        {
            throw BuildError(entry.path().string() + ": no sound of the game has this name");
        }
    }
    if (error)
    {
        throw BuildError("cannot read the recipes in " + recipes);
    }
}

} // namespace

void SoundBuild::build(const std::string& recipes, const Mp3Encoder& encoder, AssetTree& tree)
{
    refuseStrayRecipes(recipes);
    for (int id = zq::AudioId::Theme; id < zq::AudioId::Count; ++id)
    {
        const std::string file = zq::AudioFilenames[id];
        const std::string path = recipes + "/" + stem(file) + RECIPE_EXTENSION;
        if (!std::filesystem::exists(path))
        {
            throw BuildError(path + ": the recipe of " + file + " is missing");
        }
        const SoundRecipe recipe = SoundRecipe::parse(path, Files::read(path));
        const bool music = id == zq::AudioId::Theme || id == zq::AudioId::Music;
        if (music != (recipe.kind == SoundRecipe::Kind::Music))
        {
            throw BuildError(path + (music ? ": a music track is made as \"music\""
                                           : ": a sound effect is made as \"effect\" or \"loop\""));
        }
        const std::vector<std::int16_t> samples = SoundSynthesizer::render(path, recipe);
        const std::string mp3 = encoder.encode(path, samples);
        SoundCheck::verify(path, mp3, samples.size());
        tree.add(std::string(music ? "Music_low/" : "Sounds_low/") + file, mp3);
    }
}

} // namespace assetbuild

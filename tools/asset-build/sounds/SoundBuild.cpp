#include "asset-build/sounds/SoundBuild.h"

#include "asset-build/BuildError.h"
#include "asset-build/Files.h"
#include "asset-build/Parallel.h"
#include "asset-build/sounds/SoundCheck.h"
#include "asset-build/sounds/SoundRecipe.h"
#include "asset-build/sounds/SoundSynthesizer.h"
#include "world/records/AudioId.h"

#include <filesystem>
#include <map>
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

void SoundBuild::build(const std::string& recipes, const Mp3Encoder& encoder, const BuildCache& cache,
                       AssetTree& tree)
{
    refuseStrayRecipes(recipes);
    struct Sound
    {
        std::string path;
        std::string file;
        SoundRecipe recipe;
        std::string key;
    };
    // Every key holds the sound code's digest and the encoder's identity too, so that a change to either
    // makes the clips again.
    const std::string identity = cache.keeps() ? encoder.identity() : "";
    std::vector<Sound> sounds;
    for (int id = zq::AudioId::Theme; id < zq::AudioId::Count; ++id)
    {
        const std::string file = zq::AudioFilenames[id];
        const std::string path = recipes + "/" + stem(file) + RECIPE_EXTENSION;
        if (!std::filesystem::exists(path))
        {
            throw BuildError(path + ": the recipe of " + file + " is missing");
        }
        const std::string text = Files::read(path);
        const SoundRecipe recipe = SoundRecipe::parse(path, text);
        const bool music = id == zq::AudioId::Theme || id == zq::AudioId::Music;
        if (music != (recipe.kind == SoundRecipe::Kind::Music))
        {
            throw BuildError(path + (music ? ": a music track is made as \"music\""
                                           : ": a sound effect is made as \"effect\" or \"loop\""));
        }
        sounds.push_back({path, (music ? "Music_low/" : "Sounds_low/") + file, recipe,
                          BuildCache::keyOf({LU4M_SOUND_CODE_DIGEST, identity, text})});
    }

    // One clip per key, made side by side: sounds of the same recipe share it. In the sounds' order, so
    // that of several failing recipes the first is named.
    struct Clip
    {
        const Sound* sound;
        std::string mp3;
        // The sample count of a clip made by this build, which is read back before it ships; a clip from
        // the cache was read back when it was made.
        size_t samples;
        bool made;
    };
    std::map<std::string, Clip> byKey;
    std::vector<Clip*> clips;
    for (const Sound& sound : sounds)
    {
        const auto [entry, fresh] = byKey.emplace(sound.key, Clip{&sound, "", 0, false});
        if (fresh)
        {
            clips.push_back(&entry->second);
        }
    }
    Parallel::run(clips.size(),
                  [&](size_t c)
                  {
                      Clip& clip = *clips[c];
                      if (cache.find(clip.sound->key, clip.mp3))
                      {
                          return;
                      }
                      const std::vector<std::int16_t> samples =
                          SoundSynthesizer::render(clip.sound->path, clip.sound->recipe);
                      clip.mp3 = encoder.encode(clip.sound->path, samples);
                      clip.samples = samples.size();
                      clip.made = true;
                  });
    // Read back one at a time, as the engine's audio reader is not made for threads, and kept only then.
    for (const Sound& sound : sounds)
    {
        Clip& clip = byKey.at(sound.key);
        if (clip.made)
        {
            SoundCheck::verify(clip.sound->path, clip.mp3, clip.samples);
            cache.keep(sound.key, clip.mp3);
            clip.made = false;
        }
        tree.add(sound.file, clip.mp3);
    }
}

} // namespace assetbuild

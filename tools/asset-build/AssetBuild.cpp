/*
 * Builds the whole asset tree in memory and, on request, writes it to a folder. One AssetTree
 * passes through the builders in turn, each given the sources it needs, and a failure on the way
 * leaves the output folder untouched, since writing starts only after make has returned. When a
 * level-play program is set, thumbnails join the same tree, which may take a second write.
 */
#include "asset-build/AssetBuild.h"

#include "asset-build/AssetProfile.h"
#include "asset-build/BuildCache.h"
#include "asset-build/BuildError.h"
#include "asset-build/Files.h"
#include "asset-build/art/ArtBuild.h"
#include "asset-build/art/WorldArtBuild.h"
#include "asset-build/fonts/FontBuild.h"
#include "asset-build/fonts/FontRecipe.h"
#include "asset-build/plists/PropertyListBuild.h"
#include "asset-build/sounds/Mp3Encoder.h"
#include "asset-build/sounds/SoundBuild.h"
#include "asset-build/texts/TextBuild.h"
#include "asset-build/texts/TextTable.h"
#include "asset-build/thumbnails/ThumbnailBuild.h"
#include "common/ToolOptions.h"

namespace assetbuild
{

namespace
{

// The entries of the source folder that the build reads itself; everything else mirrors the tree.
const char* const ART = "art";
const char* const WORLD_ART = "art/world";
const char* const CONFIG = "config";
const char* const SOUNDS = "sounds";
const char* const FONTS = "fonts.txt";
const char* const TEXTS = "texts.tsv";

// Every text must be drawable with the text fonts.
void checkCharacters(const TextTable& texts, const std::string& name)
{
    const std::vector<std::uint32_t> set = FontRecipe::characterSet("text");
    const std::string outside = texts.characterOutside(std::set<std::uint32_t>(set.begin(), set.end()));
    // An empty result means that no text strays outside the set; otherwise the result is worked
    // into the error after the table's path.
    if (!outside.empty())
    {
        throw BuildError(name + ": " + outside + ", which the text fonts do not have");
    }
}

} // namespace

AssetTree AssetBuild::make(const Options& options)
{
    const lang::Array<unsigned char> key = tools::ToolOptions::useFileKey({options.keysFile, ""});
    const std::string source = options.source + "/";
    AssetTree tree;

    // The tables first, so that a mistake in them fails the build before the long work.
    const TextTable texts = TextTable::parse(source + TEXTS, Files::read(source + TEXTS));
    checkCharacters(texts, source + TEXTS);
    const std::vector<FontRecipe> fonts = FontRecipe::parse(source + FONTS, Files::read(source + FONTS));

    PropertyListBuild::build(options.source, {ART, CONFIG, SOUNDS, FONTS, TEXTS}, key, tree);
    TextBuild::build(texts, tree);
    FontBuild::build(fonts, AssetProfile::all(), key, tree);
    // Each kind of entry gets its own subfolder, so keys of different kinds cannot collide. With
    // an empty cache option, within also returns an empty cache and everything is made afresh.
    const BuildCache cache(options.cache);
    const SvgRenderer renderer(options.rsvg, cache.within("art"));
    ArtBuild::build(source + ART, AssetProfile::all(), renderer, cache.within("art-pages"), tree);
    WorldArtBuild::build(source + WORLD_ART, AssetProfile::all(), renderer, key, tree);
    SoundBuild::build(source + SOUNDS, Mp3Encoder(options.lame), cache.within("sounds"), tree);
    return tree;
}

AssetTree::WriteReport AssetBuild::write(const Options& options, const std::string& out)
{
    if (options.levelPlay.empty())
    {
        return make(options).write(out);
    }
    ThumbnailBuild thumbnails(options.source, out, options.levelPlay, options.keysFile,
                              BuildCache(options.cache).within("thumbnails"));
    AssetTree tree = make(options);
    if (thumbnails.addCached(tree))
    {
        return tree.write(out);
    }
    // The second write must be given this same tree with the thumbnails in it, because write
    // removes from out whatever the tree does not hold.
    const AssetTree::WriteReport first = tree.write(out);
    thumbnails.render(tree);
    const AssetTree::WriteReport second = tree.write(out);
    AssetTree::WriteReport report;
    report.written = first.written + second.written;
    // The second write finds the first one's files unchanged, so they are subtracted to count each
    // file once. With 100 files, 10 of them changed, and 3 new thumbnails, the first write gives
    // 10 written and 90 unchanged, the second 3 and 100; the report says 13 written and 100 - 10 =
    // 90 unchanged.
    report.unchanged = second.unchanged - first.written;
    report.removed = first.removed + second.removed;
    return report;
}

} // namespace assetbuild

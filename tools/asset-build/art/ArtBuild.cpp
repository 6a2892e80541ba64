/*
 * Turns a folder of manifests and SVG files into the sheet, composite and picture files of every
 * profile. build reads and cross-checks the manifests first, then lists one Output per PNG file
 * and looks each up in the cache by a key of its inputs. What is missing is rendered in one batch,
 * encoded in parallel and kept, while composites are written anew in each build. A parallel piece
 * changes only its own Output, and the tree is filled afterwards by one thread, so its order does
 * not depend on timing.
 */
#include "asset-build/art/ArtBuild.h"

#include "asset-build/BuildError.h"
#include "asset-build/Files.h"
#include "asset-build/Parallel.h"
#include "asset-build/art/CompositeManifest.h"
#include "asset-build/art/PictureManifest.h"
#include "asset-build/art/SheetLayout.h"
#include "asset-build/art/SheetManifest.h"
#include "common/PngFile.h"
#include "common/ResourceFileWriter.h"
#include "game/CompoSpriteChunk.h"
#include "game/SpriteSheetChunk.h"
#include "io/ByteArrayOutputStream.h"
#include "lang/Throwable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

namespace assetbuild
{

const char* const ArtBuild::SHEET_EXTENSION = ".sheet";
const char* const ArtBuild::COMPOSITE_EXTENSION = ".compo";
const char* const ArtBuild::PICTURES_EXTENSION = ".pictures";

namespace
{

// The parsed manifests, held for the whole build: each page's Output points into sheets, so that
// vector must not change once outputs exist.
struct Art
{
    std::vector<SheetManifest> sheets;
    std::vector<CompositeManifest> composites;
    std::vector<PictureManifest> pictures;
    // The 1024X768 size of every sprite's SVG, by path.
    std::map<std::string, std::pair<int, int>> sizes;
};

// lround rounds halves away from zero, so negative offsets mirror positive ones: at scale 0.5, 5
// gives 2.5 and so 3, and -5 gives -3.
int scaled(double value, float scale)
{
    return static_cast<int>(std::lround(value * scale));
}

// Every manifest of the folder, in name order, with every name checked against every other.
Art readArt(const std::string& folder)
{
    std::vector<std::string> paths;
    std::error_code error;
    // With an error code, a folder that cannot be opened gives an empty loop and is reported after
    // it. Subfolders are skipped, as only regular files are collected.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    {
        if (entry.is_regular_file())
        {
            paths.push_back(entry.path().string());
        }
    }
    if (error)
    {
        throw BuildError("cannot read the art in " + folder);
    }
    // Directory order is unspecified; sorting fixes the order of the outputs and which of two
    // clashing manifests is reported as the owner.
    std::sort(paths.begin(), paths.end());
    Art art;
    std::map<std::string, std::string> owners;
    // The first manifest to use a name owns it. A repeat within the same manifest passes here,
    // since the owner found then equals manifest; only a name from two files is an error. Sprites,
    // composites, pages and picture files share this one map.
    const auto claim = [&](const std::string& name, const std::string& manifest, const std::string& where)
    {
        const auto [owner, fresh] = owners.emplace(name, manifest);
        if (!fresh && owner->second != manifest)
        {
            throw BuildError(where + ": " + name + " is also named by " + owner->second +
                             "; a name may stand in one sheet or set only");
        }
    };
    for (const std::string& path : paths)
    {
        const std::string extension = std::filesystem::path(path).extension().string();
        if (extension == ArtBuild::SHEET_EXTENSION)
        {
            art.sheets.push_back(SheetManifest::parse(path, Files::read(path)));
            claim(art.sheets.back().name + ".png", path, path);
            for (const SheetManifest::Sprite& sprite : art.sheets.back().sprites)
            {
                claim(sprite.name, path, sprite.where);
                int width = 0;
                int height = 0;
                // Only the size is needed at this point; rendering waits until the cache has been
                // asked.
                SvgRenderer::size(sprite.svg, Files::read(sprite.svg), width, height);
                art.sizes[sprite.svg] = {width, height};
            }
        }
        else if (extension == ArtBuild::COMPOSITE_EXTENSION)
        {
            art.composites.push_back(CompositeManifest::parse(path, Files::read(path)));
            for (const CompositeManifest::Composite& composite : art.composites.back().composites)
            {
                claim(composite.name, path, composite.where);
            }
        }
        else if (extension == ArtBuild::PICTURES_EXTENSION)
        {
            art.pictures.push_back(PictureManifest::parse(path, Files::read(path)));
            for (const PictureManifest::Picture& picture : art.pictures.back().pictures)
            {
                // A picture shares the profile's folder with the sheets' pages.
                claim(picture.file, path, picture.where);
                int width = 0;
                int height = 0;
                SvgRenderer::size(picture.svg, Files::read(picture.svg), width, height);
                art.sizes[picture.svg] = {width, height};
            }
        }
        else
        {
            throw BuildError(path + ": the art folder holds sheets (" + ArtBuild::SHEET_EXTENSION +
                             "), composite sets (" + ArtBuild::COMPOSITE_EXTENSION + "), picture lists (" +
                             ArtBuild::PICTURES_EXTENSION + ") and folders of SVG files only");
        }
    }
    return art;
}

// Every part of a set must lie on a sheet its group has loaded before it.
void checkParts(const Art& art)
{
    std::map<std::string, const SheetManifest*> sheets;
    for (const SheetManifest& sheet : art.sheets)
    {
        sheets[sheet.name] = &sheet;
    }
    for (const CompositeManifest& set : art.composites)
    {
        // Only the sheets named by this set count: a sprite that lies on another sheet of the art
        // is still refused.
        std::set<std::string> sprites;
        for (const std::string& name : set.after)
        {
            const auto sheet = sheets.find(name);
            if (sheet == sheets.end())
            {
                throw BuildError(set.path + ": no sheet " + name + " for the parts");
            }
            for (const SheetManifest::Sprite& sprite : sheet->second->sprites)
            {
                sprites.insert(sprite.name);
            }
        }
        for (const CompositeManifest::Composite& composite : set.composites)
        {
            for (const CompositeManifest::Part& part : composite.parts)
            {
                if (sprites.count(part.sprite) == 0)
                {
                    throw BuildError(part.where + ": " + part.sprite + " lies on none of the sheets " +
                                     "that the set comes after");
                }
            }
        }
    }
}

std::string fileOf(const tools::ResourceFileWriter& writer)
{
    io::ByteArrayOutputStream out(0);
    writer.write(out);
    return std::string(out.bytes().begin(), out.bytes().end());
}

// The sheet's file and its page.
std::pair<std::string, std::string> sheetFiles(const SheetManifest& sheet, const AssetProfile& profile,
                                               const SvgRenderer::Picture* pictures)
{
    const std::string path = profile.name + "/" + sheet.name + ".dat";
    std::vector<SheetLayout::Box> boxes;
    for (size_t s = 0; s < sheet.sprites.size(); ++s)
    {
        // pictures points at the first of sprites.size() consecutive pictures in sprite order, so
        // the same index s selects sprite, picture and box throughout.
        boxes.push_back({pictures[s].width, pictures[s].height});
    }
    std::vector<unsigned char> page;
    game::SpriteSheetChunk chunk;
    try
    {
        const SheetLayout layout(boxes);
        const int width = layout.pageWidth();
        const int height = layout.pageHeight();
        // Four bytes per pixel, all zero so that whatever no sprite covers starts transparent. The
        // cast comes first so that the product is computed in size_t; a page of 4096 x 4096 takes
        // 67,108,864 bytes.
        page.assign(static_cast<size_t>(width) * height * 4, 0);
        chunk.image = (sheet.name + ".png").c_str();
        for (size_t s = 0; s < sheet.sprites.size(); ++s)
        {
            const SheetLayout::Box& box = layout.boxes()[s];
            pictures[s].copyInto(page, width, box.x, box.y);
            // bleed is given the page and not the picture, so the sprite's pixels must be copied
            // in before it.
            SheetLayout::bleed(page, width, height, box);
            game::SpriteSheetChunk::Sprite record;
            record.name = sheet.sprites[s].name.c_str();
            record.x = static_cast<short>(box.x);
            record.y = static_cast<short>(box.y);
            record.width = static_cast<short>(box.width);
            record.height = static_cast<short>(box.height);
            record.pivotX = static_cast<short>(scaled(sheet.sprites[s].pivotX, profile.pixelScale));
            record.pivotY = static_cast<short>(scaled(sheet.sprites[s].pivotY, profile.pixelScale));
            chunk.sprites.add(record);
        }
        tools::ResourceFileWriter writer;
        writer.add(chunk);
        return {fileOf(writer), tools::PngFile::encode(width, height, page.data())};
    }
    catch (const lang::Throwable& error)
    {
        throw BuildError(path + ": " + error.getMessage().format().c_str());
    }
    catch (const std::runtime_error& error)
    {
        throw BuildError(path + ": " + error.what());
    }
}

// Composites hold names and offsets but no pixels, so they need no rendering and no cache entry,
// and the Report does not count them.
void addComposites(const CompositeManifest& set, const AssetProfile& profile, AssetTree& tree)
{
    const std::string path = profile.name + "/" + set.name + ".dat";
    game::CompoSpriteChunk chunk;
    for (const CompositeManifest::Composite& composite : set.composites)
    {
        game::CompoSpriteChunk::Record record;
        record.name = composite.name.c_str();
        for (const CompositeManifest::Part& part : composite.parts)
        {
            game::CompoSpriteChunk::Part entry;
            entry.sprite = part.sprite.c_str();
            entry.x = static_cast<short>(scaled(part.x, profile.pixelScale));
            entry.y = static_cast<short>(scaled(part.y, profile.pixelScale));
            record.parts.add(entry);
        }
        chunk.records.add(record);
    }
    try
    {
        tools::ResourceFileWriter writer;
        writer.add(chunk, 1);
        tree.add(path, fileOf(writer));
    }
    catch (const lang::Throwable& error)
    {
        throw BuildError(path + ": " + error.getMessage().format().c_str());
    }
}

// One PNG file of the art, a sheet's page with its sheet file or a picture of a list, with the pictures it
// is made from and the cache key that digests all of it.
struct Output
{
    // Both pointers are borrowed: the profiles and the sheets must outlive the Output and stay
    // where they are in memory.
    Output(const AssetProfile& profile, const SheetManifest* sheet, std::string path)
        : profile(&profile), sheet(sheet), path(std::move(path))
    {
    }

    const AssetProfile* profile;
    // Null for a picture of a list.
    const SheetManifest* sheet;
    std::string path;
    std::vector<SvgRenderer::Job> jobs;
    std::string key;
    std::string sheetFile;
    std::string png;
};

// Exact, unlike a decimal rendering of the value.
std::string exact(double value)
{
    // %a writes the binary value in hexadecimal, so values that differ only in the last bit still
    // give different keys; with %f, 0.1 and 0.1f would both print as 0.100000.
    char text[64];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

// Besides the pictures, a page is made from the code that lays it out, premultiplies and encodes it and the
// manifest's sprites at the profile's scale; a picture of a list from that code alone.
std::string keyOf(const Output& output)
{
    // The leading word keeps pictures and pages apart, and a changed code digest makes the entries
    // of the earlier code miss.
    std::vector<std::string> inputs = {output.sheet == nullptr ? "picture" : "sheet page",
                                       LU4M_ART_CODE_DIGEST};
    if (output.sheet != nullptr)
    {
        // Whatever shapes the bytes must be listed, or a stale entry would be taken for a current
        // one: the sheet's name, for instance, is written into the chunk as part of its image
        // name.
        inputs.insert(inputs.end(),
                      {output.sheet->name, output.profile->name, exact(output.profile->pixelScale),
                       std::to_string(SheetLayout::GUTTER), std::to_string(SheetLayout::BLEED),
                       std::to_string(SheetLayout::LARGEST)});
        for (const SheetManifest::Sprite& sprite : output.sheet->sprites)
        {
            inputs.insert(inputs.end(), {sprite.name, exact(sprite.pivotX), exact(sprite.pivotY)});
        }
    }
    // Jobs follow the order of the sprites above, so swapping the SVG files of two sprites changes
    // the inputs.
    for (const SvgRenderer::Job& job : output.jobs)
    {
        inputs.push_back(SvgRenderer::keyOf(job));
    }
    return BuildCache::keyOf(inputs);
}

// A cache entry holds the sheet file's length in decimal, a line break, the sheet file and the PNG.
std::string entryOf(const Output& output)
{
    // The length lets readEntry split the two files again. A picture has no sheet file, so its
    // entry starts with 0; a sheet file of 300 bytes gives 300, the line break, those 300 bytes
    // and then the PNG.
    return std::to_string(output.sheetFile.size()) + "\n" + output.sheetFile + output.png;
}

// False for an entry that is not one, which is then made again.
bool readEntry(const std::string& entry, Output& output)
{
    const size_t line = entry.find('\n');
    // The first character that is not a digit must be the line break itself, after one to nine
    // digits; a number that short cannot overflow stoul, so it does not throw.
    if (line == std::string::npos || line == 0 || line > 9 || entry.find_first_not_of("0123456789") != line)
    {
        return false;
    }
    const size_t length = std::stoul(entry.substr(0, line));
    // line is below entry.size(), so the subtraction cannot wrap. A picture must have length 0 and
    // a page any other; a mismatch means that the entry does not fit this output.
    if (length > entry.size() - line - 1 || (output.sheet == nullptr) != (length == 0))
    {
        return false;
    }
    // For a length of 12, line is 2: the sheet file takes bytes 3 to 14 and the PNG starts at byte
    // 15. The output is changed only after every test has passed.
    output.sheetFile = entry.substr(line + 1, length);
    output.png = entry.substr(line + 1 + length);
    return true;
}

} // namespace

ArtBuild::Report ArtBuild::build(const std::string& folder, const std::vector<AssetProfile>& profiles,
                                 const SvgRenderer& renderer, const BuildCache& cache, AssetTree& tree)
{
    const Art art = readArt(folder);
    checkParts(art);

    const auto jobOf = [&](const std::string& svg, const AssetProfile& profile) -> SvgRenderer::Job
    {
        // at finds every path, as readArt stored a size for the SVG of each sprite and each
        // picture.
        const std::pair<int, int> size = art.sizes.at(svg);
        // A side never falls to 0: 1 pixel at scale 0.25 rounds to 0 and is raised to 1.
        return {svg, std::max(1, scaled(size.first, profile.pixelScale)),
                std::max(1, scaled(size.second, profile.pixelScale))};
    };
    std::vector<Output> outputs;
    for (const AssetProfile& profile : profiles)
    {
        for (const SheetManifest& sheet : art.sheets)
        {
            outputs.emplace_back(profile, &sheet, profile.name + "/" + sheet.name + ".png");
            for (const SheetManifest::Sprite& sprite : sheet.sprites)
            {
                outputs.back().jobs.push_back(jobOf(sprite.svg, profile));
            }
        }
    }
    for (const AssetProfile& profile : profiles)
    {
        for (const PictureManifest& list : art.pictures)
        {
            for (const PictureManifest::Picture& picture : list.pictures)
            {
                outputs.emplace_back(profile, nullptr, profile.name + "/" + picture.file);
                outputs.back().jobs.push_back(jobOf(picture.svg, profile));
            }
        }
    }

    // A file found whole in the cache needs none of its pictures, so an unchanged build neither decodes
    // nor encodes any.
    std::vector<char> found(outputs.size(), 0);
    // Each call changes only element o of outputs and found, so no lock is needed. found holds
    // char because vector<bool> may pack several flags into one byte, which threads could not set
    // independently.
    Parallel::run(outputs.size(),
                  [&](size_t o)
                  {
                      outputs[o].key = keyOf(outputs[o]);
                      std::string entry;
                      found[o] = cache.find(outputs[o].key, entry) && readEntry(entry, outputs[o]);
                  });
    std::vector<size_t> missing;
    std::vector<size_t> firsts;
    std::vector<SvgRenderer::Job> jobs;
    for (size_t o = 0; o < outputs.size(); ++o)
    {
        if (!found[o])
        {
            missing.push_back(o);
            // firsts[m] is where the jobs of missing output m begin in the joined list: with 3, 1
            // and 2 jobs, firsts becomes 0, 3, 4.
            firsts.push_back(jobs.size());
            jobs.insert(jobs.end(), outputs[o].jobs.begin(), outputs[o].jobs.end());
        }
    }
    // Every missing picture of every profile in one go, so that all of them render side by side, and the
    // files are encoded side by side too.
    const std::vector<SvgRenderer::Picture> pictures = renderer.render(jobs);
    Parallel::run(missing.size(),
                  [&](size_t m)
                  {
                      Output& output = outputs[missing[m]];
                      // Pictures are indexed as the jobs were, so the rest of a page's pictures
                      // follow this one without a gap and sheetFiles can walk them from its
                      // address.
                      const SvgRenderer::Picture& first = pictures[firsts[m]];
                      if (output.sheet == nullptr)
                      {
                          output.png = tools::PngFile::encode(first.width, first.height, first.rgba.data());
                      }
                      else
                      {
                          std::tie(output.sheetFile, output.png) =
                              sheetFiles(*output.sheet, *output.profile, &first);
                      }
                      cache.keep(output.key, entryOf(output));
                  });

    // The files go into the tree in a fixed order.
    for (Output& output : outputs)
    {
        if (output.sheet != nullptr)
        {
            // The strings are moved out, not copied; the test on sheet divides outputs between
            // this loop and the last one, so none is moved twice.
            tree.add(output.profile->name + "/" + output.sheet->name + ".dat", std::move(output.sheetFile));
            tree.add(output.path, std::move(output.png));
        }
    }
    for (const AssetProfile& profile : profiles)
    {
        for (const CompositeManifest& set : art.composites)
        {
            addComposites(set, profile, tree);
        }
    }
    for (Output& output : outputs)
    {
        if (output.sheet == nullptr)
        {
            tree.add(output.path, std::move(output.png));
        }
    }
    return {missing.size(), outputs.size() - missing.size()};
}

} // namespace assetbuild

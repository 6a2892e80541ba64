#include "asset-build/art/ArtBuild.h"

#include "asset-build/BuildError.h"
#include "asset-build/Files.h"
#include "asset-build/Parallel.h"
#include "asset-build/art/CompositeManifest.h"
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
#include <filesystem>
#include <map>
#include <set>

namespace assetbuild
{

const char* const ArtBuild::SHEET_EXTENSION = ".sheet";
const char* const ArtBuild::COMPOSITE_EXTENSION = ".compo";

namespace
{

struct Art
{
    std::vector<SheetManifest> sheets;
    std::vector<CompositeManifest> composites;
    // The 1024X768 size of every sprite's SVG, by path.
    std::map<std::string, std::pair<int, int>> sizes;
};

int scaled(double value, float scale)
{
    return static_cast<int>(std::lround(value * scale));
}

// Every manifest of the folder, in name order, with every name checked against every other.
Art readArt(const std::string& folder)
{
    std::vector<std::string> paths;
    std::error_code error;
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
    std::sort(paths.begin(), paths.end());
    Art art;
    std::map<std::string, std::string> owners;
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
            for (const SheetManifest::Sprite& sprite : art.sheets.back().sprites)
            {
                claim(sprite.name, path, sprite.where);
                int width = 0;
                int height = 0;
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
        else
        {
            throw BuildError(path + ": the art folder holds sheets (" + ArtBuild::SHEET_EXTENSION +
                             "), composite sets (" + ArtBuild::COMPOSITE_EXTENSION +
                             ") and folders of SVG files only");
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
        boxes.push_back({pictures[s].width, pictures[s].height});
    }
    std::vector<unsigned char> page;
    game::SpriteSheetChunk chunk;
    try
    {
        const SheetLayout layout(boxes);
        const int width = layout.pageWidth();
        const int height = layout.pageHeight();
        page.assign(static_cast<size_t>(width) * height * 4, 0);
        chunk.image = (sheet.name + ".png").c_str();
        for (size_t s = 0; s < sheet.sprites.size(); ++s)
        {
            const SheetLayout::Box& box = layout.boxes()[s];
            pictures[s].copyInto(page, width, box.x, box.y);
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

} // namespace

void ArtBuild::build(const std::string& folder, const std::vector<AssetProfile>& profiles,
                     const SvgRenderer& renderer, AssetTree& tree)
{
    const Art art = readArt(folder);
    checkParts(art);

    // Every picture of every profile in one go, so that all of them render side by side.
    std::vector<SvgRenderer::Job> jobs;
    for (const AssetProfile& profile : profiles)
    {
        for (const SheetManifest& sheet : art.sheets)
        {
            for (const SheetManifest::Sprite& sprite : sheet.sprites)
            {
                const std::pair<int, int> size = art.sizes.at(sprite.svg);
                jobs.push_back({sprite.svg, std::max(1, scaled(size.first, profile.pixelScale)),
                                std::max(1, scaled(size.second, profile.pixelScale))});
            }
        }
    }
    const std::vector<SvgRenderer::Picture> pictures = renderer.render(jobs);

    // The pages are encoded side by side too; the files go into the tree in a fixed order.
    std::vector<std::pair<const AssetProfile*, const SheetManifest*>> sheets;
    std::vector<size_t> firsts;
    size_t first = 0;
    for (const AssetProfile& profile : profiles)
    {
        for (const SheetManifest& sheet : art.sheets)
        {
            sheets.emplace_back(&profile, &sheet);
            firsts.push_back(first);
            first += sheet.sprites.size();
        }
    }
    std::vector<std::pair<std::string, std::string>> files(sheets.size());
    Parallel::run(sheets.size(), [&](size_t s)
                  { files[s] = sheetFiles(*sheets[s].second, *sheets[s].first, &pictures[firsts[s]]); });
    for (size_t s = 0; s < sheets.size(); ++s)
    {
        const std::string stem = sheets[s].first->name + "/" + sheets[s].second->name;
        tree.add(stem + ".dat", files[s].first);
        tree.add(stem + ".png", files[s].second);
    }
    for (const AssetProfile& profile : profiles)
    {
        for (const CompositeManifest& set : art.composites)
        {
            addComposites(set, profile, tree);
        }
    }
}

} // namespace assetbuild

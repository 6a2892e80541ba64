/*
 * Builds the texture and frame list of each world page. build reads the manifests, expands each
 * into one instance or one per profile, and collects the render jobs of all instances into a
 * single list for the renderer. pageFiles then lays out and encodes each instance in parallel,
 * finding its pictures through the instance's first job, so jobs must be appended in the same
 * order in which pageFiles walks the frames. The results go into the asset tree one after another
 * at the end.
 */
#include "asset-build/art/WorldArtBuild.h"

#include "asset-build/BuildError.h"
#include "asset-build/Files.h"
#include "asset-build/Parallel.h"
#include "asset-build/art/FrameList.h"
#include "asset-build/art/PvrFile.h"
#include "asset-build/art/SheetLayout.h"
#include "asset-build/art/WorldPageManifest.h"
#include "asset-build/plists/PropertyListFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

namespace assetbuild
{

const char* const WorldArtBuild::PAGE_EXTENSION = ".page";

namespace
{

// One page of one profile (or the one page of a page that all profiles share).
struct Instance
{
    // Points into the vector of manifests in build, which must neither change nor go away while
    // instances are in use.
    const WorldPageManifest* manifest;
    // The tree path without extension.
    std::string path;
    // The factor from manifest sizes to pixels, 1 for a page that all profiles share. Frames of a
    // source list are not scaled.
    float scale;
    // The frames of a list page, from its list.
    std::vector<FrameList::Frame> listed;
    // The first of the instance's render jobs.
    size_t firstJob = 0;
};

// Subfolders are passed over, while a regular file with another extension is an error, so a
// misnamed manifest cannot be left out unnoticed.
std::vector<WorldPageManifest> readManifests(const std::string& folder)
{
    std::vector<std::string> paths;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    {
        if (entry.is_regular_file())
        {
            if (entry.path().extension() != WorldArtBuild::PAGE_EXTENSION)
            {
                throw BuildError(entry.path().string() + ": the world art folder holds page manifests (" +
                                 WorldArtBuild::PAGE_EXTENSION + ") and folders of SVG files only");
            }
            paths.push_back(entry.path().string());
        }
    }
    // A folder that cannot be opened sets error and yields an iterator already at its end, so the
    // loop is skipped and the failure shows up here.
    if (error)
    {
        throw BuildError("cannot read the world art in " + folder);
    }
    // The order of directory entries is unspecified. Sorting makes the order of the pages, and
    // which of two clashing manifests gets reported, the same on each run.
    std::sort(paths.begin(), paths.end());
    std::vector<WorldPageManifest> manifests;
    std::map<std::string, std::string> owners;
    for (const std::string& path : paths)
    {
        manifests.push_back(WorldPageManifest::parse(path, Files::read(path)));
        // emplace leaves an existing entry alone, so on a clash owner still refers to the manifest
        // that claimed the page first.
        const auto [owner, fresh] = owners.emplace(manifests.back().page, path);
        if (!fresh)
        {
            throw BuildError(path + ": the page " + manifests.back().page + " is also made by " +
                             owner->second);
        }
    }
    return manifests;
}

// The texture and, unless the page ships its source list, the frame list text of one instance.
std::pair<std::string, std::string> pageFiles(const Instance& instance, const SvgRenderer::Picture* pictures)
{
    const WorldPageManifest& manifest = *instance.manifest;
    std::vector<FrameList::Frame> frames = instance.listed;
    // Counts pictures, not frames, because a placeholder has no render job. With frames A,
    // placeholder P and B, A takes picture 0 and B takes picture 1.
    size_t pictureOf = 0;
    if (manifest.list.empty())
    {
        std::vector<SheetLayout::Box> boxes;
        for (const WorldPageManifest::Frame& frame : manifest.frames)
        {
            // A placeholder takes up a single pixel, which stays transparent because the texture
            // starts out zeroed.
            const bool placeholder = frame.svg.empty();
            boxes.push_back(
                {placeholder ? 1 : pictures[pictureOf].width, placeholder ? 1 : pictures[pictureOf].height});
            pictureOf += placeholder ? 0 : 1;
        }
        const SheetLayout layout(boxes);
        for (size_t f = 0; f < boxes.size(); ++f)
        {
            const SheetLayout::Box& box = layout.boxes()[f];
            frames.push_back({manifest.frames[f].name, box.x, box.y, box.width, box.height});
        }
    }
    int width = manifest.textureWidth;
    int height = manifest.textureHeight;
    // Without a texture statement the texture grows to the smallest powers of two that hold all
    // the frames: a frame ending at column 130 needs a width of 256.
    if (width == 0)
    {
        for (const FrameList::Frame& frame : frames)
        {
            width = std::max(width, SheetLayout::powerOfTwo(frame.x + frame.width));
            height = std::max(height, SheetLayout::powerOfTwo(frame.y + frame.height));
        }
    }
    // Has to come before the copying below, since copyInto itself does not check that a frame lies
    // inside the texture.
    FrameList::check(instance.path, frames, width, height);
    std::vector<unsigned char> texture(static_cast<size_t>(width) * height * 4, 0);
    // The second walk starts again at the instance's first picture and skips placeholders just as
    // the first did, which keeps pictures and frames in step.
    pictureOf = 0;
    for (size_t f = 0; f < frames.size(); ++f)
    {
        if (manifest.list.empty() && manifest.frames[f].svg.empty())
        {
            continue;
        }
        pictures[pictureOf++].copyInto(texture, width, frames[f].x, frames[f].y);
        // A source list may put frames side by side: only the packed pages have gutters to bleed into.
        if (manifest.list.empty())
        {
            // One pixel of bleed in a gutter of two never reaches a neighbour, so frames may be
            // copied and bled in turn.
            SheetLayout::bleed(texture, width, height,
                               {frames[f].width, frames[f].height, frames[f].x, frames[f].y});
        }
    }
    // The empty text tells build to add no ".plist" for this page.
    return {PvrFile::encode(width, height, texture.data()),
            manifest.list.empty() ? FrameList::text(frames) : ""};
}

} // namespace

void WorldArtBuild::build(const std::string& folder, const std::vector<AssetProfile>& profiles,
                          const SvgRenderer& renderer, const lang::Array<unsigned char>& key, AssetTree& tree)
{
    const std::vector<WorldPageManifest> manifests = readManifests(folder);
    std::vector<Instance> instances;
    for (const WorldPageManifest& manifest : manifests)
    {
        // A shared page is built once and its path has no profile folder.
        if (!manifest.profiles)
        {
            instances.push_back({&manifest, manifest.page, 1.0f, {}});
            continue;
        }
        for (const AssetProfile& profile : profiles)
        {
            instances.push_back({&manifest, profile.name + "/" + manifest.page, profile.pixelScale, {}});
        }
    }

    // Every picture of every page in one go, so that all of them render side by side.
    std::vector<SvgRenderer::Job> jobs;
    // Sizes read from SVG files, by path, so that a page built for several profiles parses each
    // file only once.
    std::map<std::string, std::pair<int, int>> sizes;
    for (Instance& instance : instances)
    {
        const WorldPageManifest& manifest = *instance.manifest;
        // The instance's jobs follow from here without a break, one for each frame that has a
        // picture.
        instance.firstJob = jobs.size();
        if (!manifest.list.empty())
        {
            instance.listed = FrameList::parse(manifest.list, Files::read(manifest.list));
            for (const FrameList::Frame& frame : instance.listed)
            {
                // The list gives both the name and the pixel size of the art: a frame "tree" of 40
                // x 60 draws "tree.svg" from the art folder at exactly that size.
                const std::string svg = manifest.listArt + "/" + frame.name + ".svg";
                if (!std::filesystem::is_regular_file(svg))
                {
                    throw BuildError(manifest.path + ": no art " + svg + " for frame " + frame.name);
                }
                jobs.push_back({svg, frame.width, frame.height});
            }
            continue;
        }
        for (const WorldPageManifest::Frame& frame : manifest.frames)
        {
            if (frame.svg.empty())
            {
                continue;
            }
            std::pair<int, int> size{frame.width, frame.height};
            // A width of 0 means that the manifest gave no size, so the SVG's own size is used.
            if (size.first == 0)
            {
                auto known = sizes.find(frame.svg);
                if (known == sizes.end())
                {
                    int width = 0;
                    int height = 0;
                    SvgRenderer::size(frame.svg, Files::read(frame.svg), width, height);
                    known = sizes.emplace(frame.svg, std::make_pair(width, height)).first;
                }
                size = known->second;
            }
            // Rounds to the nearest pixel, halves upwards: 33 at scale 0.5 gives 17. The lower
            // bound of 1 keeps a tiny frame from vanishing, as 1 at scale 0.25 would round to 0.
            jobs.push_back({frame.svg,
                            std::max(1, static_cast<int>(std::lround(size.first * instance.scale))),
                            std::max(1, static_cast<int>(std::lround(size.second * instance.scale)))});
        }
    }
    const std::vector<SvgRenderer::Picture> pictures = renderer.render(jobs);

    std::vector<std::pair<std::string, std::string>> files(instances.size());
    Parallel::run(instances.size(),
                  [&](size_t i)
                  {
                      try
                      {
                          files[i] = pageFiles(instances[i], &pictures[instances[i].firstJob]);
                      }
                      catch (const BuildError& error)
                      {
                          // Errors from packing, checking and encoding do not know the manifest,
                          // so its path is added here.
                          throw BuildError(instances[i].manifest->path + ": " + error.what());
                      }
                  });
    // Runs after the parallel part, so only one thread touches the tree and files are added in the
    // order of the instances.
    for (size_t i = 0; i < instances.size(); ++i)
    {
        tree.add(instances[i].path + ".pvr", files[i].first);
        if (!files[i].second.empty())
        {
            tree.add(instances[i].path + ".plist",
                     PropertyListFile::encipher(instances[i].path + ".plist", files[i].second, key));
        }
    }
}

} // namespace assetbuild

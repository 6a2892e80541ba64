/*
 * Draws SVG files at requested pixel sizes by running an external program, with the build cache in
 * front of it. render first reduces the jobs to distinct cache keys, fetches or draws one PNG for
 * each key in parallel, and then decodes the PNGs in parallel into one premultiplied picture per
 * job. The cache holds the PNG bytes as drawn, so decoding, the size check and premultiplying
 * happen on every build, also for pictures found there. size is independent of this and reads only
 * the root element's attributes.
 */
#include "asset-build/art/SvgRenderer.h"

#include "asset-build/BuildError.h"
#include "asset-build/ChildProcess.h"
#include "asset-build/Files.h"
#include "asset-build/Parallel.h"
#include "asset-build/TemporaryFolder.h"
#include "common/PngFile.h"

#include <tinyxml.h>

#include <cstdlib>
#include <cstring>
#include <map>

namespace assetbuild
{

namespace
{

// Accepts "64" and "64px" alike. A missing attribute counts as empty text, and "64.5" or "50%"
// leaves characters after the number; all of these are errors.
int pixels(const std::string& path, const TiXmlElement& root, const char* name)
{
    const char* value = root.Attribute(name);
    std::string text = value == nullptr ? "" : value;
    if (text.size() > 2 && text.compare(text.size() - 2, 2, "px") == 0)
    {
        text.resize(text.size() - 2);
    }
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != 0 || number < 1 || number > 4096)
    {
        throw BuildError(path + ": the svg element needs a " + name + " of 1 to 4096 pixels");
    }
    return static_cast<int>(number);
}

// Straight alpha as rsvg-convert writes it, made premultiplied and rounded so that no channel exceeds
// its alpha.
void premultiply(std::vector<unsigned char>& rgba)
{
    for (size_t pixel = 0; pixel + 3 < rgba.size(); pixel += 4)
    {
        const unsigned alpha = rgba[pixel + 3];
        for (size_t channel = 0; channel < 3; ++channel)
        {
            // Adding 127 before dividing rounds to the nearest value: 200 at alpha 128 gives 25727
            // / 255 = 100. A channel of 255 comes out as exactly its alpha.
            rgba[pixel + channel] = static_cast<unsigned char>((rgba[pixel + channel] * alpha + 127) / 255);
        }
    }
}

} // namespace

// Copies row by row because the page's rows are longer than the picture's. The caller must make
// sure that the picture lies inside the page; no bounds are checked here.
void SvgRenderer::Picture::copyInto(std::vector<unsigned char>& page, int pageWidth, int x, int y) const
{
    for (int row = 0; row < height; ++row)
    {
        std::memcpy(&page[(static_cast<size_t>(y + row) * pageWidth + x) * 4],
                    &rgba[static_cast<size_t>(row) * width * 4], static_cast<size_t>(width) * 4);
    }
}

SvgRenderer::SvgRenderer(std::string program, BuildCache cache)
    : m_program(std::move(program)), m_cache(std::move(cache))
{
}

void SvgRenderer::size(const std::string& path, const std::string& text, int& width, int& height)
{
    TiXmlDocument document;
    document.Parse(text.c_str());
    const TiXmlElement* root = document.RootElement();
    if (document.Error() || root == nullptr || std::string(root->Value()) != "svg")
    {
        throw BuildError(path + ": not an SVG file");
    }
    width = pixels(path, *root, "width");
    height = pixels(path, *root, "height");
}

// The path is not part of the key, so two files with the same bytes share a picture at the same
// size.
std::string SvgRenderer::keyOf(const Job& job)
{
    return BuildCache::keyOf(
        {std::to_string(job.width) + "x" + std::to_string(job.height), Files::read(job.svg)});
}

std::vector<SvgRenderer::Picture> SvgRenderer::render(const std::vector<Job>& jobs) const
{
    // One entry per SVG and size: jobs asking for the same picture share it.
    std::vector<std::string> keys;
    // The pointers refer to elements of jobs, which outlives the map. emplace keeps the first job
    // of each key.
    std::map<std::string, const Job*> unique;
    for (const Job& job : jobs)
    {
        keys.push_back(keyOf(job));
        unique.emplace(keys.back(), &job);
    }

    const std::vector<std::pair<std::string, const Job*>> work(unique.begin(), unique.end());
    // Sized up front so that each parallel task writes only its own element and none of them
    // moves, which also keeps the pointers in pngOf valid.
    std::vector<std::string> pngs(work.size());
    const TemporaryFolder scratch("svg-render");
    Parallel::run(
        work.size(),
        [&](size_t index)
        {
            const std::string& key = work[index].first;
            if (m_cache.find(key, pngs[index]))
            {
                return;
            }
            const Job& job = *work[index].second;
            // Keys are distinct within work, so parallel tasks never draw into the same scratch
            // file.
            const std::string drawn = scratch.file(key + ".png");
            if (!ChildProcess::run({m_program, "--format=png", "--width=" + std::to_string(job.width),
                                    "--height=" + std::to_string(job.height), "--output=" + drawn, job.svg}))
            {
                throw BuildError(job.svg + ": " + m_program + " cannot render it");
            }
            pngs[index] = Files::read(drawn);
            m_cache.keep(key, pngs[index]);
        });
    std::map<std::string, const std::string*> pngOf;
    for (size_t index = 0; index < work.size(); ++index)
    {
        pngOf[work[index].first] = &pngs[index];
    }

    std::vector<Picture> pictures(jobs.size());
    Parallel::run(
        jobs.size(),
        [&](size_t j)
        {
            // Jobs that share a PNG still decode it separately, because each returned picture owns
            // its pixels.
            Picture& picture = pictures[j];
            try
            {
                picture.rgba = tools::PngFile::decode(*pngOf.at(keys[j]), picture.width, picture.height);
            }
            catch (const std::runtime_error& error)
            {
                // The decoder's message is passed on with the SVG's path in front, so the error
                // tells which source failed.
                throw BuildError(jobs[j].svg + ": " + error.what());
            }
            if (picture.width != jobs[j].width || picture.height != jobs[j].height)
            {
                throw BuildError(jobs[j].svg + ": " + m_program + " gave " + std::to_string(picture.width) +
                                 " x " + std::to_string(picture.height) + " pixels, not " +
                                 std::to_string(jobs[j].width) + " x " + std::to_string(jobs[j].height));
            }
            premultiply(picture.rgba);
        });
    return pictures;
}

} // namespace assetbuild

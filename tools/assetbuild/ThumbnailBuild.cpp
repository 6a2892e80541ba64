/*
 * Draws a numbered thumbnail for the levels of the listed chapters and puts them into the asset
 * tree as JPEG files. build reads the manifest through parse, writes one SVG file per level into a
 * temporary folder and collects one render job per level and size. The renderer then takes all
 * jobs in one call, and encode turns each picture it returns into JPEG bytes. Jobs and output
 * paths are two lists matched by index, so they must grow together.
 */
#include "assetbuild/ThumbnailBuild.h"

#include "Containers/DataDictionary.h"
#include "assetbuild/BuildError.h"
#include "assetbuild/Files.h"
#include "assetbuild/SourceText.h"
#include "assetbuild/TemporaryFolder.h"
#include "gr/SurfaceFormat.h"
#include "img/ImageWriter.h"
#include "io/ByteArrayOutputStream.h"
#include "lang/Throwable.h"

#include <cmath>
#include <memory>

namespace assetbuild
{

namespace
{

const char* const MANIFEST = "thumbnails.txt";
const char* const NUMBER = "{number}";

// The level names of a chapter's plain location list, in play order.
std::vector<std::string> levelsOf(const std::string& path)
{
    Containers::DataDictionary list;
    if (!list.FromString(Files::read(path).c_str()))
    {
        throw BuildError(path + ": not a property list");
    }
    const Containers::DataDictionary* const levels = list.GetValueArray("levels");
    // A missing member and an empty array are refused alike, so a chapter cannot quietly yield no
    // thumbnails.
    if (!levels || levels->Size() == 0)
    {
        throw BuildError(path + ": no levels");
    }
    std::vector<std::string> names;
    for (int i = 0; i < levels->Size(); ++i)
    {
        names.push_back(levels->GetValueString(i).c_str());
    }
    return names;
}

// Works on its own copy of the picture, so one chapter text serves all its levels. The search
// resumes where the digits were put in, and as digits never hold the placeholder the loop ends:
// "{number}/{number}" with 12 gives "12/12".
std::string numbered(std::string picture, int number)
{
    for (size_t at = picture.find(NUMBER); at != std::string::npos; at = picture.find(NUMBER, at))
    {
        picture.replace(at, std::char_traits<char>::length(NUMBER), std::to_string(number));
    }
    return picture;
}

} // namespace

// Statements may come in any order and repeat: further sizes and chapters are appended to those
// already read, and duplicates are kept.
ThumbnailBuild::Manifest ThumbnailBuild::parse(const std::string& path, const std::string& text)
{
    const SourceText source(path, text);
    Manifest manifest;
    for (const SourceText::Line& line : source.lines())
    {
        const std::string& statement = line.words[0];
        if (statement == "sizes")
        {
            source.expectArguments(line, 1, 16);
            for (size_t i = 1; i < line.words.size(); ++i)
            {
                // The number arrives as a double, so a fraction has to be refused before the cast
                // cuts it off: 65 passes, 65.5 fails.
                const double size = source.number(line, line.words[i], 16, 1024);
                if (size != std::floor(size))
                {
                    source.fail(line, "a size is a whole number of pixels");
                }
                manifest.sizes.push_back(static_cast<int>(size));
            }
        }
        else if (statement == "chapter")
        {
            source.expectArguments(line, 2, 2);
            manifest.chapters.push_back({line.words[1], line.words[2]});
        }
        else
        {
            source.fail(line, "expected sizes or chapter, not " + statement);
        }
    }
    if (manifest.sizes.empty() || manifest.chapters.empty())
    {
        throw BuildError(path + ": the manifest needs its sizes and at least one chapter");
    }
    return manifest;
}

void ThumbnailBuild::build(const std::string& source, const std::string& folder, const SvgRenderer& renderer,
                           AssetTree& tree)
{
    const std::string manifestPath = folder + "/" + MANIFEST;
    const Manifest manifest = parse(manifestPath, Files::read(manifestPath));
    // Has to outlive the render call below, because the jobs only name the SVG files inside it.
    const TemporaryFolder drawn("lu4m-thumbnails");
    std::vector<SvgRenderer::Job> jobs;
    std::vector<std::string> outputs;
    // Counts on across chapters, so that the second chapter's files do not overwrite the first's.
    int file = 0;
    for (const Chapter& chapter : manifest.chapters)
    {
        const std::string picture = Files::read(folder + "/" + chapter.picture);
        const std::vector<std::string> levels = levelsOf(source + "/" + chapter.list);
        for (size_t i = 0; i < levels.size(); ++i)
        {
            const std::string svg = drawn.file(std::to_string(file++) + ".svg");
            // The number starts again at 1 for each chapter: index 0 is drawn as 1.
            Files::write(svg, numbered(picture, static_cast<int>(i) + 1));
            for (const int size : manifest.sizes)
            {
                // All sizes of a level share one SVG file. With sizes 65 and 98 the first level
                // fills entries 0 and 1 of both lists, the second level entries 2 and 3.
                jobs.push_back({svg, size, size});
                outputs.push_back("LevelThumbnails_" + std::to_string(size) + "/" + levels[i] + "_" +
                                  std::to_string(size) + ".jpg");
            }
        }
    }
    const std::vector<SvgRenderer::Picture> pictures = renderer.render(jobs);
    // Relies on the pictures coming back in the order of the jobs.
    for (size_t i = 0; i < pictures.size(); ++i)
    {
        tree.add(outputs[i], encode(pictures[i]));
    }
}

std::string ThumbnailBuild::encode(const SvgRenderer::Picture& picture)
{
    std::vector<unsigned char> pixels(picture.rgba.size());
    for (size_t i = 0; i + 3 < picture.rgba.size(); i += 4)
    {
        // Swaps red and blue, as A8R8G8B8 is a 32-bit value whose lowest byte is blue: the bytes
        // 10 20 30 become 30 20 10 FF, which a little-endian machine reads as FF102030.
        pixels[i] = picture.rgba[i + 2];
        pixels[i + 1] = picture.rgba[i + 1];
        pixels[i + 2] = picture.rgba[i];
        pixels[i + 3] = 0xFF;
    }
    lang::Array<unsigned char> bytes;
    io::ByteArrayOutputStream out(&bytes);
    try
    {
        img::ImageWriter::writeJPG(&out, pixels.data(), picture.width, picture.height,
                                   gr::SurfaceFormat::SURFACE_A8R8G8B8, QUALITY);
    }
    catch (const lang::Throwable& error)
    {
        // Turned into a BuildError, so that an encoder failure reaches the caller as the same type
        // as the other faults here.
        throw BuildError(std::string("a thumbnail cannot be encoded: ") +
                         error.getMessage().format().c_str());
    }
    return std::string(reinterpret_cast<const char*>(bytes.data()), static_cast<size_t>(bytes.size()));
}

} // namespace assetbuild

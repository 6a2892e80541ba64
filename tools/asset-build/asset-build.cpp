// asset-build: makes the game's whole asset tree from the readable sources.
//
//   asset-build --source DIR --out DIR [--keys FILE] [--lame PATH] [--rsvg PATH] [--cache DIR]
//               [--level-play PATH]
//
// Only files whose bytes change are written, so a second run with nothing changed writes nothing, and
// files the sources no longer make are removed. The keys file defaults to the source's config/keys.txt,
// the MP3 encoder to the lame found in PATH, the SVG renderer to the rsvg-convert found there. With a cache
// folder, pictures rendered once are taken from it again while their SVG stays the same, and sounds while
// their recipe, the sound code and the encoder stay the same. With level-play, the chapter levels'
// thumbnails are drawn too, again only when a level or the pages it is drawn with change.

#include "asset-build/AssetBuild.h"
#include "common/ToolOptions.h"

#include <cstdio>
#include <exception>
#include <string>

namespace
{

const char* const USAGE =
    "usage: asset-build --source DIR --out DIR [--keys FILE] [--lame PATH] [--rsvg PATH]\n"
    "                   [--cache DIR] [--level-play PATH]\n"
    "  --source the readable sources (the project's assets folder)\n"
    "  --out    the asset tree to write (build/assets/Data)\n"
    "  --keys   keys file whose file_key enciphers the property lists\n"
    "           (default: SOURCE/config/keys.txt)\n"
    "  --lame   the MP3 encoder (default: lame from PATH)\n"
    "  --rsvg   the SVG renderer (default: rsvg-convert from PATH)\n"
    "  --cache  keeps rendered pictures and encoded sounds for the next build\n"
    "  --level-play  draws the chapter levels' thumbnails with this level-play\n"
    "           (OUT must then be named Data)\n";

} // namespace

int main(int argc, char** argv)
{
    assetbuild::AssetBuild::Options options;
    std::string out;
    try
    {
        tools::ToolOptions line(argc, argv);
        while (line.more())
        {
            if (!(line.take("--source", options.source) || line.take("--out", out) ||
                  line.take("--keys", options.keysFile) || line.take("--lame", options.lame) ||
                  line.take("--rsvg", options.rsvg) || line.take("--level-play", options.levelPlay) ||
                  line.take("--cache", options.cache)))
            {
                throw tools::ToolOptions::unknown(line.next());
            }
        }
    }
    catch (const tools::ToolError&)
    {
        std::fputs(USAGE, stderr);
        return 2;
    }
    if (options.source.empty() || out.empty() || options.lame.empty() || options.rsvg.empty())
    {
        std::fputs(USAGE, stderr);
        return 2;
    }
    if (options.keysFile.empty())
    {
        options.keysFile = options.source + "/config/keys.txt";
    }
    try
    {
        const assetbuild::AssetTree::WriteReport report = assetbuild::AssetBuild::write(options, out);
        std::printf("asset-build: %d files written, %d unchanged, %d removed, in %s\n", report.written,
                    report.unchanged, report.removed, out.c_str());
    }
    catch (const std::exception& error)
    {
        // BuildErrors name the source; a failing file system call names its path itself.
        std::fprintf(stderr, "asset-build: %s\n", error.what());
        return 1;
    }
    return 0;
}

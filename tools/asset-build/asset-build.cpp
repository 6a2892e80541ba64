// asset-build: makes the game's whole asset tree from the readable sources.
//
//   asset-build --source DIR --out DIR [--keys FILE] [--lame PATH] [--rsvg PATH] [--cache DIR]
//               [--level-play PATH]
//
// Only files whose bytes change are written, so a second run with nothing changed writes nothing, and
// files the sources no longer make are removed. The keys file defaults to the source's config/keys.txt,
// the MP3 encoder to the lame found in PATH, the SVG renderer to the rsvg-convert found there. With a cache
// folder, pictures rendered once are taken from it again while their SVG stays the same. With level-play,
// the chapter levels' thumbnails are drawn too, again only when a level or the pages it is drawn with
// change.

#include "asset-build/AssetBuild.h"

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
    "  --cache  keeps rendered pictures for the next build\n"
    "  --level-play  draws the chapter levels' thumbnails with this level-play\n"
    "           (OUT must then be named Data)\n";

} // namespace

int main(int argc, char** argv)
{
    assetbuild::AssetBuild::Options options;
    std::string out;
    for (int next = 1; next < argc; next += 2)
    {
        const std::string option = argv[next];
        if (next + 1 >= argc)
        {
            std::fputs(USAGE, stderr);
            return 2;
        }
        const std::string value = argv[next + 1];
        if (option == "--source")
        {
            options.source = value;
        }
        else if (option == "--out")
        {
            out = value;
        }
        else if (option == "--keys")
        {
            options.keysFile = value;
        }
        else if (option == "--lame")
        {
            options.lame = value;
        }
        else if (option == "--rsvg")
        {
            options.rsvg = value;
        }
        else if (option == "--level-play")
        {
            options.levelPlay = value;
        }
        else if (option == "--cache")
        {
            options.cache = value;
        }
        else
        {
            std::fputs(USAGE, stderr);
            return 2;
        }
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

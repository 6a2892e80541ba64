#pragma once

#include "assetbuild/AssetTree.h"

#include <string>

namespace assetbuild
{

// The game's whole asset tree, made from the readable sources: the bitmap fonts and their settings and the
// screen art of every asset profile, the level screen's sprite pages, the localised texts, the sounds and
// the enciphered property lists.
class AssetBuild
{
public:
    struct Options
    {
        // The source folder ("assets").
        std::string source;
        // The keys file whose file_key enciphers the property lists.
        std::string keysFile;
        // The MP3 encoder program.
        std::string lame = "lame";
        // The SVG renderer program.
        std::string rsvg = "rsvg-convert";
        // Where rendered pictures are kept between builds; empty keeps none.
        std::string cache;
    };

    // Every mistake in a source is a BuildError naming it; nothing is written here.
    static AssetTree make(const Options& options);
};

} // namespace assetbuild

#pragma once

#include "asset-build/AssetTree.h"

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
        // Where rendered pictures, thumbnails and encoded sounds are kept between builds; empty keeps none.
        std::string cache;
        // The level-play program that draws the chapter levels' thumbnails; empty makes none.
        std::string levelPlay;
    };

    // Every mistake in a source is a BuildError naming it; nothing is written here. The thumbnails,
    // which are drawn from a written tree, are not made here.
    static AssetTree make(const Options& options);
    // Makes the tree and writes it to out, a folder named "Data", with the chapter levels' thumbnails
    // when there is a level-play program: those the cache lacks are drawn from the tree once the rest is
    // written, and written after it.
    static AssetTree::WriteReport write(const Options& options, const std::string& out);
};

} // namespace assetbuild

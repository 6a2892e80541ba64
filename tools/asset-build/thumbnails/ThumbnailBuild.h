#pragma once

#include "asset-build/AssetTree.h"
#include "asset-build/BuildCache.h"

#include <string>
#include <vector>

namespace assetbuild
{

// The chapter levels' thumbnails as the level list shows them: every level of the location lists under
// Levels/, drawn as it ships by level-play at the screen size of each thumbnail size, which cuts and
// scales it as an own level's thumbnail, into "LevelThumbnails_{side}/{level}_{side}.jpg". level-play
// reads the written tree, so the build writes the rest of it first. A thumbnail is kept in the build
// cache under the digest of its size, its level file and the sprite pages the level is drawn with, and
// rendered again only when one of them changes.
class ThumbnailBuild
{
public:
    struct Size
    {
        int screenWidth;
        int screenHeight;
        // The thumbnail's side that level-play gives on that screen.
        int side;
    };
    // 480 x 320, 800 x 480, 960 x 640, 1024 x 768 and 2048 x 1536.
    static const std::vector<Size>& sizes();

    // out is where the tree is written, a folder named "Data" (where the game finds its data); levelPlay
    // the level-play program; keysFile the keys the tree is enciphered with. Another out, or a location
    // list or level source that names no background, is a BuildError naming it.
    ThumbnailBuild(const std::string& source, const std::string& out, std::string levelPlay,
                   std::string keysFile, BuildCache cache);
    ThumbnailBuild(const ThumbnailBuild&) = delete;
    ThumbnailBuild& operator=(const ThumbnailBuild&) = delete;

    // Adds to tree the thumbnails the cache holds for its files, and those it lacks as out holds them now
    // (until render replaces them, so that writing the tree first leaves them be); true when the cache
    // held them all.
    bool addCached(AssetTree& tree);
    // Renders the thumbnails the cache lacked from the tree written at out, keeps them in the cache and
    // puts them in tree. A level that level-play cannot draw is a BuildError naming it.
    void render(AssetTree& tree);

private:
    struct Job
    {
        // The level's source, for messages; its file and its thumbnail's in the tree.
        std::string source;
        std::string level;
        std::string thumbnail;
        // Where the location lists put it.
        int chapter;
        int index;
        int background;
        Size size;
        // The cache's name for the thumbnail, once the tree's files are known.
        std::string key;
    };

    std::string m_out;
    std::string m_levelPlay;
    std::string m_keysFile;
    BuildCache m_cache;
    std::vector<Job> m_jobs;
    std::vector<const Job*> m_missing;
};

} // namespace assetbuild

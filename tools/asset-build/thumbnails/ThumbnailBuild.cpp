/*
 * Fills the asset tree with level thumbnails, taking from a cache those it holds and having a
 * separate program draw the others. Construction reads the location lists and level sources and
 * makes one job per level and size. addCached derives each job's key from the files in the tree,
 * so those must be there before it runs, and it remembers the jobs that the cache could not serve.
 * render then draws just these from the tree on disk, which must be written between the two calls.
 */
#include "asset-build/thumbnails/ThumbnailBuild.h"

#include "asset-build/BuildCache.h"
#include "asset-build/BuildError.h"
#include "asset-build/ChildProcess.h"
#include "asset-build/Files.h"
#include "asset-build/Parallel.h"
#include "asset-build/TemporaryFolder.h"
#include "asset-build/plists/PropertyListBuild.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

namespace assetbuild
{

namespace fs = std::filesystem;

namespace
{

const char* const LEVELS = "Levels";
const char* const LOCATION_LIST = "0_Location.xml";

// The pages the world is drawn with: the items, the goal markers and the pieces drawn over the items, and
// the level's own background.
const char* const ITEM_PAGES[] = {"Common/Game/GameItems", "Common/Game/GameItems2",
                                  "Common/Game/LocationBackgrounds/LocationForegrounds"};

std::string backgroundPage(int index)
{
    char name[64];
    // Index 7 gives "LocationBackground07"; backgroundIndex admits 0 to 99, which two digits can
    // hold.
    std::snprintf(name, sizeof(name), "Common/Game/LocationBackgrounds/LocationBackground%02d", index);
    return name;
}

// The value element that follows a key of a property list's top dictionary; null when there is none.
const TiXmlElement* valueOf(const TiXmlDocument& document, const std::string& key)
{
    const TiXmlElement* plist = document.RootElement();
    const TiXmlElement* dict = plist == nullptr ? nullptr : plist->FirstChildElement("dict");
    // Visits only the keys directly inside the top dictionary, so a key of the same name in a
    // nested one is not found.
    for (const TiXmlElement* entry = dict == nullptr ? nullptr : dict->FirstChildElement("key");
         entry != nullptr; entry = entry->NextSiblingElement("key"))
    {
        if (entry->GetText() != nullptr && key == entry->GetText())
        {
            return entry->NextSiblingElement();
        }
    }
    return nullptr;
}

void parse(const std::string& path, TiXmlDocument& document)
{
    document.Parse(Files::read(path).c_str());
    // TinyXML records a syntax error in the document instead of throwing, so it has to be asked
    // for.
    if (document.Error())
    {
        throw BuildError(path + ": " + document.ErrorDesc());
    }
}

std::vector<std::string> levelNames(const std::string& list)
{
    TiXmlDocument document;
    parse(list, document);
    const TiXmlElement* levels = valueOf(document, "levels");
    if (levels == nullptr || std::string(levels->Value()) != "array")
    {
        throw BuildError(list + ": no levels array");
    }
    std::vector<std::string> names;
    for (const TiXmlElement* name = levels->FirstChildElement("string"); name != nullptr;
         name = name->NextSiblingElement("string"))
    {
        // An empty element still takes its place in the list, since a name's position becomes the
        // level's index and later ones would shift.
        names.push_back(name->GetText() == nullptr ? "" : name->GetText());
    }
    return names;
}

int backgroundIndex(const std::string& level)
{
    TiXmlDocument document;
    parse(level, document);
    const TiXmlElement* value = valueOf(document, "backgroundIndex");
    int index = 0;
    // Tested left to right, so the text is read only once the value is known to be an integer
    // element that has some.
    if (value == nullptr || std::string(value->Value()) != "integer" || value->GetText() == nullptr ||
        std::sscanf(value->GetText(), "%d", &index) != 1 || index < 0 || index > 99)
    {
        throw BuildError(level + ": no backgroundIndex of 0 to 99");
    }
    return index;
}

} // namespace

const std::vector<ThumbnailBuild::Size>& ThumbnailBuild::sizes()
{
    // The side only names the thumbnail's folder and file; level-play is given just the screen
    // size. A changed entry must therefore keep the side that the program really draws for that
    // screen.
    static const std::vector<Size> all = {
        {480, 320, 65}, {800, 480, 98}, {960, 640, 130}, {1024, 768, 175}, {2048, 1536, 350}};
    return all;
}

ThumbnailBuild::ThumbnailBuild(const std::string& source, const std::string& out, std::string levelPlay,
                               std::string keysFile, BuildCache cache)
    : m_out(fs::absolute(out).lexically_normal().string()), m_levelPlay(std::move(levelPlay)),
      m_keysFile(std::move(keysFile)), m_cache(std::move(cache))
{
    // render passes the parent of this folder as the assets folder, so the folder's own name must
    // be the one level-play expects.
    if (fs::path(m_out).filename() != "Data")
    {
        throw BuildError(out + ": level-play finds the game's data only in a folder named Data");
    }
    // The chapters in the order of their folders' names, as the game numbers them.
    std::vector<std::string> folders;
    for (const auto& entry : fs::directory_iterator(source + "/" + LEVELS))
    {
        // A folder without a location list is passed over and uses up no chapter number.
        if (fs::is_regular_file(entry.path() / LOCATION_LIST))
        {
            folders.push_back(entry.path().filename().string());
        }
    }
    // The directory iterator gives no fixed order, and the position here becomes the chapter
    // number. Names compare character by character, so "10_A" comes before "2_A".
    std::sort(folders.begin(), folders.end());
    for (size_t chapter = 0; chapter < folders.size(); ++chapter)
    {
        const std::string folder = std::string(LEVELS) + "/" + folders[chapter] + "/";
        const std::vector<std::string> names = levelNames(source + "/" + folder + LOCATION_LIST);
        for (size_t index = 0; index < names.size(); ++index)
        {
            const std::string level = source + "/" + folder + names[index] + ".xml";
            const int background = backgroundIndex(level);
            for (const Size& size : sizes())
            {
                const std::string side = std::to_string(size.side);
                // A level "Cave" at 480 x 320 goes to "LevelThumbnails_65/Cave_65.jpg". The
                // chapter folder is not part of that path, so level names have to differ between
                // chapters as well. The key stays empty until addCached computes it.
                m_jobs.push_back({level, PropertyListBuild::treePath(folder + names[index] + ".xml"),
                                  "LevelThumbnails_" + side + "/" + names[index] + "_" + side + ".jpg",
                                  static_cast<int>(chapter), static_cast<int>(index), background, size, ""});
            }
        }
    }
}

bool ThumbnailBuild::addCached(AssetTree& tree)
{
    std::map<std::string, std::string> digests;
    // Remembers digests by path for this call, because a level file serves one job per size and
    // the item pages serve all jobs. A file the tree lacks counts as "none", so the key changes
    // once it appears.
    const auto digest = [&](const std::string& path)
    {
        auto known = digests.find(path);
        if (known == digests.end())
        {
            const auto file = tree.files().find(path);
            known =
                digests.emplace(path, file == tree.files().end() ? "none" : BuildCache::keyOf({file->second}))
                    .first;
        }
        return known->second;
    };
    // Starts afresh, so a repeated call does not list a job twice.
    m_missing.clear();
    for (Job& job : m_jobs)
    {
        std::vector<std::string> inputs = {std::to_string(job.size.screenWidth) + "x" +
                                               std::to_string(job.size.screenHeight),
                                           digest(job.level)};
        std::vector<std::string> pages(std::begin(ITEM_PAGES), std::end(ITEM_PAGES));
        pages.push_back(backgroundPage(job.background));
        // The item pages enter all keys, so a change in one of them redraws all thumbnails; a
        // changed background page redraws only those of the levels that use it.
        for (const std::string& page : pages)
        {
            inputs.push_back(digest(page + ".pvr"));
            inputs.push_back(digest(page + ".plist"));
        }
        job.key = BuildCache::keyOf(inputs);
        std::string cached;
        if (m_cache.find(job.key, cached))
        {
            tree.add(job.thumbnail, cached);
        }
        else
        {
            // The pointer stays valid because m_jobs gains no elements after construction.
            m_missing.push_back(&job);
            // With no earlier picture on disk either, the tree gets no entry for this thumbnail
            // until render.
            if (fs::is_regular_file(m_out + "/" + job.thumbnail))
            {
                tree.add(job.thumbnail, Files::read(m_out + "/" + job.thumbnail));
            }
        }
    }
    return m_missing.empty();
}

void ThumbnailBuild::render(AssetTree& tree)
{
    const fs::path data = m_out;
    const TemporaryFolder scratch("level-thumbnails");
    // Sized beforehand so that each task stores into its own element and the vector never grows
    // while tasks run.
    std::vector<std::string> pictures(m_missing.size());
    Parallel::run(m_missing.size(),
                  [&](size_t index)
                  {
                      const Job& job = *m_missing[index];
                      const std::string name = std::to_string(index);
                      const std::string picture = scratch.file(name + ".jpg");
                      // Each run has its own data folder, picture and text file, named by the
                      // job's index, so parallel runs do not write over one another.
                      fs::create_directories(scratch.file(name));
                      if (!ChildProcess::run({m_levelPlay,
                                              "--assets",
                                              data.parent_path().string(),
                                              "--data-dir",
                                              scratch.file(name),
                                              "--keys",
                                              m_keysFile,
                                              "--width",
                                              std::to_string(job.size.screenWidth),
                                              "--height",
                                              std::to_string(job.size.screenHeight),
                                              "--mode",
                                              "Chapter",
                                              "--chapter",
                                              std::to_string(job.chapter) + ":" + std::to_string(job.index),
                                              "--frames",
                                              "1",
                                              "--thumbnail",
                                              picture,
                                              (data / job.level).string()},
                                             scratch.file(name + ".txt")))
                      {
                          throw BuildError(job.source + ": " + m_levelPlay + " cannot draw its thumbnail " +
                                           job.thumbnail);
                      }
                      pictures[index] = Files::read(picture);
                      // Kept inside the task, so a finished picture is already in the cache if
                      // another level fails. The tasks share m_cache, so keep must allow calls
                      // from several of them at once.
                      m_cache.keep(job.key, pictures[index]);
                  });
    // The tree is changed here rather than in the tasks, so they need no lock on it.
    for (size_t index = 0; index < m_missing.size(); ++index)
    {
        tree.replace(m_missing[index]->thumbnail, pictures[index]);
    }
    // A second render draws nothing until addCached has listed missing jobs again.
    m_missing.clear();
}

} // namespace assetbuild

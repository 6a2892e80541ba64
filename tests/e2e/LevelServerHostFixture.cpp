/*
 * Starts a level server on a fixed set of chapter levels and links its folder with the game's data
 * folder, so that tests can script the host and then compare what both sides hold. SetUp passes
 * the server's servers file on to the host runs, and the helpers that read the server's folder or
 * address rely on it having succeeded. Progress and own levels are written straight into the data
 * folder before a run, while the other helpers build script lines from the server's state or read
 * back results.
 */
#include "LevelServerHostFixture.h"

#include "SampleProfiles.h"
#include "Containers/DataDictionary.h"
#include "crypto/SHA1.h"
#include "io/AppDataOutputStream.h"
#include "world/levels/LocationInfo.h"
#include "world/progress/AppConfig.h"
#include "world/progress/GameProgress.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/SerializationUtils.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace e2e
{

void LevelServerHostFixture::SetUp()
{
    std::vector<fs::path> levels;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(std::string(LU4M_CHAPTER_LEVELS_DIR) + "/03_Treehouse"))
    {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() == ".plist" && stem.find("Location") == std::string::npos &&
            stem.find("_solution") == std::string::npos)
        {
            levels.push_back(entry.path());
        }
    }
    // Directory iteration has no set order, so sorting makes the same levels come first in each
    // run.
    std::sort(levels.begin(), levels.end());
    // Checked before the resize, which would otherwise fill a short list up with empty paths.
    ASSERT_GE(levels.size(), static_cast<size_t>(SeededCount));
    levels.resize(SeededCount);
    for (const fs::path& level : levels)
    {
        fs::copy_file(level, fs::path(m_seed.path()) / level.filename());
        seeded.push_back(level.stem().string());
    }
    server = std::make_unique<test::LevelServerProcess>(m_seed.path());
    ASSERT_TRUE(server->running()) << server->base;
    servers = server->servers;
}

std::string LevelServerHostFixture::afterFeaturedPack() const
{
    // The server names its pack by the digest of its list.
    const std::string listed = test::TempDir::read(server->root.file("featured.txt"));
    // The digest covers the exact bytes of the list, so the text is assigned with its length.
    lang::String text;
    text.assign(listed.data(), static_cast<int>(listed.size()));
    return afterDataFile(std::string(zq::AppConfig::StateDir) + "/Profile0/" +
                         crypto::SHA1().getHashAsHex(text).c_str() + ".plist");
}

bool LevelServerHostFixture::writeProgress() const
{
    if (!loadAssetKeys())
    {
        return false;
    }
    fs::create_directories(dataFile("State/Profile0"));
    zq::GameProgress progress;
    progress.locations[0].unlocked = 1;
    progress.locations[0].completed = 1;
    // The root path is static and outlives this call, so it is set back after the save whether or
    // not that succeeded.
    io::AppDataOutputStream::setRootPath(temp.file("data").c_str());
    const bool saved = zq::SerializationUtils::Save(progress, zq::AppConfig::GameProgressFile, 0);
    io::AppDataOutputStream::setRootPath("");
    return saved;
}

bool LevelServerHostFixture::writeOwnLevel(const std::string& name, const std::string& chapterLevel,
                                           const std::string& title) const
{
    tools::SampleProfiles::WriteOwnLevel(LU4M_CHAPTER_LEVELS_DIR, temp.file("data"), name, chapterLevel, title,
                                         false);
    return true;
}

bool LevelServerHostFixture::holdsStoredLevel(const std::string& file, const std::string& uuid) const
{
    const std::string stored = test::TempDir::read(server->root.file("android/" + uuid + ".plist"));
    // An empty server copy counts as no match, so two empty reads do not pass as equal.
    return !stored.empty() && test::TempDir::read(dataFile(file)) == stored;
}

std::string LevelServerHostFixture::linkTo(const std::string& uuid) const
{
    // "http://HOST:PORT" becomes "svemo://HOST:PORT".
    return "svemo" + server->base.substr(4) + "/android/" + uuid + ".plist";
}

std::string LevelServerHostFixture::requests() const
{
    return test::TempDir::read(server->root.file("requests.log"));
}

test::Picture::Rgba LevelServerHostFixture::thumbnailColour(const std::string& folder,
                                                            const std::string& level) const
{
    for (const fs::directory_entry& entry : fs::directory_iterator(dataFile(folder)))
    {
        // "LEVEL_SIZE.jpg".
        const std::string stem = entry.path().stem().string();
        // Only digits may follow the level's name and underscore: for "mine", "mine_175" matches
        // but "mine_2_175" does not, as it belongs to a level "mine_2".
        if (entry.path().extension() == ".jpg" && stem.rfind(level + "_", 0) == 0 &&
            stem.find_first_not_of("0123456789", level.size() + 1) == std::string::npos)
        {
            const test::Picture thumbnail = test::Picture::fromJpeg(entry.path().string());
            return thumbnail.at(thumbnail.width() / 2, thumbnail.height() / 2);
        }
    }
    // With no thumbnail found the colour is all zeros, alpha included, which a caller can test
    // for.
    return test::Picture::Rgba{};
}

bool near(const test::Picture::Rgba& a, const test::Picture::Rgba& b, int tolerance)
{
    for (size_t i = 0; i < a.size(); ++i)
    {
        // The limit is inclusive: at a tolerance of 24, channels of 100 and 124 still match, 100
        // and 125 do not.
        if (std::abs(a[i] - b[i]) > tolerance)
        {
            return false;
        }
    }
    return true;
}

} // namespace e2e

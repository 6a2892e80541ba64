#pragma once

#include "engine/core/io/AppDataFixture.h"

#include "Containers/DataDictionary.h"
#include "crypto/KeyStore.h"
#include "lang/Array.h"
#include "world/GamePhysicsUtils.h"
#include "world/GameState.h"
#include "world/LevelLayoutUtils.h"
#include "world/LevelRunUtils.h"
#include "world/base/ActionQueue.h"
#include "world/levels/LocationInfo.h"
#include "world/progress/LocationInfoUtils.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace test
{

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

inline std::string SourcePath(const std::string& name)
{
    return std::string(LU4M_SOURCE_DIR) + "/" + name;
}

// A chapter's folder under assets/Levels, as the game names it.
inline std::string ChapterFolder(int chapter)
{
    zq::LocationInfo info;
    zq::LocationInfoUtils::Load(info, chapter);
    return info.folder;
}

// The level names of a chapter's plain location list in the tree, in the game's order.
inline std::vector<std::string> ChapterLevelNames(int chapter)
{
    Containers::DataDictionary list;
    std::vector<std::string> names;
    const std::string text =
        ReadFile(SourcePath("assets/Levels/" + ChapterFolder(chapter) + "/0_Location.xml"));
    if (!list.FromString(text.c_str()))
    {
        return names;
    }
    const Containers::DataDictionary* const levels = list.GetValueArray("levels");
    for (int i = 0; levels != nullptr && i < levels->Size(); ++i)
    {
        names.push_back(levels->GetValueString(i).c_str());
    }
    return names;
}

// Levels are played from a data directory of their own, with the project's file key and the item
// sizes of the world sprite page, the way the level runner plays them.
class LevelRunFixture : public AppDataFixture
{
protected:
    void SetUp() override
    {
        AppDataFixture::SetUp();
        previousFileKey = crypto::KeyStore::getFileKey();
        previousUploadKey = crypto::KeyStore::getUploadKey();
        ASSERT_TRUE(crypto::KeyStore::load(ReadFile(SourcePath("assets/config/keys.txt")).c_str()));
        ASSERT_TRUE(zq::LevelRunUtils::LoadItemTemplates(
            ReadFile(SourcePath("assets/Common/Game/GameItems.plist")).c_str()));
        state = std::make_unique<zq::GameState>();
    }

    void TearDown() override
    {
        zq::GamePhysicsUtils::DestroyWorld(state->world);
        if (previousFileKey.size() == crypto::KeyStore::FILE_KEY_BYTES)
        {
            crypto::KeyStore::setFileKey(previousFileKey);
        }
        if (previousUploadKey.size() == crypto::KeyStore::UPLOAD_KEY_BYTES)
        {
            crypto::KeyStore::setUploadKey(previousUploadKey);
        }
        AppDataFixture::TearDown();
    }

    // An enciphered level file as the level, and its solution when one is given.
    void PutLevel(const std::string& level, const std::string& solution) const
    {
        write("level.plist", ReadFile(level));
        if (!solution.empty())
        {
            write("level_solution.plist", ReadFile(solution));
        }
    }

    bool Load() { return zq::LevelLayoutUtils::LoadLevel(state.get(), "level", -1, false); }

    std::unique_ptr<zq::GameState> state;
    zq::ActionQueue queue;

private:
    lang::Array<unsigned char> previousFileKey;
    lang::Array<unsigned char> previousUploadKey;
};

} // namespace test

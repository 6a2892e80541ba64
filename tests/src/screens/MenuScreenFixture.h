#pragma once

#include "GameApp/GameApp.h"
#include "common/PngFile.h"
#include "crypto/KeyStore.h"
#include "framework/AndroidOSInterface.h"
#include "gr/EGL_Context.h"
#include "io/AppDataInputStream.h"
#include "io/AppDataOutputStream.h"
#include "lang/Ptr.h"
#include "play/resources/AudioSystem.h"
#include "play/resources/BackgroundMusic.h"
#include "screens/ResourceGroups.h"
#include "screens/game/LevelLoadingScene.h"
#include "screens/levels/LevelSelectionScene.h"
#include "shell/DeviceParams.h"
#include "shell/GameParams.h"
#include "src/screens/ScreenApp.h"
#include "support/ActivityFixture.h"
#include "support/GlesContext.h"
#include "support/HostLog.h"
#include "ui/resources/Localization.h"
#include "ui/resources/ResourceProxy.h"
#include "ui/scenes/Animator.h"
#include "ui/scenes/Scene.h"
#include "ui/scenes/SceneDriver.h"
#include "ui/scenes/SceneManager.h"
#include "ui/widgets/Button.h"
#include "world/GameState.h"
#include "world/progress/AppConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace screentest
{

// The game's screens on the real asset tree at 1024 x 768: the host's classes in the test's JVM over a
// folder whose entries link to the built tree (so that a test may replace one of them), a GLES 1.1
// pbuffer read back pixel by pixel, the common and menu groups loaded, a fresh data folder, and an
// application holding the game state. Frames run through the scene driver, 1/60 s each.
class MenuScreenFixture : public test::ActivityFixture, public test::ScreenApp
{
protected:
    static constexpr int Width = 1024;
    static constexpr int Height = 768;
    static constexpr float Frame = 1.0f / 60.0f;

    void SetUp() override
    {
        ActivityFixture::SetUp();
        ASSERT_TRUE(gl.ok()) << gl.error();
        linkTree();
        std::ifstream in(std::string(LU4M_ASSET_TREE) + "/config/keys.txt");
        std::ostringstream keys;
        keys << in.rdbuf();
        ASSERT_TRUE(crypto::KeyStore::load(keys.str().c_str()));
        std::ifstream serversFile(std::string(LU4M_ASSET_TREE) + "/config/servers.txt");
        std::ostringstream servers;
        servers << serversFile.rdbuf();
        ASSERT_TRUE(zq::AppConfig::LoadServers(servers.str().c_str(), true));
        zq::DeviceParams::Platform = "android";
        // The folders that start-up makes in the data directory.
        for (const char* folder :
             {"Solutions", "Downloaded", "Featured", "Sandbox", "State/Profile0", "State/Profile1",
              "State/Profile2", "State/Profile3", "State/Profile4", "State/Profile5"})
        {
            std::filesystem::create_directories(data.path() + "/" + folder);
        }
        io::AppDataInputStream::setRootPath(data.path().c_str());
        io::AppDataOutputStream::setRootPath(data.path().c_str());
        m_previousProfile = zq::DeviceParams::AssetProfile;
        zq::DeviceParams::AssetProfile = "1024X768";
        zq::DeviceParams::LevelThumbProfile = 175;
        zq::GameParams::NativeScreenWidth = Width;
        zq::GameParams::NativeScreenHeight = Height;
        zq::GameParams::ScreenWidth = Width;
        zq::GameParams::ScreenHeight = Height;
        context = gr::EGL_createContext(Width, Height, gr::Context::ORIENTATION_0);
        StartApp();
        loadMenus();
    }

    void TearDown() override
    {
        StopApp();
        zq::DeviceParams::AssetProfile = m_previousProfile;
        io::AppDataInputStream::setRootPath("");
        io::AppDataOutputStream::setRootPath("");
        ActivityFixture::TearDown();
    }

    // Registers the scene, which the manager then owns, and initialises it.
    template <class SceneType> SceneType& add()
    {
        SceneType* const scene = new SceneType();
        scene->Init(context.ptr(), &audio);
        UI::SceneManager::Instance()->RegisterScene(*scene);
        return *scene;
    }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            driver.Frame(context.ptr(), Frame);
        }
    }

    // Frames until the stack holds that many scenes; false after the limit.
    bool framesUntilStackOf(int size, int limit = 120)
    {
        for (int i = 0; i < limit && UI::SceneManager::Instance()->GetSceneStack().size() != size; ++i)
        {
            frames(1);
        }
        return UI::SceneManager::Instance()->GetSceneStack().size() == size;
    }

    // A finger down and up at the point, with frames between, then frames for the press to complete.
    void tap(int x, int y, int after = 20)
    {
        driver.TouchBegan({++m_touch, x, y});
        frames(2);
        driver.TouchEnded({m_touch, x, y});
        frames(after);
    }

    void key(framework::App::KeyType code, int after = 2)
    {
        driver.KeyDown(code);
        frames(after);
    }

    // The names of the stacked scenes, from the root.
    static std::vector<std::string> stack()
    {
        std::vector<std::string> names;
        for (UI::Scene* const scene : UI::SceneManager::Instance()->GetSceneStack())
        {
            names.push_back(scene->GetName().c_str());
        }
        return names;
    }

    // The pixel at (x, y) of the last frame, y counted from the top.
    test::GlesContext::Rgba at(int x, int y) const { return gl.pixel(x, Height - 1 - y); }

    // The last frame as a PNG picture.
    void screenshot(const std::string& path) const
    {
        std::vector<unsigned char> rgba(static_cast<size_t>(Width) * Height * 4);
        for (int y = 0; y < Height; ++y)
        {
            for (int x = 0; x < Width; ++x)
            {
                const test::GlesContext::Rgba pixel = at(x, y);
                std::copy(pixel.begin(), pixel.end(),
                          rgba.begin() + (static_cast<size_t>(y) * Width + x) * 4);
            }
        }
        tools::PngFile::write(path, Width, Height, rgba.data());
    }

    // The file of the data folder, read whole; empty when missing.
    std::string dataFile(const std::string& name) const
    {
        std::ifstream in(data.path() + "/" + name, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // Replaces the link of a tree folder below "Data" by a real folder of links to its files, so that
    // the test may change them.
    std::string ownFolder(const std::string& folder) const
    {
        namespace fs = std::filesystem;
        const fs::path mine = fs::path(assets.path()) / "Data" / folder;
        const fs::path tree = fs::path(LU4M_ASSET_TREE) / "Data" / folder;
        fs::remove(mine);
        fs::create_directory(mine);
        for (const fs::directory_entry& entry : fs::directory_iterator(tree))
        {
            fs::create_symlink(entry.path(), mine / entry.path().filename());
        }
        return mine.string();
    }

    test::GlesContext gl{Width, Height};
    UI::SceneDriver driver;

private:
    void linkTree() const
    {
        namespace fs = std::filesystem;
        const fs::path mine = fs::path(assets.path()) / "Data";
        fs::create_directory(mine);
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(LU4M_ASSET_TREE) / "Data"))
        {
            fs::create_symlink(entry.path(), mine / entry.path().filename());
        }
    }

    // The common group and the menus' group, as start-up and the way back from a level load them, and
    // the two screens that the application makes itself.
    void loadMenus()
    {
        UI::ResourceProxy* const proxy = UI::ResourceProxy::Instance();
        proxy->Initialize(context.ptr(), std::make_unique<UI::ResourceGroups>());
        UI::SceneManager::Instance()->Init(context.ptr());
        proxy->Load(UI::ResourceProxy::LOAD_COMMON);
        proxy->Load(UI::ResourceProxy::LOAD_MENUS);
        add<UI::LevelSelectionScene>();
        add<UI::LevelLoadingScene>();
    }

    lang::String m_previousProfile;
    int m_touch = 0;
};

} // namespace screentest

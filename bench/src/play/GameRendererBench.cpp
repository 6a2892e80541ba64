// The world layers of the heaviest fixture level drawn by the world renderer, one flush per item layer,
// beside one batch of as many quads drawn through the sprite batcher; both end with glFinish and count
// per quad, so that their ratio is the cost of flushing layer by layer.
#include "EglSurface.h"
#include "crypto/KeyStore.h"
#include "gr/GLFunctions.h"
#include "io/AppDataInputStream.h"
#include "play/render/GameRenderState.h"
#include "play/render/GameRenderer.h"
#include "play/render/GraphicsDevice.h"
#include "play/render/SpriteRenderer.h"
#include "play/resources/GameResources.h"
#include "shell/GameParams.h"
#include "support/FrameGlCounts.h"
#include "world/GamePhysicsUtils.h"
#include "world/GameState.h"
#include "world/LevelLayoutUtils.h"
#include "world/LevelRunUtils.h"
#include "world/base/ActionQueue.h"
#include "world/items/WorldStateUtils.h"
#include "world/records/CountedArrayStorage.h"
#include "world/records/VisualWorldState.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

namespace
{

const int MaxQuads = 2048;

using Vertices = zq::CountedArrayStorage<zq::SpriteVertex, MaxQuads * 4>;
using Indices = zq::CountedArrayStorage<unsigned short, MaxQuads * 6>;

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// The heaviest fixture level in its simulation world on a phone screen, with an items page of the
// tree's frame list over a blank sheet.
struct Scene
{
    host::EglSurface surface;
    std::unique_ptr<zq::GameState> state;
    std::unique_ptr<zq::GameResources> resources = std::make_unique<zq::GameResources>();
    std::unique_ptr<zq::VisualWorldState> visual = std::make_unique<zq::VisualWorldState>();
    std::unique_ptr<zq::GraphicsDevice> device;
    std::unique_ptr<Vertices> vertices = std::make_unique<Vertices>();
    std::unique_ptr<Indices> indices = std::make_unique<Indices>();
    zq::ActionQueue queue;
    zq::GameRenderState render;
    std::filesystem::path folder;
    int quads = 0;
    bench::FrameGlCounts counts;

    Scene()
    {
        if (!surface.create(1024, 768))
        {
            Fail("no GL context", surface.error().c_str());
        }
        device = std::make_unique<zq::GraphicsDevice>();
        const std::string source = LU4M_SOURCE_DIR;
        const std::string frames = ReadFile(source + "/assets/Common/Game/GameItems.plist");
        zq::deriveScreenParameters(1024, 768, 0);
        if (!crypto::KeyStore::load(ReadFile(source + "/assets/config/keys.txt").c_str()) ||
            !zq::LevelRunUtils::LoadItemTemplates(frames.c_str()))
        {
            Fail("cannot read", "the keys or the item frame list");
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "renderer-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
        {
            Fail("no temporary folder", pattern.c_str());
        }
        folder = pattern;
        std::error_code error;
        std::filesystem::copy_file(std::string(LU4M_WORLD_FIXTURES_DIR) + "/heavy_pile.plist",
                                   folder / "level.plist", error);
        io::AppDataInputStream::setRootPath(folder.string().c_str());
        state = std::make_unique<zq::GameState>();
        if (error || !zq::LevelLayoutUtils::LoadLevel(state.get(), "level", -1, false))
        {
            Fail("cannot load", "heavy_pile");
        }
        zq::GamePhysicsUtils::CreateWorld(*state, queue, zq::PhysicsMode::Simulation);

        zq::SpritePage& page = resources->itemsPage;
        page.texture.CreateBlank(1024, 1024, zq::TextureFormat::RGBA8888, false);
        const std::regex frame("\\{\\{(\\d+),(\\d+)\\},\\{(\\d+),(\\d+)\\}\\}");
        for (std::sregex_iterator it(frames.begin(), frames.end(), frame), end;
             it != end && page.frames.count < zq::SpritePage::MaxFrames; ++it)
        {
            const float x = std::stof((*it)[1]);
            const float y = std::stof((*it)[2]);
            page.frames.elements[page.frames.count++] =
                zq::Frame{zq::Rect{y + std::stof((*it)[4]), y, x, x + std::stof((*it)[3])}};
        }
        render.viewport = zq::GameRenderer::WorldViewport();
        render.pixelToMeters = zq::WorldStateUtils::GetPixelToMetersFactor(state->world);
        render.floorOffset = render.pixelToMeters * zq::GameParams::FloorHeightInPixels;
        render.manipulationScale = 1.0f;

        // One counted pass gives the number of quads, draws, binds and unbinds of a frame; it follows a
        // first frame, so that what one frame leaves set counts as the next one finds it.
        DrawWorld();
        counts = bench::FrameGlCounts::of([this] { DrawWorld(); });
        quads = counts.quads;
        if (quads <= 0 || quads > MaxQuads)
        {
            Fail("unexpected quad count", std::to_string(quads).c_str());
        }
    }

    ~Scene()
    {
        zq::GamePhysicsUtils::DestroyWorld(state->world);
        resources->itemsPage.Unload();
        io::AppDataInputStream::setRootPath("");
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    [[noreturn]] static void Fail(const char* what, const char* detail)
    {
        std::fprintf(stderr, "%s: %s\n", what, detail);
        std::exit(1);
    }

    void DrawWorld()
    {
        zq::GameRenderer::RenderWorld(render, *device, state->world, *visual, *resources);
        gr::GLFunctions::load().glFinish();
    }

    // As many quads of the items page's first frame, the billiards ball that fills most of the pile, in
    // one batch.
    void DrawOneBatch()
    {
        for (int i = 0; i < quads; ++i)
        {
            zq::SpriteRenderer::AddQuadCenteredAt(*vertices, *indices, 0,
                                                  zq::Vec2{0.02f * static_cast<float>(i % 150), 0.5f},
                                                  resources->itemsPage, render.pixelToMeters);
        }
        zq::SpriteRenderer::Render(*vertices, *indices, resources->itemsPage.texture,
                                   zq::BlendingType::PremultipliedAlpha, *device);
        gr::GLFunctions::load().glFinish();
    }
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

// Draws a frame the given way, counting its quads.
void Run(benchmark::State& bench, void (Scene::*draw)())
{
    Scene& scene = TheScene();
    for (auto _ : bench)
    {
        (scene.*draw)();
    }
    bench.SetItemsProcessed(bench.iterations() * scene.quads);
    bench.counters["quads"] = scene.quads;
}

// The world frame's counts, with its texture binds and unbinds beside its draw calls.
void BM_RenderWorldHeaviestLevel(benchmark::State& bench)
{
    Run(bench, &Scene::DrawWorld);
    const Scene& scene = TheScene();
    bench.counters["draws"] = scene.counts.draws;
    bench.counters["binds"] = scene.counts.binds;
    bench.counters["unbinds"] = scene.counts.unbinds;
}

BENCHMARK(BM_RenderWorldHeaviestLevel);

void BM_OneBatchOfAsManyQuads(benchmark::State& bench)
{
    Run(bench, &Scene::DrawOneBatch);
}
BENCHMARK(BM_OneBatchOfAsManyQuads);

} // namespace

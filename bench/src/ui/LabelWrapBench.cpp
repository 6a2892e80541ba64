// A label's wrapping of dialog-sized texts (200 to 500 bytes) into a 300-pixel frame beside one width
// measurement of the same text with the same font: the wrapping measures every word and every row it
// tries, so it should stay within a small multiple of the one measurement.
#include "EglSurface.h"
#include "JniRecords.h"
#include "common/HostRenderer.h"
#include "common/PngFile.h"
#include "game/BitmapFont.h"
#include "gr/EGL_Context.h"
#include "lang/Ptr.h"
#include "screens/ResourceGroups.h"
#include "support/FontFile.h"
#include "support/Ratio.h"
#include "ui/resources/ResourceProxy.h"
#include "ui/widgets/LabelView.h"

#include <benchmark/benchmark.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

// The host serving a font of the lower-case letters, space and full stop (4 to 8 pixels wide) from the
// common assets, the proxy that loads it and a 300-pixel label in that font.
struct Scene
{
    host::EglSurface surface;
    std::string folder;
    std::unique_ptr<tools::HostRenderer> renderer;
    lang::Ptr<gr::Context> context;
    game::BitmapFont* font = nullptr;
    UI::LabelView label;

    Scene()
    {
        if (!surface.create(64, 64))
        {
            std::fprintf(stderr, "no GL context: %s\n", surface.error().c_str());
            std::exit(1);
        }
        folder = (std::filesystem::temp_directory_path() / "lu4m-label-bench").string();
        const std::string common = folder + "/Data/Common";
        std::filesystem::create_directories(common);
        std::vector<unsigned char> pixels(256 * 16 * 4, 255);
        tools::PngFile::write(common + "/FONT_1.png", 256, 16, pixels.data());
        bench::writeFontFile(
            common + "/FONT_1.dat", "FONT_1.png", "abcdefghijklmnopqrstuvwxyz .", 8,
            [](int i) { return 4 + i % 5; }, 18);

        renderer = std::make_unique<tools::HostRenderer>(folder, folder);
        s_env = renderer->env();
        s_activityObject = renderer->object();
        context = gr::EGL_createContext(64, 64, gr::Context::ORIENTATION_0);
        UI::ResourceProxy* const proxy = UI::ResourceProxy::Instance();
        proxy->Initialize(context.ptr(), std::make_unique<UI::ResourceGroups>());
        proxy->CreateBitmapFont("FONT_1.dat", true);
        font = proxy->GetFont("FONT_1");
        label.Init(UIRect{0, 0, 300, 400});
        label.SetFont("FONT_1");
    }

    ~Scene()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

Scene& scene()
{
    static Scene instance;
    return instance;
}

// Words of 2 to 9 letters up to the length, in sentences.
lang::String dialogText(int bytes)
{
    std::string text;
    for (int word = 0; static_cast<int>(text.size()) < bytes; ++word)
    {
        if (!text.empty())
        {
            text += word % 9 == 0 ? ". " : " ";
        }
        for (int letter = 0; letter < 2 + (word * 5) % 8; ++letter)
        {
            text += static_cast<char>('a' + (word * 7 + letter * 3) % 26);
        }
    }
    text.resize(static_cast<size_t>(bytes));
    return text.c_str();
}

void BM_LabelWrapText(benchmark::State& state)
{
    Scene& s = scene();
    const lang::String text = dialogText(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        s.label.WrapText(text);
        benchmark::DoNotOptimize(s.label.GetRows().size());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LabelWrapText)->Arg(200)->Arg(350)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_FontStringWidth(benchmark::State& state)
{
    Scene& s = scene();
    const lang::String text = dialogText(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(s.font->getStringWidth(text, 0, INT_MAX));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FontStringWidth)->Arg(200)->Arg(350)->Arg(500)->Unit(benchmark::kMicrosecond);

const bench::Ratio ratios[] = {{"BM_LabelWrapText", "BM_FontStringWidth", 10.0}};

} // namespace

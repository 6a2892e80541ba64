// Shows scenes of a layout through the UI toolkit, driven as the application object will drive it, in
// an in-process host without a display, and prints one JSON line per event:
//   ui-gallery [--assets DIR] [--layout NAME] [--groups LIST] [--scene NAME] [--width W --height H]
//              [--frames N] [--locale CODE] [--wav FILE] [--script FILE] [--screenshot FRAME:PATH]...
#include "GalleryApp.h"
#include "GalleryObserver.h"
#include "InProcessHost.h"
#include "common/ToolOptions.h"
#include "framework/init.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace
{

const char* const Usage =
    "usage: ui-gallery [options]\n"
    "  --layout NAME             the layout XML/NAME.xml of the common assets (default: "
    "UIGallery)\n"
    "  --groups LIST             the screens' resource groups to load, in order, as 0,1\n"
    "  --scene NAME              the scene to root: one the groups register, SplashScene or\n"
    "                            LevelLoadingScene\n";

// Prints each event as a JSON line stamped with the frame it happened in.
class JsonLines : public gallery::GalleryObserver
{
public:
    void StackChanged(const lang::Array<lang::String>& scenes) override
    {
        std::string names;
        for (const lang::String& scene : scenes)
        {
            names += (names.empty() ? "" : ",") + quoted(scene.c_str());
        }
        std::printf("{\"frame\":%d,\"event\":\"stack\",\"scenes\":[%s]}\n", frame, names.c_str());
        std::fflush(stdout);
    }

    void Tapped(const lang::String& view) override { print("tap", view, ""); }
    void Reported(const char* event, const lang::String& view) override { print(event, view, ""); }
    void PageTurned(const lang::String& view, int page) override
    {
        print("page", view, ",\"page\":" + std::to_string(page));
    }
    void TextTyped(const lang::String& view, const lang::String& text) override
    {
        print("text", view, ",\"text\":" + quoted(text.c_str()));
    }

    int frame = 0;

private:
    // The event of the view, with the JSON members of extra after its name.
    void print(const char* event, const lang::String& view, const std::string& extra) const
    {
        std::printf("{\"frame\":%d,\"event\":\"%s\",\"view\":%s%s}\n", frame, event,
                    quoted(view.c_str()).c_str(), extra.c_str());
        std::fflush(stdout);
    }

    static std::string quoted(const std::string& text)
    {
        std::string out = "\"";
        for (const char c : text)
        {
            if (c == '"' || c == '\\')
            {
                out += '\\';
                out += c;
            }
            else if (static_cast<unsigned char>(c) < 0x20)
            {
                char escaped[8];
                std::snprintf(escaped, sizeof(escaped), "\\u%04x", c);
                out += escaped;
            }
            else
            {
                out += c;
            }
        }
        return out + "\"";
    }
};

// A layout name stays one file name of the layout folder.
bool isLayoutName(const std::string& name)
{
    if (name.empty() || name.size() > 64)
    {
        return false;
    }
    for (const char c : name)
    {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '_' || c == '-';
        if (!allowed)
        {
            return false;
        }
    }
    return true;
}

// Comma-separated group numbers 0 to 13.
bool parseGroups(const std::string& text, lang::Array<int>& groups)
{
    size_t start = 0;
    while (start <= text.size())
    {
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string word = text.substr(start, comma - start);
        if (word.empty() || word.size() > 2 || word.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(word) > 13)
        {
            return false;
        }
        groups.add(std::stoi(word));
        start = comma + 1;
    }
    return true;
}

int fail(const std::string& message)
{
    std::fprintf(stderr, "ui-gallery: %s\n", message.c_str());
    return 1;
}

} // namespace

// The game's start-up hooks, made the gallery's in this binary.
namespace framework
{

void configure(App::Configuration&, OSInterface&) {}

App* init(OSInterface* os, gr::Context* context)
{
    return gallery::GalleryApp::Create(os, context);
}

} // namespace framework

int main(int argc, char** argv)
{
    tools::InProcessHost::Options options;
    options.assets = LU4M_ASSETS_DIR;
    std::string layout = "UIGallery";
    lang::Array<int> groups;
    std::string scene;
    try
    {
        tools::ToolOptions line(argc, argv);
        // The gallery's own values are checked whole: a missing one is refused as a wrong one.
        const auto ownValue = [&line] { return line.more() ? line.next() : std::string(); };
        while (line.more())
        {
            if (tools::InProcessHost::ParseOption(line, options))
            {
                continue;
            }
            const std::string option = line.next();
            if (option == "--help")
            {
                std::printf("%s%s", Usage, tools::InProcessHost::OptionsUsage());
                return 0;
            }
            if (option == "--layout")
            {
                layout = ownValue();
                if (!isLayoutName(layout))
                {
                    return fail("--layout takes a name of letters, digits, '_' and '-'");
                }
            }
            else if (option == "--groups")
            {
                if (!parseGroups(ownValue(), groups))
                {
                    return fail("--groups takes group numbers 0 to 13 separated by commas");
                }
            }
            else if (option == "--scene")
            {
                scene = ownValue();
                if (!isLayoutName(scene))
                {
                    return fail("--scene takes a scene name of letters, digits, '_' and '-'");
                }
            }
            else
            {
                return fail(tools::ToolOptions::unknown(option, "see --help").what());
            }
        }
    }
    catch (const tools::ToolError& error)
    {
        return fail(error.what());
    }

    JsonLines lines;
    gallery::GalleryApp::Configure(layout.c_str(), &lines);
    gallery::GalleryApp::ConfigureScreens(groups, scene.c_str());
    try
    {
        // The gallery never asks to quit: a run the library ends is a failed frame.
        const tools::InProcessHost::Ending ending =
            tools::InProcessHost(options).Run([&lines](int frame) { lines.frame = frame; });
        if (ending.byLibrary)
        {
            return fail("frame " + std::to_string(lines.frame) + " failed" +
                        (ending.failure.empty() ? "" : ": " + ending.failure));
        }
    }
    catch (const std::exception& error)
    {
        const lang::String& reason = gallery::GalleryApp::CreationError();
        return fail(reason.length() > 0 ? reason.c_str() : error.what());
    }
    return 0;
}

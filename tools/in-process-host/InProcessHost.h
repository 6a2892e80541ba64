#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tools
{

class HostRenderer;
class ToolOptions;

// Runs the library's entry-layer exports, linked into this binary, as the desktop host runs the shared
// library: on the host's headless EGL pbuffer, with a host renderer over the asset and data folders in
// the process's Java VM, the host classes' native methods bound to the exports, the frames of a host
// script played by the host's own script parser, 1/60 s of the library's clock per frame, and PNG
// pictures of the frames asked for. The binary's framework::init makes the application.
class InProcessHost
{
public:
    struct Options
    {
        // The asset tree the host serves.
        std::string assets;
        // Empty: a fresh temporary folder, removed afterwards.
        std::string dataDir;
        int width = 1024;
        int height = 768;
        int frames = 600;
        // A host script (lu4m-host --script); empty for none.
        std::string script;
        // Frame to pictures taken after it.
        std::map<int, std::vector<std::string>> screenshots;
        // Where the host's audio peer records the mixed sound; empty drops it.
        std::string wav;
        // The Java default locale as ll or ll_CC; empty keeps the VM's.
        std::string locale;
        // Hears each of a frame's tool commands of the script ("button 3", "dump"), in script order,
        // after the frame's host commands are handed over and before the frame runs; unset ignores them.
        std::function<void(const std::string& command)> toolCommand;
    };

    // Takes the host option that is the next word of the command line, and its value: false when the
    // next word is none of them; ToolError saying what is wrong with one that is.
    static bool ParseOption(ToolOptions& line, Options& options);
    // The lines of a tool's usage text that describe them.
    static const char* OptionsUsage();

    // How a run ended.
    struct Ending
    {
        // The library ended the run itself: it quit, or a frame failed.
        bool byLibrary = false;
        // What the library said ended it when a frame failed; empty when it quit or ran to the last frame.
        std::string failure;
    };

    explicit InProcessHost(const Options& options);

    // Initialises the library, runs the frames until the last, a script's quit or the library's end,
    // and shuts the library down; beforeFrame hears each frame's number before the frame's input.
    // std::runtime_error, naming the problem, when the surface, the VM, the script, a picture or the
    // library's initialisation fails (with the library's message for the last).
    Ending Run(const std::function<void(int frame)>& beforeFrame);

    // For beforeFrame during a run, as the host's own script would: a touch (0 down, 1 up, 2 move) or a
    // key (an Android key code) handed to the library before the frame runs, and a picture of the frame
    // once it has run. std::logic_error outside a run.
    void Touch(int action, float x, float y) const;
    void Key(int code, bool down) const;
    void Picture(const std::string& path);
    // Ends the run after the frame under way.
    void Stop() { m_stopping = true; }

private:
    const HostRenderer& running() const;

    Options m_options;
    // The renderer of the run under way, null between runs.
    const HostRenderer* m_running = nullptr;
    std::vector<std::string> m_pictures;
    bool m_stopping = false;
};

} // namespace tools

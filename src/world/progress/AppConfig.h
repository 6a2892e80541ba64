#pragma once

#include "lang/String.h"

namespace zq
{

// Names of the game's files and folders in the writable data directory.
struct AppConfig
{
    static const char* const GameProgressFile;
    static const char* const SolutionsDir;
    static const char* const SandboxDir;
    static const char* const DownloadedDir;
    static const char* const FeaturedDir;
    // The per-profile state folders are "Profile{0}" inside this one.
    static const char* const StateDir;

    // The level server's base address, "http://host" or "http://host:port" without a trailing slash; a
    // setting, empty until the servers file was read, so that nothing is asked of a built-in host.
    static lang::String Server;
    // Sets Server from the servers file's settings text ("level_server = http://host:port"). False, with
    // Server unchanged, unless the text holds exactly that setting in that form.
    static bool LoadServers(const lang::String& text);
};

} // namespace zq

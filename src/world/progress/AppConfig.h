#pragma once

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
};

} // namespace zq

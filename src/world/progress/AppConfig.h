#pragma once

#include "lang/String.h"

namespace zq
{

// Names of the game's files and folders in the writable data directory, and the addresses of the
// servers the game talks to.
struct AppConfig
{
    static const char* const GameProgressFile;
    // The solution cache list, in the solutions folder.
    static const char* const SolutionCacheListFile;
    static const char* const SolutionsDir;
    static const char* const SandboxDir;
    static const char* const DownloadedDir;
    static const char* const FeaturedDir;
    // The per-profile state folders are "Profile{0}" inside this one.
    static const char* const StateDir;
    // The environment variable that may name a servers file whose settings replace the shipped ones.
    static const char* const ServersVariable;

    // Settings, empty until the servers file was read, so that nothing is asked of a built-in host.
    // The level server's base address, "http://host" or "http://host:port" without a trailing slash.
    static lang::String Server;
    // Base addresses, plain or secure HTTP, of the news page's server and of the link-redirect page.
    static lang::String ContentServer;
    static lang::String LinkRedirect;
    // The 18 characters that the news page's title must equal for the page to be shown.
    static lang::String NewsMarker;
    // Whole addresses of the two social pages.
    static lang::String FacebookPage;
    static lang::String TwitterPage;
    // The link-redirect page's name of the trailer video.
    static lang::String Trailer;

    // Sets the server settings from a servers file's settings text ("level_server = http://host:port",
    // "content_server", "link_redirect", "news_marker", "facebook_page", "twitter_page", "trailer"):
    // every one of them when complete, else those the text names. False, with every setting unchanged,
    // for a missing (when complete) or unknown name or a value out of its form.
    static bool LoadServers(const lang::String& text, bool complete);
    // The settings of the file named by the environment variable ServersVariable replace the loaded
    // ones. True when the variable is unset or empty, or the file was read and taken; false, with the
    // settings unchanged, when it cannot be read or LoadServers refuses it.
    static bool LoadServersOverride();
};

} // namespace zq

// The stand-in level server:
//
//   level-server --root DIR [--port P] [--seed DIR] [--keys FILE]
//
// Listens on 127.0.0.1 (port 0, the default: any free one), prints its base address as its first line and
// answers until it is stopped (SIGINT or SIGTERM). --seed stores the level files of a folder as player
// "android" and lists them as the featured pack.

#include "LevelServer.h"
#include "common/ToolOptions.h"
#include "crypto/KeyStore.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace
{

std::atomic<bool> stopping{false};

void stop(int)
{
    stopping = true;
}

int usage()
{
    std::fputs("usage: level-server --root DIR [--port P] [--seed DIR] [--keys FILE]\n", stderr);
    return 2;
}

// A port from 0 to 65535.
bool parsePort(const std::string& text, int& port)
{
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || value < 0 || value > 65535)
    {
        return false;
    }
    port = static_cast<int>(value);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::string root;
    std::string seed;
    std::string keys = LU4M_KEYS_FILE;
    int port = 0;
    try
    {
        tools::ToolOptions line(argc, argv);
        std::string portText;
        while (line.more())
        {
            if (line.take("--port", portText))
            {
                if (!parsePort(portText, port))
                {
                    return usage();
                }
            }
            else if (!(line.take("--root", root) || line.take("--seed", seed) || line.take("--keys", keys)))
            {
                throw tools::ToolOptions::unknown(line.next());
            }
        }
    }
    catch (const tools::ToolError&)
    {
        return usage();
    }
    if (root.empty())
        return usage();
    std::string text;
    if (!tools::ToolOptions::readFile(keys, text) || !crypto::KeyStore::load(text.c_str()))
    {
        std::fprintf(stderr, "level-server: keys file %s holds no valid keys\n", keys.c_str());
        return 1;
    }
    try
    {
        tools::LevelServer server(root, port);
        if (!seed.empty())
            server.Seed(seed);
        std::signal(SIGINT, stop);
        std::signal(SIGTERM, stop);
        std::printf("%s\n", server.BaseUrl().c_str());
        std::fflush(stdout);
        server.Serve(stopping);
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "level-server: %s\n", error.what());
        return 1;
    }
    return 0;
}

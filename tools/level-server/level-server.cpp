// The stand-in level server:
//
//   level-server --root DIR [--port P] [--seed DIR] [--keys FILE]
//
// Listens on 127.0.0.1 (port 0, the default: any free one), prints its base address as its first line and
// answers until it is stopped (SIGINT or SIGTERM). --seed stores the level files of a folder as player
// "android" and lists them as the featured pack.

#include "LevelServer.h"
#include "crypto/KeyStore.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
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

} // namespace

int main(int argc, char** argv)
{
    std::string root;
    std::string seed;
    std::string keys = LU4M_KEYS_FILE;
    int port = 0;
    for (int i = 1; i < argc; i += 2)
    {
        if (i + 1 >= argc)
            return usage();
        const std::string option = argv[i];
        if (option == "--root")
            root = argv[i + 1];
        else if (option == "--seed")
            seed = argv[i + 1];
        else if (option == "--keys")
            keys = argv[i + 1];
        else if (option == "--port")
        {
            char* end = nullptr;
            const long value = std::strtol(argv[i + 1], &end, 10);
            if (*end != '\0' || value < 0 || value > 65535)
                return usage();
            port = static_cast<int>(value);
        }
        else
            return usage();
    }
    if (root.empty())
        return usage();
    std::ifstream in(keys, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in || !crypto::KeyStore::load(text.str().c_str()))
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

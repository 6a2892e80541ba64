#pragma once

#include "common/LevelServerChild.h"
#include "support/TempDir.h"

#include <string>

namespace test
{

// The stand-in level server as a child process over a fresh root, seeded with a folder of level files,
// and a servers file naming it for $LU4M_SERVERS. Stopped with the object.
class LevelServerProcess
{
public:
    explicit LevelServerProcess(const std::string& seed)
        : m_child(std::string(LU4M_BIN_DIR) + "/level-server", root.path(), seed),
          base(m_child.base()), servers(m_files.write("servers.txt", m_child.serversLine()))
    {
    }

    LevelServerProcess(const LevelServerProcess&) = delete;
    LevelServerProcess& operator=(const LevelServerProcess&) = delete;

    // True once the server printed its address.
    bool running() const { return m_child.running(); }

    TempDir root;

private:
    TempDir m_files;
    tools::LevelServerChild m_child;

public:
    // "http://127.0.0.1:PORT".
    std::string base;
    // The servers file naming the server.
    std::string servers;
};

} // namespace test

#pragma once

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace test
{

// The stand-in level server as a child process over a fresh root, seeded with a folder of level files,
// and a servers file naming it for $LU4M_SERVERS. Stopped with the object.
class LevelServerProcess
{
public:
    explicit LevelServerProcess(const std::string& seed)
    {
        int out[2];
        if (pipe(out) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0)
        {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            const std::string binary = std::string(LU4M_BIN_DIR) + "/level-server";
            execl(binary.c_str(), binary.c_str(), "--root", root.path().c_str(), "--seed", seed.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        char c = 0;
        while (m_pid > 0 && read(out[0], &c, 1) == 1 && c != '\n')
            base += c;
        close(out[0]);
        servers = m_files.write("servers.txt", "level_server = " + base + "\n");
    }

    ~LevelServerProcess()
    {
        if (m_pid > 0)
        {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

    LevelServerProcess(const LevelServerProcess&) = delete;
    LevelServerProcess& operator=(const LevelServerProcess&) = delete;

    // True once the server printed its address.
    bool running() const { return base.find("http://127.0.0.1:") == 0; }

    TempDir root;
    // "http://127.0.0.1:PORT".
    std::string base;
    // The servers file naming the server.
    std::string servers;

private:
    TempDir m_files;
    pid_t m_pid = -1;
};

} // namespace test

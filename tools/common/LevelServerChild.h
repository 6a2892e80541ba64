#pragma once

#include <sys/types.h>

#include <string>

namespace tools
{

// The stand-in level server program as a child process on a loopback port of its choosing, over a root
// folder and seeded with a folder of level files as its featured pack. Stopped with the object.
class LevelServerChild
{
public:
    LevelServerChild(const std::string& binary, const std::string& root, const std::string& seed);
    ~LevelServerChild();
    LevelServerChild(const LevelServerChild&) = delete;
    LevelServerChild& operator=(const LevelServerChild&) = delete;

    // True once the server printed its address.
    bool running() const { return m_base.find("http://127.0.0.1:") == 0; }
    // "http://127.0.0.1:PORT", empty when it did not start.
    const std::string& base() const { return m_base; }
    // The line of a servers file that names it.
    std::string serversLine() const { return "level_server = " + m_base + "\n"; }

private:
    pid_t m_pid = -1;
    std::string m_base;
};

} // namespace tools

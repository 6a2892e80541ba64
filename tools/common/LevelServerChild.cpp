#include "common/LevelServerChild.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tools
{

LevelServerChild::LevelServerChild(const std::string& binary, const std::string& root, const std::string& seed)
{
    int out[2];
    if (pipe(out) != 0)
    {
        return;
    }
    m_pid = fork();
    if (m_pid == 0)
    {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(binary.c_str(), binary.c_str(), "--root", root.c_str(), "--seed", seed.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    // Its first line is its address; a server that fails to start closes the pipe at once.
    char c = 0;
    while (m_pid > 0 && read(out[0], &c, 1) == 1 && c != '\n')
    {
        m_base += c;
    }
    close(out[0]);
}

LevelServerChild::~LevelServerChild()
{
    if (m_pid > 0)
    {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
}

} // namespace tools

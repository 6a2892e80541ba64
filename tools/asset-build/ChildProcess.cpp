/*
 * Runs a program, waits for it to end and reports whether it succeeded; failing to start it
 * throws, while a bad exit returns false.
 */
#include "asset-build/ChildProcess.h"

#include "asset-build/BuildError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace assetbuild
{

bool ChildProcess::run(const std::vector<std::string>& arguments, const std::string& output)
{
    if (arguments.empty())
    {
        throw BuildError("no program to run");
    }
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (std::string& argument : copies)
    {
        // The spawn call wants writable, null-terminated strings; these pointers stay valid
        // because copies is not altered afterwards.
        argv.push_back(&argument[0]);
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!output.empty())
    {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    // The error number comes back as the result, not in errno.
    const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
    {
        throw BuildError("cannot run " + arguments[0] + ": " + std::strerror(failed));
    }
    int status = 0;
    // A signal can interrupt the wait while the child still runs, so EINTR waits again.
    while (waitpid(child, &status, 0) < 0)
    {
        if (errno != EINTR)
        {
            return false;
        }
    }
    // A child killed by a signal has no exit code and counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace assetbuild

#pragma once

#include <string>
#include <vector>

namespace assetbuild
{

// Runs a program with an argument vector and waits for it; no shell is ever between, so no argument can
// change what runs.
class ChildProcess
{
public:
    // The program is the first argument, looked up in PATH when it holds no slash. True when it ran and
    // exited with status 0; a program that cannot be started is a BuildError. With an output file, the
    // program's standard output goes there rather than to the build's.
    static bool run(const std::vector<std::string>& arguments, const std::string& output = "");
};

} // namespace assetbuild

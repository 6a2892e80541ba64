#pragma once

#include <string>
#include <vector>

namespace test
{

// The host's record of every call the library made into Java (com.kelto.lu4m.desktop.HostLog), read
// through the test's JVM.
std::vector<std::string> hostLog();
// Those of the lines that start with the prefix.
std::vector<std::string> hostLog(const std::string& prefix);
void clearHostLog();

} // namespace test

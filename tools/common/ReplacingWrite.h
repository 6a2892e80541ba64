#pragma once

#include <filesystem>
#include <string>

namespace tools
{

// Writes the file (creating its folders) through a temporary file and a rename, so that a reader never
// sees half of it; std::runtime_error when it cannot be written.
void WriteReplacing(const std::filesystem::path& path, const std::string& bytes);

} // namespace tools

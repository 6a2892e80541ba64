#pragma once

#include <functional>
#include <string>

namespace bench
{

// Writes a font resource file over the named image: one glyph per character, the i-th at x = i x cell, as
// wide as width(i), 16 pixels high with its baseline at 12.
void writeFontFile(const std::string& path, const char* image, const std::string& characters, int cell,
                   const std::function<int(int)>& width, int leading);

} // namespace bench

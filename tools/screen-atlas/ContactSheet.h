#pragma once

#include <string>
#include <vector>

namespace atlas
{

// The pictures of one screen size side by side, in rows, each scaled down to a cell of the same width
// with a numbered tab above it, so that the whole road can be looked at at once.
class ContactSheet
{
public:
    // Reads the pictures (PNG files) and writes the sheet to path as a PNG; false, with the reason, when
    // a picture cannot be read or the sheet cannot be written.
    static bool Write(const std::vector<std::string>& pictures, const std::string& path, int cellWidth,
                      int columns, std::string& error);
};

} // namespace atlas

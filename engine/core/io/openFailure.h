#pragma once

#include "io/IOException.h"

namespace io
{

// "Failed to open {0}" for a file that could not be opened for reading. A path longer than 128
// characters is shown as "... " and its last 124 characters, so the shown text stays 128 long.
IOException openFailure(const lang::String& path);

} // namespace io

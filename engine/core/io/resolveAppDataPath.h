#pragma once

#include "lang/String.h"

namespace io
{

// The full path of name inside the data directory root: the root as it is, a '/' unless it ends with one,
// and the name with its dot segments resolved as io::PathName resolves them. Throws io::IOException "Path
// outside the data directory: {0}" for every name while the root is empty, and for a name that is
// absolute or that leads out of the root through ".." segments, so nothing outside the root is reached
// through the app-data classes; a name too long for a path name raises the path name's exception.
lang::String resolveAppDataPath(const lang::String& root, const lang::String& name);

} // namespace io

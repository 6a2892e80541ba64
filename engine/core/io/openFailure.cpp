/*
 * Builds the exception for a file that did not open and leaves throwing it to the caller.
 */
#include "io/openFailure.h"

namespace io
{

namespace
{

const int LONGEST_SHOWN_PATH = 128;
const char ELLIPSIS[] = "... ";
const int ELLIPSIS_LENGTH = sizeof ELLIPSIS - 1;

} // namespace

IOException openFailure(const lang::String& path)
{
    if (path.length() <= LONGEST_SHOWN_PATH)
    {
        return IOException(lang::Format("Failed to open {0}", path));
    }
    // A path of 200 keeps 124, copied from offset 76.
    const int kept = LONGEST_SHOWN_PATH - ELLIPSIS_LENGTH;
    lang::String shown(ELLIPSIS);
    shown.append(path, path.length() - kept);
    return IOException(lang::Format("Failed to open {0}", shown));
}

} // namespace io

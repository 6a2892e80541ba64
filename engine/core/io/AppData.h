#pragma once

#include "lang/String.h"

namespace io
{

// Operations on the writable app-data directory. Names are relative to its root; a name that would
// resolve outside the root, and every name while no root is set, gets a false or empty result and
// touches nothing.
// Deletes run in the background, but every write and directory creation first completes the deletes
// requested before it, so an earlier delete never removes newer content.
class AppData
{
public:
    // The full path of name, formed exactly like the paths of the app-data streams; empty outside the
    // root. The first call for a root proves it writable by creating "rootpath.test" there, which is
    // then deleted again.
    static lang::String getFullPath(const lang::String& name);
    // True for a file or a directory.
    static bool Exists(const lang::String& name);
    // Creates every missing directory along path with mode 0774; false when path is not a directory
    // afterwards.
    static bool CreateDirectory(const lang::String& path);
    // Copies a file through a replacing write; false after any failure, the destination then unchanged.
    static bool Copy(const lang::String& source, const lang::String& destination);
    // Schedules the removal of name on a thread of its own and returns true at once (false
    // outside the root). Throws lang::Exception "Creating thread failed" when no thread can be started.
    static bool Delete(const lang::String& name);

    // Moves a finished temporary file over its target after every delete requested before; false when
    // the move failed. The app-data output stream replaces its target through this.
    static bool replace(const lang::String& temporaryPath, const lang::String& path);

    class DeleteTask;
};

} // namespace io

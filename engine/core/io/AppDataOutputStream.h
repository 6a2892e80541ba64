#pragma once

#include "io/OutputStream.h"

#include <cstdio>

namespace io
{

// Writes a file of the app-data directory without ever leaving it half written: the bytes go to the
// name with ".tmp" appended, which replaces the target only once every byte is safely on storage.
// Readers see the old content or the new one, never a part.
class AppDataOutputStream : public OutputStream
{
public:
    // Creates the temporary file afresh, never through a link standing at its name; the target is not
    // touched. Throws io::IOException
    // "Failed to open {0} for writing, with errno {1}", or "Path outside the data directory: {0}".
    explicit AppDataOutputStream(const lang::String& name);
    AppDataOutputStream(const AppDataOutputStream&) = delete;
    AppDataOutputStream& operator=(const AppDataOutputStream&) = delete;
    // Closes as close() does; a stream that dies while an exception propagates, or after a failed
    // write, removes its temporary file and leaves the target as it was.
    ~AppDataOutputStream() override;

    // Throws "Failed to write {1} bytes to {0}" when not every byte was taken, and after any earlier
    // failure or close, so that a partial file can never replace the target.
    void write(const void* data, int size) override;
    // The full path of the target.
    lang::String toString() const override;

    // Flushes, syncs and closes the temporary file, moves it over the target and syncs the directory.
    // True when the target holds the new content, synced before the move; the directory's sync follows
    // where the system allows it, and as nothing can undo the move it does not change the answer. When
    // a write or any step up to the move failed, the temporary file is removed, the target is as it was
    // and the result is false. Later calls give the same answer.
    bool close();

    // Set at initialisation and emptied at shut-down, while no stream is in use.
    static void setRootPath(const lang::String& root);
    static const lang::String& rootPath() { return m_rootPath; }

private:
    static lang::String m_rootPath;

    std::FILE* m_file;
    lang::String m_path;
    lang::String m_temporaryPath;
    bool m_failed;
    bool m_replaced;
    int m_uncaughtExceptions;
};

} // namespace io

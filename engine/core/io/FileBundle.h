#pragma once

#include "lang/Hashtable.h"
#include "lang/HashtableIterator.h"
#include "lang/String.h"

namespace io
{

// Where one packed file lives: the bundle file that holds it and its place there.
struct FileDescriptor
{
    lang::String bundle;
    int offset = 0;
    int size = 0;
};

// Index of files packed into larger bundle files, read from a text index of records "bundle, packed
// file, offset, size" separated by commas and line feeds. Lookups take the packed file's full path.
class FileBundle : public lang::Object
{
public:
    typedef lang::HashtableIterator<lang::String, FileDescriptor> Iterator;

    FileBundle();
    ~FileBundle() override;

    // Reads the index asset and adds its records, both names joined to baseDirectory; a later record
    // of the same file wins. Throws io::IOException "Failed to open {0}" when there is no index, and
    // io::DataCorruptedException "FileBundle corrupted" for an empty index or a record cut short; the
    // records before it are kept.
    void parseIndex(const lang::String& indexFile, const lang::String& baseDirectory);
    // Enters or replaces the descriptor of file.
    void addFile(const lang::String& file, const lang::String& bundle, int offset, int size);

    bool containsFile(const lang::String& file) const;
    // Each throws lang::Exception "File not found in bundle" for a file that is not in the index.
    int getOffset(const lang::String& file) const;
    int getSize(const lang::String& file) const;
    const lang::String& getBundle(const lang::String& file) const;

    // The entries in table order.
    Iterator begin() const { return Iterator(m_files); }
    Iterator end() const { return Iterator(); }

private:
    const FileDescriptor& descriptorOf(const lang::String& file) const;

    lang::Hashtable<lang::String, FileDescriptor> m_files;
};

} // namespace io

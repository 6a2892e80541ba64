/*
 * Builds a table from packed file to its place in a bundle and answers lookups from it. parseIndex
 * loads the whole index into memory, cuts it into fields with nextField and hands each complete
 * record to addFile. The getters all go through descriptorOf, which throws for an unknown file, so
 * containsFile is the way to ask without an exception.
 */
#include "io/FileBundle.h"

#include "io/DataCorruptedException.h"
#include "io/FileInputStream.h"
#include "io/PathName.h"
#include "lang/Array.h"
#include "lang/Exception.h"
#include "lang/Integer.h"

namespace io
{

namespace
{

bool isSeparator(char c)
{
    return c == ',' || c == '\n';
}

// The next field after cursor, where a run of separators counts as one; false at the end of the text.
bool nextField(const char*& cursor, lang::String& field)
{
    // The terminating zero is not a separator, so this loop cannot run past the end of the text.
    while (isSeparator(*cursor))
    {
        ++cursor;
    }
    if (*cursor == 0)
    {
        return false;
    }
    const char* const start = cursor;
    while (*cursor != 0 && !isSeparator(*cursor))
    {
        ++cursor;
    }
    field.assign(start, static_cast<unsigned>(cursor - start));
    return true;
}

[[noreturn]] void throwCorrupted()
{
    throw DataCorruptedException(lang::Format("FileBundle corrupted"));
}

} // namespace

FileBundle::FileBundle() = default;

FileBundle::~FileBundle() = default;

void FileBundle::parseIndex(const lang::String& indexFile, const lang::String& baseDirectory)
{
    FileInputStream index(indexFile);
    const int length = index.available();
    // The index is C text: a zero byte, the one added or one inside, ends it.
    lang::Array<char> text;
    // One byte more than the file, for the zero that stops nextField.
    text.resize(length + 1);
    index.read(text.data(), length);
    text[length] = 0;

    const char* cursor = text.data();
    lang::String bundle;
    // Read ahead of the loop so that an index without any field counts as corrupted, while running
    // out of fields after a full record is the normal end. A trailing line feed is therefore
    // harmless.
    if (!nextField(cursor, bundle))
    {
        throwCorrupted();
    }
    do
    {
        lang::String file;
        lang::String offset;
        lang::String size;
        if (!nextField(cursor, file) || !nextField(cursor, offset) || !nextField(cursor, size))
        {
            throwCorrupted();
        }
        // With base directory left aside, "pack.bin,a.png,120,80" enters a.png as 80 bytes at
        // offset 120 of pack.bin. The joined path is the key, so lookups must use the same form.
        addFile(lang::String(PathName(baseDirectory, file).fullPath()),
                lang::String(PathName(baseDirectory, bundle).fullPath()),
                lang::Integer::parse(offset.c_str()), lang::Integer::parse(size.c_str()));
    } while (nextField(cursor, bundle));
}

void FileBundle::addFile(const lang::String& file, const lang::String& bundle, int offset, int size)
{
    // An existing entry is reused and all three of its fields are overwritten, so nothing of an
    // earlier record remains.
    FileDescriptor& descriptor = m_files[file];
    descriptor.bundle = bundle;
    descriptor.offset = offset;
    descriptor.size = size;
}

bool FileBundle::containsFile(const lang::String& file) const
{
    return m_files.containsKey(file);
}

int FileBundle::getOffset(const lang::String& file) const
{
    return descriptorOf(file).offset;
}

int FileBundle::getSize(const lang::String& file) const
{
    return descriptorOf(file).size;
}

const lang::String& FileBundle::getBundle(const lang::String& file) const
{
    return descriptorOf(file).bundle;
}

const FileDescriptor& FileBundle::descriptorOf(const lang::String& file) const
{
    if (!containsFile(file))
    {
        throw lang::Exception(lang::Format("File not found in bundle"));
    }
    return m_files.get(file);
}

} // namespace io

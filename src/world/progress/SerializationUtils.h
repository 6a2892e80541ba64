#pragma once

#include "lang/String.h"

namespace Containers
{
class DataDictionary;
}

namespace zq
{

struct GameProgress;

// Where the game's files live and how its saved data reaches them: paths of the asset tree and of the
// data directory, property-list files, and the per-profile binary progress file.
class SerializationUtils
{
public:
    // Asset paths
    static lang::String AllocPathFromBundle(const lang::String& name);
    // Below "Common/" when common, else below the asset profile's folder.
    static lang::String AllocPathFromBundleAssets(bool common, const lang::String& name);
    static lang::String AllocPathFromLevelThumbs(const lang::String& levelName);

    // Data-directory paths
    static lang::String AllocPathFromDocs(const lang::String& folder, const lang::String& name);
    static lang::String AllocSolutionsFilePath(const lang::String& name);
    static lang::String AllocSandboxFilePath(const lang::String& name);
    static lang::String AllocDownloadedFilePath(const lang::String& name);
    // Inside the profile's state folder "State/Profile{0}".
    static lang::String AllocStateFilePath(const lang::String& name, int profile);

    // Property-list files
    // What each reader accepts, far above any real file (a level of 126 tied items is about 190 KB): a
    // larger file is refused before it is read, so that a shared file cannot take the memory.
    static constexpr int MaxLevelFileBytes = 1 << 20;
    static constexpr int MaxLocationFileBytes = 1 << 18;
    static constexpr int MaxSettingsFileBytes = 1 << 18;
    // True once the enciphered file has replaced the old one; a failed write leaves the old file.
    static bool SaveDictionary(const Containers::DataDictionary& dictionary, const lang::String& path);
    // A new dictionary owned by the caller, or null when the file cannot be read or is larger than
    // maxBytes.
    static Containers::DataDictionary* LoadDictionary(const lang::String& path, bool fromAssets,
                                                      int maxBytes);
    // The same from the bytes of such a file, as they came from elsewhere; null when they are more than
    // maxBytes or are no enciphered property list.
    static Containers::DataDictionary* ParseDictionary(const lang::Array<unsigned char>& fileBytes,
                                                       int maxBytes);

    // The progress file
    // True once the file is in place; on failure the previous file stays.
    static bool Save(const GameProgress& progress, const lang::String& fileName, int profile);
    // True when the file was read. A missing or unreadable file gives false with a new record; an old
    // file whose checksum fails gives false with the record as read.
    static bool Load(GameProgress& progress, const lang::String& fileName, int profile);

    // Caches one title of a built-in level per call, in order; true once every chapter is done.
    static bool PreCacheLevelNames();
};

} // namespace zq

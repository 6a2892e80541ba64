/*
 * Builds the paths of assets and data-directory files and moves data between those files and
 * memory. Property lists are read within a size limit set by the caller. The progress record has a
 * format of its own: a tag, a version and the bytes of GameProgress as they lie in memory,
 * encrypted together, so that Save and Load must agree on every offset. PreCacheLevelNames is
 * separate from these and does its work in small steps, with its place kept in a static cursor
 * between calls.
 */
#include "world/progress/SerializationUtils.h"

#include "Containers/DataDictionary.h"
#include "crypto/KeyStore.h"
#include "io/AppDataInputStream.h"
#include "io/AppDataOutputStream.h"
#include "io/PathName.h"
#include "lang/AESUtil.h"
#include "lang/Array.h"
#include "lang/Debug.h"
#include "lang/Format.h"
#include "lang/Throwable.h"
#include "shell/DeviceParams.h"
#include "world/base/Crc32.h"
#include "world/levels/LocationInfo.h"
#include "world/progress/AppConfig.h"
#include "world/progress/GameProgress.h"
#include "world/progress/LevelInfoUtils.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/Storage.h"

#include <cstring>
#include <memory>

namespace zq
{

namespace
{

const char ProgressTag[4] = {'w', 'z', 'g', 'p'};
const int32_t ProgressVersion = 4;
// The one older format whose checksum is still tested on reading.
const int32_t ChecksummedVersion = 3;
// Four bytes of tag and four of version; the record starts at offset 8.
const int ProgressHeaderBytes = 8;
// The record is stored as it lies in memory, so a change to the fields of GameProgress or their
// order changes the file format.
const int ProgressPlainBytes = ProgressHeaderBytes + static_cast<int>(sizeof(GameProgress));
// Far above any progress file; a larger one is read as empty, so a hostile file cannot claim the memory.
const int MaxProgressFileBytes = 64 * 1024;

lang::String Join(const lang::String& directory, const lang::String& name)
{
    return io::PathName(directory, name).fullPath();
}

// Lowest byte first, whatever the machine's byte order: 4 is stored as 4, 0, 0, 0. GetInt32
// reverses it.
void PutInt32(unsigned char* destination, int32_t value)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
    {
        destination[i] = static_cast<unsigned char>(bits >> (8 * i));
    }
}

int32_t GetInt32(const unsigned char* source)
{
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
    {
        bits |= static_cast<uint32_t>(source[i]) << (8 * i);
    }
    return static_cast<int32_t>(bits);
}

// Takes a copy, so that zeroing the field leaves the caller's checksum alone. The field must be
// zero while summing, or the sum would depend on itself and never match on reading.
uint32_t ChecksumOf(GameProgress record)
{
    record.checksum = 0;
    return crc32(&record, static_cast<int>(sizeof record));
}

void ReadProgressFile(const lang::String& path, lang::Array<unsigned char>& bytes)
{
    io::AppDataInputStream stream(path);
    const int available = stream.available();
    bytes.resize(available <= MaxProgressFileBytes ? available : 0);
    int read = 0;
    // One read may deliver less than was asked for, so reading goes on until the buffer is full or
    // nothing more comes. The resize after the loop drops the part that was not filled.
    while (read < bytes.size())
    {
        const int count = stream.read(bytes.data() + read, bytes.size() - read);
        if (count <= 0)
        {
            break;
        }
        read += count;
    }
    bytes.resize(read);
}

// Where the start-up title caching stands between calls.
struct TitleCursor
{
    int location = 0;
    int level = 0;
    LocationInfo info;
};

// Built on first use and shared by all calls of PreCacheLevelNames.
TitleCursor& titleCursor()
{
    static TitleCursor cursor;
    return cursor;
}

} // namespace

// Asset paths

lang::String SerializationUtils::AllocPathFromBundle(const lang::String& name)
{
    return Join(Storage::GetApplicationPath(), name);
}

lang::String SerializationUtils::AllocPathFromBundleAssets(bool common, const lang::String& name)
{
    return Join(Storage::GetApplicationPath(), Join(common ? "Common/" : DeviceParams::AssetProfile, name));
}

lang::String SerializationUtils::AllocPathFromLevelThumbs(const lang::String& levelName)
{
    // The size appears in both folder and file name: level "x" at size 64 is
    // "LevelThumbnails_64/x_64.jpg".
    const int size = DeviceParams::LevelThumbProfile;
    const lang::String folder = lang::Format("LevelThumbnails_{0}", size).format();
    const lang::String file = lang::Format("{0}_{1}{2}", levelName, size, ".jpg").format();
    return Join(Storage::GetApplicationPath(), Join(folder, file));
}

// Data-directory paths

lang::String SerializationUtils::AllocPathFromDocs(const lang::String& folder, const lang::String& name)
{
    // Only joins the two parts with a slash; unlike the asset paths, the result gets no root
    // directory here.
    return lang::Format("{0}/{1}", folder, name).format();
}

lang::String SerializationUtils::AllocSolutionsFilePath(const lang::String& name)
{
    return AllocPathFromDocs(AppConfig::SolutionsDir, name);
}

lang::String SerializationUtils::AllocSandboxFilePath(const lang::String& name)
{
    return AllocPathFromDocs(AppConfig::SandboxDir, name);
}

lang::String SerializationUtils::AllocDownloadedFilePath(const lang::String& name)
{
    return AllocPathFromDocs(AppConfig::DownloadedDir, name);
}

lang::String SerializationUtils::AllocStateFilePath(const lang::String& name, int profile)
{
    // Each profile has its own folder, so profiles can use the same file names without overwriting
    // one another.
    const lang::String folder =
        AllocPathFromDocs(AppConfig::StateDir, lang::Format("Profile{0}", profile).format());
    return AllocPathFromDocs(folder, name);
}

// Property-list files

bool SerializationUtils::SaveDictionary(const Containers::DataDictionary& dictionary,
                                        const lang::String& path)
{
    try
    {
        return dictionary.Save(path.c_str());
    }
    catch (const lang::Throwable& error)
    {
        // A data folder that takes no writes keeps the old file; the caller goes on without the save.
        lang::Debug::printf("%s\n", error.getMessage().format().c_str());
        return false;
    }
}

Containers::DataDictionary* SerializationUtils::LoadDictionary(const lang::String& path, bool fromAssets,
                                                               int maxBytes)
{
    // The smart pointer frees the dictionary when loading fails; on success release passes it to
    // the caller, who must delete it.
    std::unique_ptr<Containers::DataDictionary> dictionary(new Containers::DataDictionary());
    if (!dictionary->Load(path.c_str(), fromAssets, maxBytes))
    {
        return nullptr;
    }
    return dictionary.release();
}

Containers::DataDictionary* SerializationUtils::ParseDictionary(const lang::Array<unsigned char>& fileBytes,
                                                                int maxBytes)
{
    std::unique_ptr<Containers::DataDictionary> dictionary(new Containers::DataDictionary());
    // The size is tested first, so bytes above the limit are not parsed at all.
    if (fileBytes.size() > maxBytes || !dictionary->FromFileBytes(fileBytes))
    {
        return nullptr;
    }
    return dictionary.release();
}

// The progress file

bool SerializationUtils::Save(const GameProgress& progress, const lang::String& fileName, int profile)
{
    // The checksum goes into a copy, so the caller's record stays unchanged by saving.
    GameProgress record = progress;
    record.checksum = ChecksumOf(record);
    lang::Array<unsigned char> bytes;
    bytes.resize(ProgressPlainBytes);
    std::memcpy(bytes.data(), ProgressTag, sizeof ProgressTag);
    PutInt32(bytes.data() + 4, ProgressVersion);
    std::memcpy(bytes.data() + ProgressHeaderBytes, &record, sizeof record);
    try
    {
        // Encrypts in place, and the array may change its size, so the write below uses
        // bytes.size() and not ProgressPlainBytes.
        lang::AESUtil(lang::AESUtil::KEY_LENGTH_256).encrypt(crypto::KeyStore::getFileKey(), bytes, bytes);
        io::AppDataOutputStream stream(AllocStateFilePath(fileName, profile));
        stream.write(bytes.data(), bytes.size());
        // The result of close decides, since a write can still fail when the stream is finished.
        return stream.close();
    }
    catch (const lang::Throwable& error)
    {
        lang::Debug::printf("%s\n", error.getMessage().format().c_str());
        return false;
    }
}

bool SerializationUtils::Load(GameProgress& progress, const lang::String& fileName, int profile)
{
    // A profile whose file fails starts afresh: the record of the profile before must not reach its file.
    progress = GameProgress();
    lang::Array<unsigned char> plain;
    try
    {
        lang::Array<unsigned char> file;
        ReadProgressFile(AllocStateFilePath(fileName, profile), file);
        if (!lang::AESUtil(lang::AESUtil::KEY_LENGTH_256)
                 .decrypt(crypto::KeyStore::getFileKey(), file, plain))
        {
            return false;
        }
    }
    catch (const lang::Throwable&)
    {
        return false;
    }
    // The size is tested first because the tag and the version are read from the first eight
    // bytes.
    if (plain.size() < ProgressHeaderBytes || std::memcmp(plain.data(), ProgressTag, sizeof ProgressTag) != 0)
    {
        return false;
    }
    // A short file keeps the defaults for what it lacks.
    const int bodyBytes = plain.size() - ProgressHeaderBytes;
    // Copies the smaller of the two sizes: 100 bytes of body fill the first 100 bytes of the
    // record, and what a longer file has beyond the record is ignored.
    std::memcpy(
        &progress, plain.data() + ProgressHeaderBytes,
        static_cast<size_t>(bodyBytes < static_cast<int>(sizeof progress) ? bodyBytes : sizeof progress));
    const bool checked = GetInt32(plain.data() + 4) == ChecksummedVersion;
    // Has to come before the checksum is cleared below, while the field still holds the value from
    // the file.
    const bool intact = !checked || ChecksumOf(progress) == progress.checksum;
    // The checksum belongs to the file: in memory a loaded record equals the one that was saved. A record
    // whose checksum failed is kept as read, for the caller to write again in the current format.
    progress.checksum = 0;
    return intact;
}

// Each call loads at most one title and returns false until the last chapter is done, so the
// caller repeats it, for example once a frame. A chapter with two levels takes three calls, two
// for the titles and one to move on; an empty chapter takes one.
bool SerializationUtils::PreCacheLevelNames()
{
    TitleCursor& cursor = titleCursor();
    // Level 0 means a new chapter, so its list is read now; later calls use the list kept in the
    // cursor.
    if (cursor.level == 0)
    {
        LocationInfoUtils::Load(cursor.info, cursor.location);
    }
    if (cursor.level < cursor.info.levelCount)
    {
        LevelInfoUtils::LoadLevelTitle(cursor.level, cursor.info, true);
        ++cursor.level;
    }
    else
    {
        ++cursor.location;
        cursor.level = 0;
        // The cursor goes back to the first chapter before reporting the end, so another call
        // would start a new round and not run past the chapters.
        if (cursor.location == LocationInfoUtils::ChapterCount)
        {
            cursor.location = 0;
            return true;
        }
    }
    return false;
}

} // namespace zq

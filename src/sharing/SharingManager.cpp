/*
 * Starts uploads and downloads of levels, solutions and the featured pack, stores what arrives and
 * tells the delegates. A request creates an operation, enters it in a running list and starts it;
 * the operation reports back here, downloads are stored under the data file lock, and the
 * delegates are notified under their own lock. A finished operation moves to a second list and is
 * deleted by a later ClearFinished, once its worker is idle. Where locks nest in the reports, the
 * delegates' lock is taken before the operations' lock.
 */
#include "sharing/SharingManager.h"

#include "img/ImageReader.h"
#include "io/AppData.h"
#include "io/AppDataOutputStream.h"
#include "io/ByteArrayInputStream.h"
#include "lang/Format.h"
#include "lang/Throwable.h"
#include "play/GameServices.h"
#include "play/ThumbnailUtils.h"
#include "sharing/DownloadOperation.h"
#include "sharing/LevelSharingProtocol.h"
#include "sharing/UploadOperation.h"
#include "world/GameState.h"
#include "world/LevelLayoutUtils.h"
#include "world/base/TextFieldUtils.h"
#include "world/levels/LevelLayout.h"
#include "world/levels/LocationInfo.h"
#include "world/levels/LocationState.h"
#include "world/progress/AppConfig.h"
#include "world/progress/DataFileLock.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/LocationStateUtils.h"
#include "world/progress/SerializationUtils.h"
#include "world/progress/Settings.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include <strings.h>

namespace
{

// Values in the solution cache list, whose keys are the paths of the cached files.
// InvalidateCachedSolutions reads only the keys, so the kind has no influence on what it deletes.
const char* const CacheKindSolution = "solution";
const char* const CacheKindThumb = "thumb";
const char* const CacheKindCache = "cache";
// StoreLevel's answer for a file that is no level the game loads: the download fails.
const int LevelRefused = -1;
const char* const TemporarySuffix = ".tmp";

// Whether the bytes load as a level, by the loader's own rule, before anything of them is stored.
bool IsLevel(const lang::Array<unsigned char>& bytes)
{
    // Parsed only for the verdict: the layout is thrown away, and StoreLevel writes the bytes as
    // they were received.
    const std::unique_ptr<zq::LevelLayout> layout(new zq::LevelLayout());
    return zq::LevelLayoutUtils::ReadPlist(bytes, *layout, -1);
}

// A thumbnail is kept only when its header names a JPEG of at most the size that was asked for: the
// screens then never decode a picture that a server made up, however small its file.
bool ThumbnailFits(const lang::Array<unsigned char>& bytes)
{
    // The same smaller-of-two rule as in LevelSharingProtocol::ThumbnailAddress, which puts the
    // size into the address. If only one of them changed, pictures of the requested size could be
    // turned down here.
    const int asked = std::min(ThumbnailUtils::GetThumbnailSize(ThumbnailUtils::Level),
                               LevelSharingProtocol::MaxThumbnailSize);
    img::ImageReader::Limits limits;
    limits.maxWidth = asked;
    limits.maxHeight = asked;
    try
    {
        io::ByteArrayInputStream in(bytes.data(), bytes.size());
        // Constructing the reader is the whole test: a header it refuses makes it throw, and the
        // object is not used afterwards.
        const img::ImageReader header(&in, io::FILEFORMAT_JPG, limits);
        return true;
    }
    catch (const lang::Throwable&)
    {
        return false;
    }
}

// The regular files of a data-directory folder, by name; none when it cannot be listed.
std::vector<std::string> FilesOf(const char* folder)
{
    std::vector<std::string> names;
    const lang::String path = io::AppData::getFullPath(folder);
    std::error_code failed;
    if (path.length() == 0 || !std::filesystem::is_directory(path.c_str(), failed))
    {
        return names;
    }
    // The error_code overloads report trouble without throwing. A failure to open or advance ends
    // the loop, and the names found so far are returned.
    for (std::filesystem::directory_iterator entry(path.c_str(), failed), end; !failed && entry != end;
         entry.increment(failed))
    {
        // An error here only skips this entry, because the increment that follows sets the error
        // code anew. Subfolders are not entered.
        if (entry->is_regular_file(failed))
        {
            names.push_back(entry->path().filename().string());
        }
    }
    return names;
}

// True when another list of the data directory keeps its progress under that name.
bool IsOtherLocationsName(const lang::String& name)
{
    // The chapters' lists lie in the assets, which a worker thread cannot read.
    const std::unique_ptr<zq::LocationInfo> location(new zq::LocationInfo());
    for (const char* const folder : {zq::AppConfig::DownloadedDir, zq::AppConfig::SandboxDir})
    {
        zq::LocationInfoUtils::LoadFromDocs(*location, folder);
        // The folder's own name counts as well, since an untitled list keeps its progress under
        // it. Case is ignored, so "Abc" and "abc" are the same name. An empty name matches a list
        // that has no title.
        if (strcasecmp(location->name, name.c_str()) == 0 || strcasecmp(folder, name.c_str()) == 0)
        {
            return true;
        }
    }
    // The featured list's title is deliberately not compared: a pack that arrives again under the
    // hash it already has must pass. Its folder name is taken, though, by the progress of an
    // unnamed pack.
    return strcasecmp(zq::AppConfig::FeaturedDir, name.c_str()) == 0;
}

// The progress that every profile kept for the pack a new one replaced: each new hash would leave a
// file behind otherwise.
void DeleteReplacedPackProgress(const lang::String& replaced, const zq::LocationInfo& current)
{
    // Nothing is deleted when the old list had no name, when the hash has not changed and its
    // progress is therefore still in use, or when the old hash cannot serve as a file name. The
    // limit leaves one byte of NameBytes for the terminator.
    if (replaced.length() == 0 || replaced == current.name ||
        !zq::TextFieldUtils::IsSafeFileName(replaced.c_str(), zq::LocationInfo::NameBytes - 1))
    {
        return;
    }
    for (int profile = 0; profile < zq::Settings::MaxProfiles; ++profile)
    {
        io::AppData::Delete(zq::SerializationUtils::AllocStateFilePath(
            lang::Format("{0}{1}", replaced, LevelSharingProtocol::FileExtension).format(), profile));
    }
}

// Deletes what a killed download or an old build left in a level folder: temporary files, and level
// files and thumbnails that its list does not name. The list itself and unknown kinds of file stay.
void PurgeLevelFolder(const char* folder)
{
    // The caller must hold the data file lock. StoreLevel writes a level's files before it saves
    // the list, so without the lock a level just being stored would look unlisted and be deleted.
    const std::unique_ptr<zq::LocationInfo> location(new zq::LocationInfo());
    zq::LocationInfoUtils::LoadFromDocs(*location, folder);
    std::vector<std::string> listed;
    for (int i = 0; i < zq::LocationInfoUtils::GetLevelCount(*location); ++i)
    {
        // Compared below as text, so these paths and the ones built in the loop need the same
        // "folder/name" form. A thumbnail's name contains its size: with "abc_175.jpg" listed, a
        // leftover "abc_100.jpg" is deleted.
        listed.push_back(GetLevelFileName(folder, location->levels[i]).c_str());
        listed.push_back(GetThumbFileName(folder, location->levels[i]).c_str());
    }
    // The list is not one of its own levels, so its path has to be spared separately.
    const std::string list = std::string(folder) + "/" + zq::LocationInfoUtils::GetLocationFileName().c_str();
    for (const std::string& name : FilesOf(folder))
    {
        const std::string path = std::string(folder) + "/" + name;
        const lang::String file(name.c_str());
        const bool levelFile = file.endsWith(LevelSharingProtocol::FileExtension) || file.endsWith(".jpg");
        const bool kept = path == list || std::find(listed.begin(), listed.end(), path) != listed.end();
        // Temporary files go whether listed or not. With an empty list every ".plist" and ".jpg"
        // file except the list itself goes too.
        if (file.endsWith(TemporarySuffix) || (levelFile && !kept))
        {
            io::AppData::Delete(path.c_str());
        }
    }
}

// The profile whose progress a new pack resets: the running game's active one, the first without a game.
int ActiveProfile()
{
    const GameServices* const app = GameServices::Find();
    const zq::GameState* const state = app ? app->getGameState() : nullptr;
    return state ? state->settings.activeProfile : 0;
}

// Removes the pointer without deleting the operation, and answers false when it is not in the
// list. UploadFinished and DownloadFinished add it to the finished list only on true, so a second
// call for the same operation cannot enter it twice and have it deleted twice.
template <class Operation> bool TakeOut(lang::Array<Operation*>& operations, const Operation* operation)
{
    for (int i = 0; i < operations.size(); ++i)
    {
        if (operations[i] == operation)
        {
            operations.remove(i);
            return true;
        }
    }
    return false;
}

// Deletes the operations whose workers have returned from their last step.
template <class Operation> void DeleteIdle(lang::Array<Operation*>& operations)
{
    // Runs backwards so that removing an element moves only those already looked at. The caller
    // must hold the lock of the list.
    for (int i = operations.size() - 1; i >= 0; --i)
    {
        if (operations[i]->IsIdle())
        {
            delete operations[i];
            operations.remove(i);
        }
    }
}

} // namespace

SharingManager* SharingManager::Instance()
{
    // Never deleted: a worker that outlives the process's static objects still finds the manager.
    static SharingManager* const instance = new SharingManager();
    return instance;
}

void SharingManager::AddDelegate(SharingManagerDelegate* delegate, DelegateType type)
{
    const lang::ScopedLock held(LockOf(type));
    lang::Array<SharingManagerDelegate*>& delegates = DelegatesOf(type);
    // A delegate is entered once per type however often it is added, so a single RemoveDelegate
    // takes it out again.
    if (delegates.indexOf(delegate) < 0)
    {
        delegates.add(delegate);
    }
}

void SharingManager::RemoveDelegate(SharingManagerDelegate* delegate, DelegateType type)
{
    const lang::ScopedLock held(LockOf(type));
    lang::Array<SharingManagerDelegate*>& delegates = DelegatesOf(type);
    const int index = delegates.indexOf(delegate);
    if (index >= 0)
    {
        delegates.remove(index);
    }
}

// A delegate's destructor is defined beside the lists it leaves, so that the delegate's own files need
// not know the manager.
SharingManagerDelegate::~SharingManagerDelegate()
{
    // Both lists are left whichever one was joined, as RemoveDelegate ignores a delegate it does
    // not find. The calls wait for the locks that UploadEnded, NotifyCompleted and NotifyFailed
    // hold while they report, so a report running on another thread ends first.
    SharingManager* const manager = SharingManager::Instance();
    manager->RemoveDelegate(this, SharingManager::DelegateUpload);
    manager->RemoveDelegate(this, SharingManager::DelegateDownload);
}

// Must choose by the same test as DelegatesOf: a list is guarded only by the lock that belongs to
// the same type.
lang::Mutex& SharingManager::LockOf(DelegateType type)
{
    return type == DelegateUpload ? m_uploadDelegatesLock : m_downloadDelegatesLock;
}

lang::Array<SharingManagerDelegate*>& SharingManager::DelegatesOf(DelegateType type)
{
    return type == DelegateUpload ? m_uploadDelegates : m_downloadDelegates;
}

// ---- Transfers

void SharingManager::UploadLevel(const zq::ImageData& image, const zq::LevelLayout& layout,
                                 const lang::String& title, const lang::String& playerId,
                                 const lang::String& author, bool isPublic)
{
    Notify(DelegateUpload, &SharingManagerDelegate::LevelUploadBegins);
    UploadOperation* const operation = new UploadOperation();
    // Registered before it is started: this sets the delegate the operation reports to, and
    // UploadFinished can retire only what is in the running list.
    AddUploadOperation(operation);
    operation->CreateLevelOperation(image, layout, title, playerId, author, isPublic);
    // The title is checked first. This operation ends with the check, and NameFilteringCompleted
    // creates a second one that does the upload.
    operation->FilterLevelName();
}

void SharingManager::UploadSolution(const zq::ImageData& image, const zq::LevelLayout& layout,
                                    const lang::String& locationSlug, const lang::String& levelSlug,
                                    int score, const lang::String& playerId)
{
    Notify(DelegateUpload, &SharingManagerDelegate::SolutionUploadBegins);
    UploadOperation* const operation = new UploadOperation();
    AddUploadOperation(operation);
    operation->CreateSolutionOperation(image, layout, locationSlug, levelSlug, score, playerId);
    // A solution carries slugs and a score but no title, so it skips the name check and is
    // uploaded at once.
    operation->UploadLevel();
}

int SharingManager::DownloadLevel(const lang::String& url)
{
    {
        // Reading the list under the lock keeps a store on another thread from changing it
        // halfway. The lock is released before the transfer starts, so StoreLevel repeats both
        // checks when the file has arrived.
        const lang::ScopedLock saving(zq::DataFileLock::Get());
        const std::unique_ptr<zq::LocationInfo> location(new zq::LocationInfo());
        zq::LocationInfoUtils::LoadFromDocs(*location, zq::AppConfig::DownloadedDir);
        const lang::String name = LevelSharingProtocol::LevelName(LevelSharingProtocol::FileName(url));
        // Fullness is tested first, so a full folder is reported as full even for a level that is
        // already in it. In both cases no operation is created and -1 stands in for the id.
        if (zq::LocationInfoUtils::GetLevelCount(*location) >= MaxStoredLevels)
        {
            Notify(DelegateDownload, &SharingManagerDelegate::LevelDownloadError, ErrorLocationFull);
            return -1;
        }
        if (zq::LocationInfoUtils::GetLevelIndex(*location, name.c_str()) >= 0)
        {
            Notify(DelegateDownload, &SharingManagerDelegate::LevelDownloadError, ErrorAlreadyDownloaded);
            return -1;
        }
        Notify(DelegateDownload, &SharingManagerDelegate::LevelDownloadBegins);
    }
    const int id = NextOperationId();
    DownloadOperation* const operation = new DownloadOperation(id);
    AddDownloadOperation(operation);
    operation->DownloadLevel(url);
    return id;
}

int SharingManager::DownloadSolutionList(const lang::String& locationSlug, const lang::String& levelSlug,
                                         int offset, int count, bool flag)
{
    Notify(DelegateDownload, &SharingManagerDelegate::LevelDownloadBegins);
    const int id = NextOperationId();
    DownloadOperation* const operation = new DownloadOperation(id);
    AddDownloadOperation(operation);
    operation->DownloadSolutionList(locationSlug, levelSlug, offset, count, flag);
    return id;
}

int SharingManager::DownloadSolution(const lang::String& url)
{
    Notify(DelegateDownload, &SharingManagerDelegate::SolutionDownloadBegins);
    const int id = NextOperationId();
    DownloadOperation* const operation = new DownloadOperation(id);
    AddDownloadOperation(operation);
    operation->DownloadSolution(url);
    return id;
}

int SharingManager::DownloadFeaturedLevelsPack()
{
    {
        const lang::ScopedLock held(m_downloadOperationsLock);
        // Test and set happen under one hold of the lock, so of two simultaneous callers only one
        // starts a pack. The flag is cleared again when the pack's own report, good or bad, comes
        // in.
        if (m_packRunning)
        {
            return -1;
        }
        m_packRunning = true;
    }
    Notify(DelegateDownload, &SharingManagerDelegate::FeaturedLevelsPackDownloadBegins);
    const int id = NextOperationId();
    DownloadOperation* const operation = new DownloadOperation(id);
    AddDownloadOperation(operation);
    lang::String storedHash;
    {
        const lang::ScopedLock saving(zq::DataFileLock::Get());
        const std::unique_ptr<zq::LocationInfo> location(new zq::LocationInfo());
        zq::LocationInfoUtils::LoadFromDocs(*location, zq::AppConfig::FeaturedDir);
        storedHash = location->name;
        // Reset before the operation starts, so that a level that failed in an earlier run does
        // not keep this pack from being stored.
        m_packStoringFailed = false;
    }
    operation->DownloadFeaturedLevelsPack(storedHash);
    return id;
}

void SharingManager::InvalidateCachedSolutions()
{
    const lang::ScopedLock saving(zq::DataFileLock::Get());
    const lang::String listPath =
        zq::SerializationUtils::AllocSolutionsFilePath(zq::AppConfig::SolutionCacheListFile);
    m_solutionCacheList.Clear();
    m_solutionCacheList.Load(listPath.c_str(), false, zq::SerializationUtils::MaxSettingsFileBytes);
    // The keys are file paths, as SaveCacheEntry enters them.
    const lang::Array<lang::String> keys = m_solutionCacheList.GetKeys();
    for (int i = 0; i < keys.size(); ++i)
    {
        io::AppData::Delete(keys[i]);
    }
    // The list goes after the files it names: if the process is killed during the loop, the list
    // is still there and the next call can finish the work.
    io::AppData::Delete(listPath);
    m_solutionCacheList.Clear();
    PurgeLevelFolder(zq::AppConfig::DownloadedDir);
    PurgeLevelFolder(zq::AppConfig::FeaturedDir);
    PurgeProgressFiles();
}

bool SharingManager::NamesOtherLocation(const lang::String& name) const
{
    const lang::ScopedLock saving(zq::DataFileLock::Get());
    // The names come from PurgeProgressFiles. Until it has run and loaded every chapter the list
    // is empty, and only the data directory's lists are compared.
    for (const std::string& chapter : m_chapterNames)
    {
        if (strcasecmp(chapter.c_str(), name.c_str()) == 0)
        {
            return true;
        }
    }
    return IsOtherLocationsName(name);
}

void SharingManager::PurgeProgressFiles()
{
    // InvalidateCachedSolutions already holds this lock when it calls here, so the lock must allow
    // the same thread to take it again. The chapters are loaded from the assets, which rules out
    // calling this from a worker thread.
    const lang::ScopedLock saving(zq::DataFileLock::Get());
    m_chapterNames.clear();
    std::vector<std::string> chapters;
    for (int i = 0; i < zq::LocationInfoUtils::ChapterCount; ++i)
    {
        const std::unique_ptr<zq::LocationInfo> chapter(new zq::LocationInfo());
        zq::LocationInfoUtils::Load(*chapter, i);
        // Without every chapter's name a chapter's progress could look unnamed: then nothing goes.
        if (chapter->name[0] == '\0')
        {
            return;
        }
        chapters.push_back(chapter->name);
    }
    // Published only when complete: on the early return above, m_chapterNames stays empty instead
    // of holding some of the names.
    m_chapterNames = chapters;
    std::vector<std::string> kept = chapters;
    for (const char* const folder :
         {zq::AppConfig::DownloadedDir, zq::AppConfig::SandboxDir, zq::AppConfig::FeaturedDir})
    {
        const std::unique_ptr<zq::LocationInfo> location(new zq::LocationInfo());
        zq::LocationInfoUtils::LoadFromDocs(*location, folder);
        // An untitled list keeps its progress under its folder's name.
        kept.push_back(location->name[0] != '\0' ? location->name : folder);
    }
    const std::string extension = LevelSharingProtocol::FileExtension;
    for (int profile = 0; profile < zq::Settings::MaxProfiles; ++profile)
    {
        const std::string state =
            lang::Format("{0}/Profile{1}", zq::AppConfig::StateDir, profile).format().c_str();
        for (const std::string& file : FilesOf(state.c_str()))
        {
            if (!lang::String(file.c_str()).endsWith(extension.c_str()))
            {
                continue;
            }
            // The suffix test above ensures that the name is at least as long as the extension, so
            // the subtraction cannot wrap around: "abc.plist" has 9 characters, less 6 leaves
            // "abc".
            const std::string stem = file.substr(0, file.size() - extension.size());
            // The stem has to match a kept name exactly, case included.
            if (std::find(kept.begin(), kept.end(), stem) == kept.end())
            {
                io::AppData::Delete((state + "/" + file).c_str());
            }
        }
    }
}

// ---- Upload reports

void SharingManager::NameFilteringCompleted(const UploadOperation* operation)
{
    // The upload runs in an operation of its own. The delegates hear nothing at this point;
    // UploadLevel or UploadSolution announced the start, and the new operation's report announces
    // the end.
    UploadOperation* const upload = new UploadOperation();
    AddUploadOperation(upload);
    // Only the record moves; the checking operation is not touched otherwise.
    upload->TransferLevelInfo(*const_cast<UploadOperation*>(operation));
    upload->UploadLevel();
    // Retired last, because its record must be moved out before ClearFinished may consider it for
    // deletion.
    UploadFinished(operation);
}

void SharingManager::UploadOperationCompleted(const UploadOperation* operation, long)
{
    UploadEnded(operation, &SharingManagerDelegate::LevelUploadCompleted,
                &SharingManagerDelegate::SolutionUploadCompleted);
}

void SharingManager::UploadOperationFailed(const UploadOperation* operation, long)
{
    UploadEnded(operation, &SharingManagerDelegate::LevelUploadFailed,
                &SharingManagerDelegate::SolutionUploadFailed);
}

void SharingManager::UploadEnded(const UploadOperation* operation, UploadReport levelReport,
                                 UploadReport solutionReport)
{
    // Held over the report and the retirement, so a delegate removed on another thread leaves
    // either before the report or after the operation is retired. UploadFinished takes the
    // operations' lock inside this one.
    const lang::ScopedLock held(m_uploadDelegatesLock);
    Notify(DelegateUpload, operation->GetKind() == UploadOperation::Solution ? solutionReport : levelReport,
           operation);
    UploadFinished(operation);
}

// ---- Download reports

void SharingManager::DownloadOperationCompleted(const DownloadOperation* operation, long code)
{
    const DownloadOperation::Kind kind = operation->GetKind();
    // Three outcomes follow. With stored true and error 0 the download completed; with stored true
    // and an ErrorType value it arrived but the list had no place for it; with stored false it
    // failed. A code other than 200 stores nothing and still counts as completed.
    int error = 0;
    bool stored = true;
    {
        const lang::ScopedLock saving(zq::DataFileLock::Get());
        try
        {
            if (code == 200)
            {
                switch (kind)
                {
                case DownloadOperation::Level:
                    error = StoreLevel(zq::AppConfig::DownloadedDir, *operation);
                    break;
                case DownloadOperation::FeaturedLevel:
                    // A level the folder already has gives ErrorAlreadyDownloaded. For the pack
                    // that is no failure: stored stays true, and NotifyCompleted does not look at
                    // the error for this kind.
                    error = StoreLevel(zq::AppConfig::FeaturedDir, *operation);
                    break;
                case DownloadOperation::Solution:
                    StoreSolution(*operation);
                    break;
                case DownloadOperation::FeaturedLevelsPack:
                    // A level that could not be written would never be fetched again under the new hash.
                    stored = !m_packStoringFailed;
                    if (stored)
                    {
                        StorePack(*operation);
                    }
                    break;
                case DownloadOperation::SolutionList:
                    break;
                }
            }
        }
        catch (const lang::Throwable&)
        {
            // The data directory is full or not writable: the download ends as failed, with whatever
            // was written before left consistent by the replacing writes.
            stored = false;
        }
        // LevelRefused is no ErrorType, so it is turned into a plain failure before
        // NotifyCompleted could cast it to one.
        if (error == LevelRefused)
        {
            stored = false;
            error = 0;
        }
        if (!stored && kind == DownloadOperation::FeaturedLevel)
        {
            // Remembered for the pack's own report, which comes as a separate call. StorePack is
            // then skipped and the list keeps its old hash, so the next request does not pass the
            // new hash as already stored.
            m_packStoringFailed = true;
        }
    }
    if (kind == DownloadOperation::FeaturedLevelsPack)
    {
        // Cleared before the delegates are told, so one that asks for the pack again from within
        // its report is not turned away with -1.
        SetPackRunning(false);
    }
    // The data file lock has been released by now, so the delegates' code does not run under it
    // here.
    if (stored)
    {
        NotifyCompleted(operation, error);
    }
    else
    {
        NotifyFailed(operation);
    }
}

void SharingManager::DownloadOperationFailed(const DownloadOperation* operation, long)
{
    if (operation->GetKind() == DownloadOperation::FeaturedLevelsPack)
    {
        SetPackRunning(false);
    }
    NotifyFailed(operation);
}

void SharingManager::NotifyCompleted(const DownloadOperation* operation, int error)
{
    const lang::ScopedLock held(m_downloadDelegatesLock);
    switch (operation->GetKind())
    {
    case DownloadOperation::Level:
        if (error == 0)
        {
            Notify(DelegateDownload, &SharingManagerDelegate::LevelDownloadCompleted, operation);
        }
        else
        {
            // By now the error can only be ErrorLocationFull or ErrorAlreadyDownloaded, the two
            // other non-zero answers of StoreLevel, so the cast is valid.
            Notify(DelegateDownload, &SharingManagerDelegate::LevelDownloadError,
                   static_cast<ErrorType>(error));
        }
        break;
    case DownloadOperation::Solution:
        Notify(DelegateDownload, &SharingManagerDelegate::SolutionDownloadCompleted, operation);
        break;
    case DownloadOperation::SolutionList:
        Notify(DelegateDownload, &SharingManagerDelegate::SolutionListDownloadCompleted, operation);
        break;
    case DownloadOperation::FeaturedLevel:
        Notify(DelegateDownload, &SharingManagerDelegate::FeaturedLevelDownloadCompleted, operation);
        break;
    case DownloadOperation::FeaturedLevelsPack:
        Notify(DelegateDownload, &SharingManagerDelegate::FeaturedLevelsPackDownloadCompleted, operation);
        break;
    }
    // A list without entries has no entry report to retire it with.
    if (operation->IsQueueEmpty() ||
        (operation->GetKind() == DownloadOperation::SolutionList && operation->GetSolutions().size() == 0))
    {
        DownloadFinished(operation);
    }
}

void SharingManager::NotifyFailed(const DownloadOperation* operation)
{
    const lang::ScopedLock held(m_downloadDelegatesLock);
    switch (operation->GetKind())
    {
    case DownloadOperation::Level:
        Notify(DelegateDownload, &SharingManagerDelegate::LevelDownloadFailed, operation);
        break;
    case DownloadOperation::Solution:
        Notify(DelegateDownload, &SharingManagerDelegate::SolutionDownloadFailed, operation);
        break;
    case DownloadOperation::SolutionList:
        Notify(DelegateDownload, &SharingManagerDelegate::SolutionListDownloadFailed, operation);
        break;
    case DownloadOperation::FeaturedLevel:
        Notify(DelegateDownload, &SharingManagerDelegate::FeaturedLevelDownloadFailed, operation);
        break;
    case DownloadOperation::FeaturedLevelsPack:
        Notify(DelegateDownload, &SharingManagerDelegate::FeaturedLevelsPackDownloadFailed, operation);
        break;
    }
    // A failed list ends its job whatever its queue flag says.
    if (operation->IsQueueEmpty() || operation->GetKind() == DownloadOperation::SolutionList)
    {
        DownloadFinished(operation);
    }
}

// ---- Storing

int SharingManager::StoreLevel(const char* folder, const DownloadOperation& operation)
{
    const DowloadLevelInfo& info = operation.GetDowloadLevelInfo();
    const lang::String name = LevelSharingProtocol::LevelName(info.fileName);
    // Only a level the game can open is stored and listed, under a name of a level.
    if (!zq::LocationInfoUtils::IsValidLevelName(name.c_str()) ||
        info.fileName != lang::Format("{0}{1}", name, LevelSharingProtocol::FileExtension).format() ||
        !IsLevel(info.fileData))
    {
        return LevelRefused;
    }
    // Read again, because other downloads may have been stored since DownloadLevel looked at the
    // list.
    const std::unique_ptr<zq::LocationInfo> location(new zq::LocationInfo());
    zq::LocationInfoUtils::LoadFromDocs(*location, folder);
    if (zq::LocationInfoUtils::GetLevelCount(*location) >= MaxStoredLevels)
    {
        return ErrorLocationFull;
    }
    if (zq::LocationInfoUtils::GetLevelIndex(*location, name.c_str()) >= 0)
    {
        return ErrorAlreadyDownloaded;
    }
    // This changes the list in memory only. It comes before the first write, so a name that does
    // not fit throws while the folder is still untouched.
    if (!zq::LocationInfoUtils::AddLevel(*location, name))
    {
        throw lang::Throwable(lang::Format("Level name {0} does not fit a level list", name));
    }
    // The files are written before the list that names them. A process killed in between leaves an
    // unlisted file, which PurgeLevelFolder removes, and not a listed level without a file.
    SaveFile(zq::SerializationUtils::AllocPathFromDocs(folder, info.fileName), info.fileData);
    // A thumbnail too large or unreadable is left out: the level's tile shows the default one.
    const lang::String thumbnail = zq::SerializationUtils::AllocPathFromDocs(folder, info.thumbnailFileName);
    if (ThumbnailFits(info.thumbnailData))
    {
        SaveFile(thumbnail, info.thumbnailData);
    }
    else
    {
        // An older picture under the same name must go as well, or the new level would be shown
        // with it.
        io::AppData::Delete(thumbnail);
    }
    if (!zq::LocationInfoUtils::Save(*location, folder))
    {
        throw lang::Throwable(lang::Format("Level list of {0} not saved", folder));
    }
    return 0;
}

void SharingManager::StoreSolution(const DownloadOperation& operation)
{
    const DowloadLevelInfo& info = operation.GetDowloadLevelInfo();
    const lang::String file = zq::SerializationUtils::AllocSolutionsFilePath(info.fileName);
    SaveFile(file, info.fileData);
    SaveCacheEntry(file, CacheKindSolution);
    // A thumbnail too large or unreadable is left out, as a level's is.
    const lang::String thumb = zq::SerializationUtils::AllocSolutionsFilePath(info.thumbnailFileName);
    if (ThumbnailFits(info.thumbnailData))
    {
        SaveFile(thumb, info.thumbnailData);
        SaveCacheEntry(thumb, CacheKindThumb);
    }
    else
    {
        io::AppData::Delete(thumb);
    }
    // The side file's name keeps the full file name: "abc.plist" gets "abc.plist.cache".
    const lang::String side = lang::Format("{0}{1}", file, LevelSharingProtocol::CacheExtension).format();
    // The line break separates the two values: "A" and "B" are stored as the three bytes "A",
    // newline, "B". If both are empty, the newline alone is written.
    const lang::String validators = lang::Format("{0}\n{1}", info.lastModified, info.eTag).format();
    lang::Array<unsigned char> bytes;
    for (int i = 0; i < validators.length(); ++i)
    {
        bytes.add(static_cast<unsigned char>(validators.charAt(i)));
    }
    SaveFile(side, bytes);
    SaveCacheEntry(side, CacheKindCache);
    // The list is saved once, after all entries of this solution have been made. A failure throws,
    // and DownloadOperationCompleted then reports the download as failed.
    if (!m_solutionCacheList.Save(
            zq::SerializationUtils::AllocSolutionsFilePath(zq::AppConfig::SolutionCacheListFile).c_str()))
    {
        throw lang::Throwable(lang::Format("Solution cache list not saved"));
    }
}

void SharingManager::StorePack(const DownloadOperation& operation)
{
    // The pack keeps its progress under its hash: one that names a chapter or another list would
    // overwrite that location's progress.
    if (NamesOtherLocation(operation.GetFeaturedLevelsHash()))
    {
        throw lang::Throwable(lang::Format("Featured pack hash names another location"));
    }
    const char* const folder = zq::AppConfig::FeaturedDir;
    const std::unique_ptr<zq::LocationInfo> location(new zq::LocationInfo());
    zq::LocationInfoUtils::LoadFromDocs(*location, folder);
    // The pack's levels as a list, so that stored names are matched by the rule the storing used.
    const std::unique_ptr<zq::LocationInfo> kept(new zq::LocationInfo());
    const lang::Array<lang::String>& featured = operation.GetFeaturedLevels();
    for (int i = 0; i < featured.size(); ++i)
    {
        zq::LocationInfoUtils::AddLevel(*kept, featured[i]);
    }
    // The new list goes to disk before any file it no longer names is deleted, so that the list on disk
    // names only levels whose files exist, whenever the process is killed.
    lang::Array<lang::String> dropped;
    // Runs backwards because RemoveLevel shortens the list at i. With levels a, b, c stored and a,
    // c in the pack, only b moves to dropped.
    for (int i = zq::LocationInfoUtils::GetLevelCount(*location) - 1; i >= 0; --i)
    {
        const char* const name = location->levels[i];
        if (zq::LocationInfoUtils::GetLevelIndex(*kept, name) < 0)
        {
            // The name points into the list's own array, so it has to be taken over before
            // RemoveLevel changes that array.
            dropped.add(name);
            zq::LocationInfoUtils::RemoveLevel(*location, i);
        }
    }
    // Both values are taken before the new hash overwrites the name. If the old hash is also the
    // name of a chapter or of another list, the progress files under it belong to that location
    // and must stay.
    const lang::String replacedHash = location->name;
    const bool replacedNamesOther = NamesOtherLocation(replacedHash);
    // A hash too long for the list leaves it unnamed: the pack is then asked for in full next time, and
    // its stored levels are kept as they are.
    if (!zq::TextFieldUtils::Copy(location->name, zq::LocationInfo::NameBytes,
                                  operation.GetFeaturedLevelsHash().c_str()))
    {
        location->name[0] = '\0';
    }
    if (!zq::LocationInfoUtils::Save(*location, folder))
    {
        throw lang::Throwable(lang::Format("Featured level list not saved"));
    }
    for (int i = 0; i < dropped.size(); ++i)
    {
        io::AppData::Delete(GetLevelFileName(folder, dropped[i].c_str()));
        io::AppData::Delete(GetThumbFileName(folder, dropped[i].c_str()));
    }
    if (!replacedNamesOther)
    {
        DeleteReplacedPackProgress(replacedHash, *location);
    }
    // Runs after the new hash is in place, because the progress is found through the list's name;
    // earlier it would change the replaced pack's progress. Only the active profile's pack is
    // marked as unvisited.
    const int profile = ActiveProfile();
    const std::unique_ptr<zq::LocationState> progress(new zq::LocationState());
    zq::LocationStateUtils::Load(*progress, *location, profile);
    progress->visited = false;
    zq::LocationStateUtils::Save(*progress, *location, profile);
}

void SharingManager::SaveFile(const lang::String& path, const lang::Array<unsigned char>& data)
{
    io::AppDataOutputStream out(path);
    out.write(data.data(), data.size());
    // Whether the data was written is known only from close. Throwing stops StoreLevel and
    // StoreSolution before they save a list that names the missing file.
    if (!out.close())
    {
        throw lang::Throwable(lang::Format("{0} not written", path));
    }
}

void SharingManager::SaveCacheEntry(const lang::String& path, const char* kind)
{
    // Changes the list in memory; StoreSolution writes it to disk after its last entry.
    m_solutionCacheList.AddValueString(path, kind);
}

// ---- Operations

void SharingManager::AddUploadOperation(UploadOperation* operation)
{
    // Finished operations are deleted here, when a new one is added, and not in their own report,
    // where their worker is still running. ClearFinished takes the operations' locks itself, so it
    // is called before this method takes one.
    ClearFinished();
    operation->SetDelegate(this);
    const lang::ScopedLock held(m_uploadOperationsLock);
    m_runningUploads.add(operation);
}

void SharingManager::AddDownloadOperation(DownloadOperation* operation)
{
    ClearFinished();
    operation->SetDelegate(this);
    const lang::ScopedLock held(m_downloadOperationsLock);
    m_runningDownloads.add(operation);
}

bool SharingManager::ClearFinished()
{
    // True only when all four lists are empty. The two locks are held one after the other and
    // never together, so the answer can be out of date if another thread adds an operation
    // meanwhile.
    bool empty = false;
    {
        const lang::ScopedLock held(m_uploadOperationsLock);
        DeleteIdle(m_finishedUploads);
        empty = m_runningUploads.size() == 0 && m_finishedUploads.size() == 0;
    }
    const lang::ScopedLock held(m_downloadOperationsLock);
    DeleteIdle(m_finishedDownloads);
    return empty && m_runningDownloads.size() == 0 && m_finishedDownloads.size() == 0;
}

void SharingManager::UploadFinished(const UploadOperation* operation)
{
    const lang::ScopedLock held(m_uploadOperationsLock);
    if (TakeOut(m_runningUploads, operation))
    {
        m_finishedUploads.add(const_cast<UploadOperation*>(operation));
    }
}

void SharingManager::DownloadFinished(const DownloadOperation* operation)
{
    const lang::ScopedLock held(m_downloadOperationsLock);
    // An operation that is no longer in the running list is ignored, so retiring it again has no
    // effect.
    if (TakeOut(m_runningDownloads, operation))
    {
        m_finishedDownloads.add(const_cast<DownloadOperation*>(operation));
    }
}

int SharingManager::NextOperationId()
{
    // The increment happens under the lock, so downloads started at the same time on different
    // threads get different ids.
    const lang::ScopedLock held(m_downloadOperationsLock);
    return ++m_lastOperationId;
}

void SharingManager::SetPackRunning(bool running)
{
    const lang::ScopedLock held(m_downloadOperationsLock);
    m_packRunning = running;
}

lang::String GetLevelFileName(const char* directory, const char* name)
{
    return lang::Format("{0}{1}", zq::SerializationUtils::AllocPathFromDocs(directory, name),
                        LevelSharingProtocol::FileExtension)
        .format();
}

lang::String GetThumbFileName(const char* directory, const char* name)
{
    // Built from the complete level file name, so ThumbnailAddress cuts off only the extension
    // just added: "a.b" becomes "a.b.plist" and then, at size 175, "a.b_175.jpg".
    return LevelSharingProtocol::ThumbnailAddress(GetLevelFileName(directory, name));
}

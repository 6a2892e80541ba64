#include "sharing/SharingManager.h"

#include "GameApp/GameApp.h"
#include "io/AppData.h"
#include "io/AppDataOutputStream.h"
#include "lang/Format.h"
#include "lang/Throwable.h"
#include "sharing/DownloadOperation.h"
#include "sharing/LevelSharingProtocol.h"
#include "sharing/UploadOperation.h"
#include "world/GameState.h"
#include "world/base/TextFieldUtils.h"
#include "world/levels/LocationInfo.h"
#include "world/levels/LocationState.h"
#include "world/progress/AppConfig.h"
#include "world/progress/DataFileLock.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/LocationStateUtils.h"
#include "world/progress/SerializationUtils.h"

#include <memory>

namespace
{

const char* const CacheKindSolution = "solution";
const char* const CacheKindThumb = "thumb";
const char* const CacheKindCache = "cache";

// The profile whose progress a new pack resets: the running game's active one, the first without a game.
int ActiveProfile()
{
    const GameApp* const app = dynamic_cast<GameApp*>(framework::App::get());
    const zq::GameState* const state = app ? app->getGameState() : nullptr;
    return state ? state->settings.activeProfile : 0;
}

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

const char* const SharingManager::SolutionCacheList = "SolutionCachelist.plist";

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
    AddUploadOperation(operation);
    operation->CreateLevelOperation(image, layout, title, playerId, author, isPublic);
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
    operation->UploadLevel();
}

int SharingManager::DownloadLevel(const lang::String& url)
{
    {
        const lang::ScopedLock saving(zq::DataFileLock::Get());
        const std::unique_ptr<zq::LocationInfo> location(new zq::LocationInfo());
        zq::LocationInfoUtils::LoadFromDocs(*location, zq::AppConfig::DownloadedDir);
        const lang::String name = LevelSharingProtocol::LevelName(LevelSharingProtocol::FileName(url));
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
        m_packStoringFailed = false;
    }
    operation->DownloadFeaturedLevelsPack(storedHash);
    return id;
}

void SharingManager::InvalidateCachedSolutions()
{
    const lang::ScopedLock saving(zq::DataFileLock::Get());
    const lang::String listPath = zq::SerializationUtils::AllocSolutionsFilePath(SolutionCacheList);
    m_solutionCacheList.Clear();
    m_solutionCacheList.Load(listPath.c_str(), false, zq::SerializationUtils::MaxSettingsFileBytes);
    const lang::Array<lang::String> keys = m_solutionCacheList.GetKeys();
    for (int i = 0; i < keys.size(); ++i)
    {
        io::AppData::Delete(keys[i]);
    }
    io::AppData::Delete(listPath);
    m_solutionCacheList.Clear();
}

// ---- Upload reports

void SharingManager::NameFilteringCompleted(const UploadOperation* operation)
{
    UploadOperation* const upload = new UploadOperation();
    AddUploadOperation(upload);
    // Only the record moves; the checking operation is not touched otherwise.
    upload->TransferLevelInfo(*const_cast<UploadOperation*>(operation));
    upload->UploadLevel();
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
    const lang::ScopedLock held(m_uploadDelegatesLock);
    Notify(DelegateUpload, operation->GetKind() == UploadOperation::Solution ? solutionReport : levelReport,
           operation);
    UploadFinished(operation);
}

// ---- Download reports

void SharingManager::DownloadOperationCompleted(const DownloadOperation* operation, long code)
{
    const DownloadOperation::Kind kind = operation->GetKind();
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
        if (!stored && kind == DownloadOperation::FeaturedLevel)
        {
            m_packStoringFailed = true;
        }
    }
    if (kind == DownloadOperation::FeaturedLevelsPack)
    {
        SetPackRunning(false);
    }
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
    if (!zq::LocationInfoUtils::AddLevel(*location, name))
    {
        throw lang::Throwable(lang::Format("Level name {0} does not fit a level list", name));
    }
    SaveFile(zq::SerializationUtils::AllocPathFromDocs(folder, info.fileName), info.fileData);
    SaveFile(zq::SerializationUtils::AllocPathFromDocs(folder, info.thumbnailFileName), info.thumbnailData);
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
    const lang::String thumb = zq::SerializationUtils::AllocSolutionsFilePath(info.thumbnailFileName);
    SaveFile(thumb, info.thumbnailData);
    SaveCacheEntry(thumb, CacheKindThumb);
    const lang::String side = lang::Format("{0}{1}", file, LevelSharingProtocol::CacheExtension).format();
    const lang::String validators = lang::Format("{0}\n{1}", info.lastModified, info.eTag).format();
    lang::Array<unsigned char> bytes;
    for (int i = 0; i < validators.length(); ++i)
    {
        bytes.add(static_cast<unsigned char>(validators.charAt(i)));
    }
    SaveFile(side, bytes);
    SaveCacheEntry(side, CacheKindCache);
    if (!m_solutionCacheList.Save(zq::SerializationUtils::AllocSolutionsFilePath(SolutionCacheList).c_str()))
    {
        throw lang::Throwable(lang::Format("Solution cache list not saved"));
    }
}

void SharingManager::StorePack(const DownloadOperation& operation)
{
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
    for (int i = zq::LocationInfoUtils::GetLevelCount(*location) - 1; i >= 0; --i)
    {
        const char* const name = location->levels[i];
        if (zq::LocationInfoUtils::GetLevelIndex(*kept, name) < 0)
        {
            io::AppData::Delete(GetLevelFileName(folder, name));
            io::AppData::Delete(GetThumbFileName(folder, name));
            zq::LocationInfoUtils::RemoveLevel(*location, i);
        }
    }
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
    if (!out.close())
    {
        throw lang::Throwable(lang::Format("{0} not written", path));
    }
}

void SharingManager::SaveCacheEntry(const lang::String& path, const char* kind)
{
    m_solutionCacheList.AddValueString(path, kind);
}

// ---- Operations

void SharingManager::AddUploadOperation(UploadOperation* operation)
{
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
    if (TakeOut(m_runningDownloads, operation))
    {
        m_finishedDownloads.add(const_cast<DownloadOperation*>(operation));
    }
}

int SharingManager::NextOperationId()
{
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
    return LevelSharingProtocol::ThumbnailAddress(GetLevelFileName(directory, name));
}

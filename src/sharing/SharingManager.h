#pragma once

#include "Containers/DataDictionary.h"
#include "lang/Array.h"
#include "lang/Mutex.h"
#include "lang/ScopedLock.h"
#include "lang/String.h"
#include "play/LevelUploader.h"
#include "sharing/DownloadOperationDelegate.h"
#include "sharing/SharingManagerDelegate.h"
#include "sharing/UploadOperationDelegate.h"

#include <string>
#include <vector>

namespace zq
{
struct ImageData;
struct LevelLayout;
struct LocationInfo;
} // namespace zq

// The process-wide coordinator of level sharing: it starts the upload and download operations, owns
// them until their workers are done, stores what the downloads fetched in the data directory (shared
// levels in "Downloaded", the featured pack in "Featured", solutions with their cache list in
// "Solutions") and tells the screens that follow it, in two lists: the upload delegates and the download
// delegates. It is made on first use and never destroyed, so a worker still running at process exit
// never reaches a destroyed manager.
//
// Locks, always taken in this order: the data-file lock (the saving lock, shared with the world's level
// lists), a delegates lock, an operations lock. The two operations locks are never held together.
class SharingManager : public LevelUploader, public UploadOperationDelegate, public DownloadOperationDelegate
{
public:
    enum DelegateType
    {
        DelegateUpload = 0,
        DelegateDownload = 1
    };

    // A location of the data directory holds at most this many levels.
    static const int MaxStoredLevels = 96;

    static SharingManager* Instance();

    // Into the upload list for DelegateUpload, the download list for any other value; a delegate in
    // the list already stays there once.
    void AddDelegate(SharingManagerDelegate* delegate, DelegateType type);
    // A delegate not in the list is no error. Once this has returned no report reaches the delegate.
    void RemoveDelegate(SharingManagerDelegate* delegate, DelegateType type);

    // Calls the report on every delegate of the list in the order they were added, holding the list's
    // lock; the count is read again after each call.
    template <typename... Parameters, typename... Arguments>
    void Notify(DelegateType type, void (SharingManagerDelegate::*report)(Parameters...),
                Arguments... arguments)
    {
        const lang::ScopedLock held(LockOf(type));
        lang::Array<SharingManagerDelegate*>& delegates = DelegatesOf(type);
        for (int i = 0; i < delegates.size(); ++i)
        {
            (delegates[i]->*report)(arguments...);
        }
    }

    // ---- Transfers, called on the render thread. Each starts its operation in the background; the
    // outcome reaches the delegates.
    // The title and author are checked by the server first, then the level goes up under the accepted
    // names. The image is encoded at once, so its pixels need not outlive the call.
    void UploadLevel(const zq::ImageData& image, const zq::LevelLayout& layout, const lang::String& title,
                     const lang::String& playerId, const lang::String& author, bool isPublic) override;
    void UploadSolution(const zq::ImageData& image, const zq::LevelLayout& layout,
                        const lang::String& locationSlug, const lang::String& levelSlug, int score,
                        const lang::String& playerId);
    // The new operation's id, or -1, told to the download delegates as LevelDownloadError at once, when
    // "Downloaded" is full or holds a level of the address's name already (ignoring case).
    int DownloadLevel(const lang::String& url);
    int DownloadSolutionList(const lang::String& locationSlug, const lang::String& levelSlug, int offset,
                             int count, bool flag);
    int DownloadSolution(const lang::String& url);
    // The new operation's id, or -1 without a word while a pack download runs.
    int DownloadFeaturedLevelsPack();
    // Deletes every file the solution cache list names and the list itself: a start's first download of
    // a solution is then unconditional.
    void InvalidateCachedSolutions();

    // Deletes the finished operations whose workers are done, never waiting for one; true when no
    // operation is left. A process that ends on its own calls it until true, so that no worker is cut off.
    bool ClearFinished();

    // ---- The operations' reports, on their workers.
    void NameFilteringCompleted(const UploadOperation* operation) override;
    void UploadOperationCompleted(const UploadOperation* operation, long code) override;
    void UploadOperationFailed(const UploadOperation* operation, long code) override;
    void DownloadOperationCompleted(const DownloadOperation* operation, long code) override;
    void DownloadOperationFailed(const DownloadOperation* operation, long code) override;

private:
    SharingManager() = default;
    SharingManager(const SharingManager&) = delete;
    SharingManager& operator=(const SharingManager&) = delete;

    lang::Mutex& LockOf(DelegateType type);
    lang::Array<SharingManagerDelegate*>& DelegatesOf(DelegateType type);

    // Operations
    void AddUploadOperation(UploadOperation* operation);
    void AddDownloadOperation(DownloadOperation* operation);
    void UploadFinished(const UploadOperation* operation);
    void DownloadFinished(const DownloadOperation* operation);
    int NextOperationId();
    void SetPackRunning(bool running);

    // Storing, under the saving lock; a write that fails throws. StoreLevel returns the error that kept
    // the level out, or 0.
    int StoreLevel(const char* folder, const DownloadOperation& operation);
    void StoreSolution(const DownloadOperation& operation);
    void StorePack(const DownloadOperation& operation);
    void SaveFile(const lang::String& path, const lang::Array<unsigned char>& data);
    void SaveCacheEntry(const lang::String& path, const char* kind);
    // The upload delegates' report of an upload's end: the solution's for a solution, else the level's.
    using UploadReport = void (SharingManagerDelegate::*)(const UploadOperation*);
    void UploadEnded(const UploadOperation* operation, UploadReport levelReport, UploadReport solutionReport);
    // The download delegates' report of a fetched file, by the operation's kind.
    void NotifyCompleted(const DownloadOperation* operation, int error);
    void NotifyFailed(const DownloadOperation* operation);
    // True when another location than the featured pack keeps its progress under that name.
    bool NamesOtherLocation(const lang::String& name) const;
    // Drops the profiles' progress files that no location of the game names any more.
    void PurgeProgressFiles();

    int m_lastOperationId = 0;
    lang::Array<UploadOperation*> m_runningUploads;
    lang::Array<DownloadOperation*> m_runningDownloads;
    lang::Array<UploadOperation*> m_finishedUploads;
    lang::Array<DownloadOperation*> m_finishedDownloads;
    lang::Array<SharingManagerDelegate*> m_uploadDelegates;
    lang::Array<SharingManagerDelegate*> m_downloadDelegates;
    lang::Mutex m_uploadOperationsLock;
    lang::Mutex m_downloadOperationsLock;
    lang::Mutex m_uploadDelegatesLock;
    lang::Mutex m_downloadDelegatesLock;
    // Under the saving lock.
    Containers::DataDictionary m_solutionCacheList;
    // Under the saving lock: the names the chapters keep their progress under, read from the assets at the
    // start-up purge, since a worker cannot read the assets; empty while they could not be read.
    std::vector<std::string> m_chapterNames;
    // Under the download operations lock.
    bool m_packRunning = false;
    // Under the saving lock: a level of the running pack could not be written, so the pack is not taken
    // as stored.
    bool m_packStoringFailed = false;
};

// Data-directory paths of a stored level and of its thumbnail, as the downloads write them.
lang::String GetLevelFileName(const char* directory, const char* name);
lang::String GetThumbFileName(const char* directory, const char* name);

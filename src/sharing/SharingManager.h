#pragma once

#include "lang/Array.h"
#include "lang/Mutex.h"
#include "lang/ScopedLock.h"
#include "lang/String.h"
#include "sharing/SharingManagerDelegate.h"

namespace zq
{
struct ImageData;
struct LevelLayout;
} // namespace zq

// The process-wide coordinator of level sharing and the two lists of screens that follow it: the upload
// delegates and the download delegates. It is made on first use and never destroyed, so a worker still
// running at process exit never reaches a destroyed manager. The screens register and unregister on
// the render thread, never inside a report.
class SharingManager
{
public:
    enum DelegateType
    {
        DelegateUpload = 0,
        DelegateDownload = 1
    };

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

    // ---- Transfers. These record their calls until the transfers are built on the upload and download
    // operations; those that answer an id answer -1 (refused).
    // Takes what it needs of the image at once: its pixels may belong to a scratch allocator.
    void UploadLevel(const zq::ImageData& image, const zq::LevelLayout& layout, const lang::String& title,
                     const lang::String& playerId, const lang::String& author, bool isPublic);
    int DownloadLevel(const lang::String& url);
    int DownloadFeaturedLevelsPack();
    void InvalidateCachedSolutions();

    // One recorded UploadLevel: the image's size and a copy of its pixels, the layout's item types in
    // order, and the texts and flag as given.
    struct RecordedUpload
    {
        int width = 0;
        int height = 0;
        lang::Array<unsigned char> pixels;
        lang::Array<int> itemTypes;
        lang::String title;
        lang::String playerId;
        lang::String author;
        bool isPublic = false;
    };
    lang::Array<RecordedUpload> GetRecordedUploads() const;
    void ClearRecordedUploads();
    // The other recorded calls in order: "DownloadLevel URL", "DownloadFeaturedLevelsPack",
    // "InvalidateCachedSolutions".
    lang::Array<lang::String> GetRecordedCalls() const;
    void ClearRecordedCalls();

private:
    SharingManager() = default;
    SharingManager(const SharingManager&) = delete;
    SharingManager& operator=(const SharingManager&) = delete;

    lang::Mutex& LockOf(DelegateType type);
    lang::Array<SharingManagerDelegate*>& DelegatesOf(DelegateType type);
    void Record(const lang::String& call);

    lang::Array<SharingManagerDelegate*> m_uploadDelegates;
    lang::Array<SharingManagerDelegate*> m_downloadDelegates;
    lang::Mutex m_uploadDelegatesLock;
    lang::Mutex m_downloadDelegatesLock;
    lang::Array<RecordedUpload> m_recordedUploads;
    mutable lang::Mutex m_recordedUploadsLock;
    lang::Array<lang::String> m_recordedCalls;
    mutable lang::Mutex m_recordedCallsLock;
};

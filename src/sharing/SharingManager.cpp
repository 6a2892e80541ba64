#include "sharing/SharingManager.h"

#include "lang/ScopedLock.h"
#include "play/ImageData.h"
#include "world/levels/LevelLayout.h"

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

void SharingManager::UploadLevel(const zq::ImageData& image, const zq::LevelLayout& layout,
                                 const lang::String& title, const lang::String& playerId,
                                 const lang::String& author, bool isPublic)
{
    RecordedUpload upload;
    upload.width = image.width;
    upload.height = image.height;
    if (image.pixels != nullptr && image.width > 0 && image.height > 0)
    {
        const int bytes = image.width * image.height * 4;
        upload.pixels.resize(bytes);
        for (int i = 0; i < bytes; ++i)
        {
            upload.pixels[i] = image.pixels[i];
        }
    }
    for (int i = 0; i < layout.itemCount && i < zq::LevelLayout::MaxItems; ++i)
    {
        upload.itemTypes.add(layout.items[i].type);
    }
    upload.title = title;
    upload.playerId = playerId;
    upload.author = author;
    upload.isPublic = isPublic;
    const lang::ScopedLock held(m_recordedUploadsLock);
    m_recordedUploads.add(upload);
}

lang::Array<SharingManager::RecordedUpload> SharingManager::GetRecordedUploads() const
{
    const lang::ScopedLock held(m_recordedUploadsLock);
    return m_recordedUploads;
}

void SharingManager::ClearRecordedUploads()
{
    const lang::ScopedLock held(m_recordedUploadsLock);
    m_recordedUploads.clear();
}

int SharingManager::DownloadLevel(const lang::String& url)
{
    Record(lang::String("DownloadLevel ") + url);
    return -1;
}

int SharingManager::DownloadFeaturedLevelsPack()
{
    Record("DownloadFeaturedLevelsPack");
    return -1;
}

void SharingManager::InvalidateCachedSolutions()
{
    Record("InvalidateCachedSolutions");
}

lang::Array<lang::String> SharingManager::GetRecordedCalls() const
{
    const lang::ScopedLock held(m_recordedCallsLock);
    return m_recordedCalls;
}

void SharingManager::ClearRecordedCalls()
{
    const lang::ScopedLock held(m_recordedCallsLock);
    m_recordedCalls.clear();
}

void SharingManager::Record(const lang::String& call)
{
    const lang::ScopedLock held(m_recordedCallsLock);
    m_recordedCalls.add(call);
}

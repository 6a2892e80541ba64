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

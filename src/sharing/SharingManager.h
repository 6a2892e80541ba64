#pragma once

#include "lang/Array.h"
#include "lang/Mutex.h"
#include "lang/String.h"

namespace zq
{
struct ImageData;
struct LevelLayout;
} // namespace zq

// The process-wide coordinator of level sharing. It is made on first use and never destroyed, so a
// worker still running at process exit never reaches a destroyed manager.
class SharingManager
{
public:
    static SharingManager* Instance();

    // ---- Transfers. These record their calls until the transfers are built on the upload operations.
    // Takes what it needs of the image at once: its pixels may belong to a scratch allocator.
    void UploadLevel(const zq::ImageData& image, const zq::LevelLayout& layout, const lang::String& title,
                     const lang::String& playerId, const lang::String& author, bool isPublic);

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

private:
    SharingManager() = default;
    SharingManager(const SharingManager&) = delete;
    SharingManager& operator=(const SharingManager&) = delete;

    lang::Array<RecordedUpload> m_recordedUploads;
    mutable lang::Mutex m_recordedUploadsLock;
};

#pragma once

#include "lang/Array.h"
#include "lang/Object.h"
#include "lang/String.h"
#include "play/UploadLevelInfo.h"
#include "sharing/HttpOperation.h"
#include "sharing/HttpOperationListener.h"

namespace zq
{
struct ImageData;
struct LevelLayout;
} // namespace zq

class UploadOperationDelegate;

// One upload job of the sharing service: the check of a level's title and author, or the upload of a
// level or a solution. Each job ends in exactly one report to the delegate, on the request's worker.
class UploadOperation : public lang::Object, public HttpOperationListener
{
public:
    enum Kind
    {
        Level = 0,
        Solution = 1,
        NameCheck = 2,
        None = 3
    };

    UploadOperation();
    ~UploadOperation() override;

    void SetDelegate(UploadOperationDelegate* delegate);
    const UploadLevelInfo& GetUploadLevelInfo() const;
    Kind GetKind() const;

    // Fill the record; an empty player id of a level becomes "___unknown___". A picture that cannot be
    // encoded leaves the thumbnail empty.
    void CreateLevelOperation(const zq::ImageData& image, const zq::LevelLayout& layout,
                              const lang::String& title, const lang::String& playerId,
                              const lang::String& author, bool isPublic);
    void CreateSolutionOperation(const zq::ImageData& image, const zq::LevelLayout& layout,
                                 const lang::String& locationSlug, const lang::String& levelSlug, int score,
                                 const lang::String& playerId);

    // Start the job; both return at once.
    void FilterLevelName();
    void UploadLevel();
    // Exchanges the records, to move a checked level into the operation that uploads it.
    void TransferLevelInfo(UploadOperation& other);
    void Cancel();
    // True once the request's worker has returned from its last step: the operation may then go.
    bool IsIdle() const;

    void HttpOperationComplete(long code, const lang::String& header,
                               const lang::Array<unsigned char>& body) override;
    void HttpOperationFailed(long code) override;

private:
    // What every upload sends: the player, the device, the version and the level text.
    void FillRecord(const zq::LevelLayout& layout, const lang::String& playerId);
    void FilteringCompleted(const lang::Array<unsigned char>& body);
    void UploadCompleted(long code, const lang::Array<unsigned char>& body);
    // The request's address, user agent, timeout and reply buffer.
    void PrepareRequest(const char* path);

    Kind m_kind;
    HttpOperation m_request;
    UploadOperationDelegate* m_delegate;
    UploadLevelInfo m_info;
    lang::Array<unsigned char> m_body;
};

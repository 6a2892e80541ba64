#pragma once

class UploadOperation;

// Told the one outcome of an upload operation, on its request's worker thread.
class UploadOperationDelegate
{
public:
    virtual ~UploadOperationDelegate() = default;

    virtual void NameFilteringCompleted(const UploadOperation* operation) = 0;
    virtual void UploadOperationCompleted(const UploadOperation* operation, long code) = 0;
    virtual void UploadOperationFailed(const UploadOperation* operation, long code) = 0;
};

#pragma once

class DownloadOperation;

// Told each finished file, list or pack of a download operation, on its worker thread; the operation's
// kind at the time of the call says what the report is about.
class DownloadOperationDelegate
{
public:
    virtual ~DownloadOperationDelegate() = default;

    virtual void DownloadOperationCompleted(const DownloadOperation* operation, long code) = 0;
    virtual void DownloadOperationFailed(const DownloadOperation* operation, long code) = 0;
};

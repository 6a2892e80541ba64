#pragma once

#include "lang/Array.h"
#include "lang/Object.h"
#include "lang/String.h"
#include "sharing/DowloadLevelInfo.h"
#include "sharing/HttpOperation.h"
#include "sharing/HttpOperationListener.h"
#include "sharing/SolutionInfo.h"

class DownloadOperationDelegate;

// One download job of the sharing service: a shared level or a solution by its address, a page of the
// friends' solutions of a level and each of them, or the featured pack and its levels. Every file comes
// with its thumbnail. The first request runs on a worker, every later one synchronously on that worker,
// so the reports of one job come one after another from one thread.
class DownloadOperation : public lang::Object, public HttpOperationListener
{
public:
    enum Kind
    {
        Level = 0,
        Solution = 1,
        SolutionList = 2,
        FeaturedLevel = 3,
        FeaturedLevelsPack = 4
    };

    enum Phase
    {
        PhaseNone = 0,
        PhaseFile = 1,
        PhaseThumbnail = 2,
        PhaseSolutionList = 3,
        PhaseFeaturedLevelsPack = 4,
        PhaseDone = 5
    };

    explicit DownloadOperation(int id);
    ~DownloadOperation() override;

    void SetDelegate(DownloadOperationDelegate* delegate);

    // Starting a job; each returns at once.
    void DownloadLevel(const lang::String& url);
    void DownloadSolution(const lang::String& url);
    void DownloadSolutionList(const lang::String& locationSlug, const lang::String& levelSlug, int offset, int count,
                              bool flag);
    void DownloadFeaturedLevelsPack(const lang::String& storedHash);
    // One file and then its thumbnail through the given request.
    void RunDownloadOperation(HttpOperation& request, bool async, const lang::String& url, const lang::String& name);

    int GetOperationID() const;
    Kind GetKind() const;
    bool IsQueueEmpty() const;
    const DowloadLevelInfo& GetDowloadLevelInfo() const;
    const lang::Array<zq::SolutionInfo>& GetSolutions() const;
    const lang::Array<lang::String>& GetFeaturedLevels() const;
    const lang::String& GetFeaturedLevelsHash() const;

    void Cancel();
    // True once the request's worker has returned from its last step: the operation may then go.
    bool IsIdle() const;

    void HttpOperationComplete(long code, const lang::String& header, const lang::Array<unsigned char>& body) override;
    void HttpOperationFailed(long code) override;

private:
    void FileArrived(long code, const lang::String& header);
    void ThumbnailArrived(long code);
    void SolutionListArrived(long code);
    void FeaturedLevelsPackArrived(long code);
    void AddConditionalHeaders(HttpOperation& request) const;
    // The list or pack request, without user agent.
    void StartListRequest(const lang::String& url, Phase phase);

    int m_id;
    Phase m_phase;
    Kind m_kind;
    HttpOperation m_request;
    DownloadOperationDelegate* m_delegate;
    lang::Array<unsigned char> m_body;
    bool m_queueNotEmpty;
    DowloadLevelInfo m_info;
    lang::Array<zq::SolutionInfo> m_solutions;
    lang::Array<lang::String> m_featuredLevels;
    lang::String m_packHash;
    bool m_failed;
    // The page size asked for: a longer list is cut to it.
    int m_requestedCount;
};

/*
 * Runs a sharing job as a chain of HTTP requests, with m_phase telling which reply is due. A file
 * is followed by its thumbnail, and only then is it reported to the delegate. A solution list or
 * featured pack is fetched first, and its entries are then downloaded one after another with
 * blocking requests, inside the handler of the first reply. The jobs share m_info, m_kind and
 * m_body, so one operation does one job at a time.
 */
#include "sharing/DownloadOperation.h"

#include "io/AppDataInputStream.h"
#include "lang/Format.h"
#include "lang/Thread.h"
#include "lang/Throwable.h"
#include "sharing/DownloadOperationDelegate.h"
#include "sharing/HttpUtils.h"
#include "sharing/LevelSharingProtocol.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/SerializationUtils.h"

namespace
{

const unsigned ReportDelayMilliseconds = 500;
// The HTTP status for a file unchanged since the copy that the conditional headers describe.
const int NotModified = 304;
// The side file holds two header values; anything larger is not one of ours.
const int MaxCacheFileBytes = 4096;

} // namespace

DownloadOperation::DownloadOperation(int id)
    : m_id(id), m_phase(PhaseNone), m_kind(Level), m_delegate(nullptr), m_queueNotEmpty(false),
      m_failed(false), m_requestedCount(0)
{
    m_request.SetListener(this);
}

DownloadOperation::~DownloadOperation()
{
    // The request calls back into this object and fills buffers that belong to it, so it is
    // cancelled before they go.
    m_request.Cancel();
}

void DownloadOperation::SetDelegate(DownloadOperationDelegate* delegate)
{
    m_delegate = delegate;
}

// Starting a job

void DownloadOperation::DownloadLevel(const lang::String& url)
{
    m_kind = Level;
    RunDownloadOperation(m_request, true, url, lang::String());
}

void DownloadOperation::DownloadSolution(const lang::String& url)
{
    // Set before the call, because RunDownloadOperation adds the conditional headers only for a
    // solution.
    m_kind = Solution;
    RunDownloadOperation(m_request, true, url, lang::String());
}

void DownloadOperation::DownloadSolutionList(const lang::String& locationSlug, const lang::String& levelSlug,
                                             int offset, int count, bool)
{
    m_info.Reset();
    m_kind = SolutionList;
    // Kept for SolutionListArrived, which hands it to the reader of the reply; a negative count is
    // kept as 0.
    m_requestedCount = count > 0 ? count : 0;
    const lang::String page =
        lang::Format(LevelSharingProtocol::SolutionListPattern, locationSlug, levelSlug, offset, count)
            .format();
    StartListRequest(LevelSharingProtocol::ServerAddress(lang::Format("/{0}", page).format()),
                     PhaseSolutionList);
}

void DownloadOperation::DownloadFeaturedLevelsPack(const lang::String& storedHash)
{
    // Kept to compare with the hash in the reply: an equal one means there is no new pack to
    // fetch.
    m_packHash = storedHash;
    m_info.Reset();
    m_kind = FeaturedLevelsPack;
    StartListRequest(LevelSharingProtocol::ServerAddress(
                         lang::Format("/{0}", LevelSharingProtocol::FeaturedPackPage).format()),
                     PhaseFeaturedLevelsPack);
}

// Sends the asynchronous request for a list or a pack. The phase is set and the old body cleared
// before Start, as the reply is sorted by the one and collected in the other.
void DownloadOperation::StartListRequest(const lang::String& url, Phase phase)
{
    m_phase = phase;
    m_body.clear();
    m_request.SetUrl(url);
    m_request.SetTimeout(LevelSharingProtocol::TimeoutSeconds);
    m_request.SetResponseBuffer(&m_body);
    m_request.SetMaxResponseBytes(LevelSharingProtocol::MaxJsonReplyBytes);
    m_request.Start(true);
}

// Starts one file download, on the member request for a single job or on a reused local one for
// list entries. With async false, the file, its thumbnail and the report to the delegate are all
// done on return. The url and name must not refer to fields of m_info, which is reset first.
void DownloadOperation::RunDownloadOperation(HttpOperation& request, bool async, const lang::String& url,
                                             const lang::String& name)
{
    m_info.Reset();
    m_info.name = name;
    m_info.fileUrl = url;
    m_info.thumbnailUrl = LevelSharingProtocol::ThumbnailAddress(url);
    m_info.fileName = LevelSharingProtocol::FileName(url);
    m_info.thumbnailFileName = LevelSharingProtocol::FileName(m_info.thumbnailUrl);
    // Set anew for each file, since the file before it left the phase at PhaseDone or, after a
    // failure, wherever it stopped.
    m_phase = PhaseFile;
    if (m_kind == Solution)
    {
        AddConditionalHeaders(request);
    }
    // A name that may not become a file name, or that the data directory keeps for a file of its own, is
    // asked of nobody: the request fails at once with 0.
    const bool named =
        HttpUtils::IsSharedName(m_info.fileName, LevelSharingProtocol::FileExtension) &&
        zq::LocationInfoUtils::IsValidLevelName(LevelSharingProtocol::LevelName(m_info.fileName).c_str()) &&
        (name.length() == 0 || HttpUtils::IsSharedName(name, ""));
    request.SetUrl(named ? url : lang::String());
    request.SetUserAgent(LevelSharingProtocol::UserAgent);
    request.SetTimeout(LevelSharingProtocol::TimeoutSeconds);
    request.SetResponseBuffer(&m_info.fileData);
    request.SetMaxResponseBytes(LevelSharingProtocol::MaxFileBytes);
    request.Start(async);
}

// Lets the server answer 304 instead of sending a solution again. The side file beside the
// solution holds the Last-Modified value on its first line and the ETag on its second; unless it
// splits into exactly two values, no header is added.
void DownloadOperation::AddConditionalHeaders(HttpOperation& request) const
{
    try
    {
        io::AppDataInputStream in(zq::SerializationUtils::AllocSolutionsFilePath(
            lang::Format("{0}{1}", m_info.fileName, LevelSharingProtocol::CacheExtension).format()));
        const int size = in.available();
        if (size > MaxCacheFileBytes)
        {
            return;
        }
        lang::Array<char> bytes;
        bytes.resize(size);
        const int got = size > 0 ? in.read(bytes.data(), size) : 0;
        lang::String text;
        text.assign(bytes.data(), got);
        const lang::Array<lang::String> values = text.split("\n");
        if (values.size() == 2)
        {
            request.SetHeaderField(lang::Format("If-Modified-Since: {0}", values[0]).format());
            request.SetHeaderField(lang::Format("If-None-Match: {0}", values[1]).format());
        }
    }
    catch (const lang::Throwable&)
    {
        // Without a readable side file the solution is simply asked in full.
    }
}

// Getters

int DownloadOperation::GetOperationID() const
{
    return m_id;
}

DownloadOperation::Kind DownloadOperation::GetKind() const
{
    return m_kind;
}

// Tells a delegate, during a report, whether more files of the same list are still to come.
bool DownloadOperation::IsQueueEmpty() const
{
    return !m_queueNotEmpty;
}

// Describes the current file only. The next file resets it, so a delegate that needs the data of a
// list entry must take it during the report.
const DowloadLevelInfo& DownloadOperation::GetDowloadLevelInfo() const
{
    return m_info;
}

const lang::Array<zq::SolutionInfo>& DownloadOperation::GetSolutions() const
{
    return m_solutions;
}

const lang::Array<lang::String>& DownloadOperation::GetFeaturedLevels() const
{
    return m_featuredLevels;
}

// The hash given by the caller until a new pack's hash has been accepted, and the new one from
// then on.
const lang::String& DownloadOperation::GetFeaturedLevelsHash() const
{
    return m_packHash;
}

void DownloadOperation::Cancel()
{
    m_request.Cancel();
}

bool DownloadOperation::IsIdle() const
{
    return m_request.GetState() == HttpOperation::Idle;
}

// Replies

void DownloadOperation::HttpOperationComplete(long code, const lang::String& header,
                                              const lang::Array<unsigned char>&)
{
    // The body argument is left unnamed because each request was given its own buffer, which the
    // handlers read instead.
    switch (m_phase)
    {
    case PhaseFile:
        FileArrived(code, header);
        break;
    case PhaseThumbnail:
        ThumbnailArrived(code);
        break;
    case PhaseSolutionList:
        SolutionListArrived(code);
        break;
    case PhaseFeaturedLevelsPack:
        FeaturedLevelsPackArrived(code);
        break;
    case PhaseNone:
    case PhaseDone:
        break;
    }
}

void DownloadOperation::FileArrived(long code, const lang::String& header)
{
    // Only solutions send conditional headers, so only they expect this answer. Nothing has
    // changed, so the thumbnail is skipped and the delegate gets 304 as the code of a completed
    // download.
    if (code == NotModified && m_kind == Solution)
    {
        m_phase = PhaseDone;
        lang::Thread::sleep(ReportDelayMilliseconds);
        if (m_delegate)
        {
            m_delegate->DownloadOperationCompleted(this, NotModified);
        }
        return;
    }
    // These are the two values that AddConditionalHeaders sends back on a later request for the
    // same solution.
    m_info.lastModified = HttpUtils::ParseHeaderField(header, "Last-Modified");
    m_info.eTag = HttpUtils::ParseHeaderField(header, "ETag");
    m_phase = PhaseThumbnail;
    // A second request object is used because the first is still delivering this reply. It can be
    // local since Start(false) returns only when the thumbnail is done, and ThumbnailArrived has
    // then already run.
    HttpOperation thumbnail;
    thumbnail.SetListener(this);
    thumbnail.SetUrl(m_info.thumbnailUrl);
    thumbnail.SetUserAgent(LevelSharingProtocol::UserAgent);
    thumbnail.SetTimeout(LevelSharingProtocol::TimeoutSeconds);
    thumbnail.SetResponseBuffer(&m_info.thumbnailData);
    thumbnail.SetMaxResponseBytes(LevelSharingProtocol::MaxThumbnailBytes);
    thumbnail.Start(false);
}

// The end of a file download: the report covers both file and thumbnail, and its code is the
// thumbnail's. Solutions are reported without the pause.
void DownloadOperation::ThumbnailArrived(long code)
{
    m_phase = PhaseDone;
    if (!m_queueNotEmpty && (m_kind == Level || m_kind == FeaturedLevel))
    {
        lang::Thread::sleep(ReportDelayMilliseconds);
    }
    if (m_delegate)
    {
        m_delegate->DownloadOperationCompleted(this, code);
    }
}

// Reports the list itself first, with its kind still SolutionList, and then downloads each entry
// as a solution with a report of its own.
void DownloadOperation::SolutionListArrived(long code)
{
    if (!LevelSharingProtocol::ReadSolutionList(m_body, m_requestedCount, m_solutions))
    {
        HttpOperationFailed(code);
        return;
    }
    // Raised before the list is reported, so a delegate asking IsQueueEmpty hears that entries
    // follow. The loop then sets it per entry: with three entries it is true, true and false.
    m_queueNotEmpty = true;
    if (m_delegate)
    {
        m_delegate->DownloadOperationCompleted(this, code);
    }
    m_kind = Solution;
    HttpOperation entryRequest;
    entryRequest.SetListener(this);
    // An entry that fails is reported by HttpOperationFailed, and the loop goes on to the next.
    for (int i = 0; i < m_solutions.size(); ++i)
    {
        m_queueNotEmpty = i + 1 < m_solutions.size();
        const zq::SolutionInfo solution = m_solutions[i];
        RunDownloadOperation(
            entryRequest, false,
            lang::Format("{0}{1}", solution.url, LevelSharingProtocol::FileExtension).format(),
            solution.playerId);
    }
}

// Fetches the levels of a new pack, all or nothing: the first one that fails ends the loop. A pack
// whose hash equals the stored one is reported as failed with the reply's own code, so a failure
// carrying 200 can mean that there is nothing new.
void DownloadOperation::FeaturedLevelsPackArrived(long code)
{
    lang::String hash;
    lang::Array<LevelSharingProtocol::FeaturedEntry> levels;
    // A pack is read to its full count of levels, and one that falls short of it is refused.
    if (!LevelSharingProtocol::ReadFeaturedPack(m_body, hash, levels) || hash == m_packHash ||
        levels.size() < LevelSharingProtocol::FeaturedPackLevels)
    {
        HttpOperationFailed(code);
        return;
    }
    // The hash names the stored pack, so it must be fit to stand in a file.
    if (!HttpUtils::IsSharedName(hash, ""))
    {
        HttpOperationFailed(0);
        return;
    }
    m_packHash = hash;
    m_featuredLevels.clear();
    m_kind = FeaturedLevel;
    // HttpOperationFailed only ever sets this flag, so a failure from an earlier job would
    // otherwise stop the loop before its first level.
    m_failed = false;
    HttpOperation levelRequest;
    levelRequest.SetListener(this);
    for (int i = 0; i < levels.size() && !m_failed; ++i)
    {
        m_queueNotEmpty = false;
        const LevelSharingProtocol::FeaturedEntry& level = levels[i];
        // An id unfit for a file name gives an empty address. That request fails, which sets
        // m_failed and ends the loop.
        const lang::String address =
            HttpUtils::IsSharedName(level.playerId, "") && HttpUtils::IsSharedName(level.uuid, "")
                ? lang::Format("{0}://{1}/{2}/{3}{4}", "http", level.dataServer, level.playerId, level.uuid,
                               LevelSharingProtocol::FileExtension)
                      .format()
                : lang::String();
        RunDownloadOperation(levelRequest, false, address, lang::String());
        // The request was a blocking one, so a failure has already been recorded here.
        if (!m_failed)
        {
            m_featuredLevels.add(level.uuid);
        }
    }
    // The levels were reported one by one as FeaturedLevel. With the kind set back, the delegate
    // can tell this last report as the one for the whole pack.
    m_kind = FeaturedLevelsPack;
    if (m_delegate)
    {
        if (m_failed)
        {
            m_delegate->DownloadOperationFailed(this, code);
        }
        else
        {
            m_delegate->DownloadOperationCompleted(this, code);
        }
    }
}

// Reached from a failed request and also from the handlers when a reply can't be used. The flag is
// set before the delegate is told, and the pack loop reads it once its request returns.
void DownloadOperation::HttpOperationFailed(long code)
{
    lang::Thread::sleep(ReportDelayMilliseconds);
    m_failed = true;
    if (m_delegate)
    {
        m_delegate->DownloadOperationFailed(this, code);
    }
}

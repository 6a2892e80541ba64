/*
 * Turns a level or a solution into a record, sends it to the sharing server and reads the reply on
 * the request's worker. A Create call fills the record first; FilterLevelName or UploadLevel then
 * builds the request from it, sets the kind and starts it. The kind picks the reader of the reply:
 * a name check writes the accepted title and author back into the record, an upload stores the
 * returned address there. Replies that cannot be read join the failed requests in
 * HttpOperationFailed.
 */
#include "sharing/UploadOperation.h"

#include "Containers/DataDictionary.h"
#include "crypto/KeyStore.h"
#include "io/ByteArrayOutputStream.h"
#include "lang/AESUtil.h"
#include "lang/Format.h"
#include "lang/Thread.h"
#include "lang/Throwable.h"
#include "pf/DeviceID.h"
#include "play/ImageData.h"
#include "sharing/LevelSharingProtocol.h"
#include "sharing/UploadOperationDelegate.h"
#include "world/LevelLayoutUtils.h"
#include "world/progress/Version.h"

#include <memory>

namespace
{

// Slept on the worker before each report, so the thread that started the job is not held up.
const unsigned ReportDelayMilliseconds = 500;
const int JpegQuality = 100;
// Reported in place of the received code when a reply arrived but its body could not be used.
const int ServerRefusedCode = 500;

// The layout's property-list text, plain.
lang::String levelText(const zq::LevelLayout& layout)
{
    // The dictionary belongs to this function, and the unique_ptr frees it even if ToString
    // throws.
    const std::unique_ptr<Containers::DataDictionary> dictionary(zq::LevelLayoutUtils::GetDictionary(layout));
    lang::String text;
    dictionary->ToString(text);
    return text;
}

void encodeThumbnail(const zq::ImageData& image, lang::Array<unsigned char>& jpeg)
{
    try
    {
        io::ByteArrayOutputStream out(&jpeg);
        image.WriteJPG(&out, JpegQuality);
    }
    catch (const lang::Throwable&)
    {
        // Drops whatever was written before the failure, so a truncated picture is never sent; the
        // upload goes on with an empty one.
        jpeg.clear();
    }
}

} // namespace

UploadOperation::UploadOperation() : m_kind(None), m_delegate(nullptr)
{
    m_request.SetListener(this);
    m_request.SetResponseBuffer(&m_body);
}

UploadOperation::~UploadOperation()
{
    // Members are destroyed in reverse order, so m_body and m_info go before m_request. The
    // request points to this object and to m_body, hence the cancel here, while both are still
    // whole.
    m_request.Cancel();
}

void UploadOperation::SetDelegate(UploadOperationDelegate* delegate)
{
    m_delegate = delegate;
}

const UploadLevelInfo& UploadOperation::GetUploadLevelInfo() const
{
    return m_info;
}

UploadOperation::Kind UploadOperation::GetKind() const
{
    return m_kind;
}

// Filling the record

void UploadOperation::CreateLevelOperation(const zq::ImageData& image, const zq::LevelLayout& layout,
                                           const lang::String& title, const lang::String& playerId,
                                           const lang::String& author, bool isPublic)
{
    // FillRecord resets the record, so it has to run before the other fields are set.
    FillRecord(layout, playerId.length() > 0 ? playerId : lang::String(LevelSharingProtocol::UnknownPlayerId));
    encodeThumbnail(image, m_info.levelThumbnail);
    m_info.author = author;
    m_info.isPublic = isPublic;
    m_info.title = title;
}

void UploadOperation::CreateSolutionOperation(const zq::ImageData& image, const zq::LevelLayout& layout,
                                              const lang::String& locationSlug, const lang::String& levelSlug,
                                              int score, const lang::String& playerId)
{
    // The player id is taken as given, even when empty; only a level gets the substitute.
    FillRecord(layout, playerId);
    encodeThumbnail(image, m_info.solutionThumbnail);
    m_info.solution = true;
    m_info.locationSlug = locationSlug;
    m_info.levelSlug = levelSlug;
    m_info.score = score;
}

void UploadOperation::FillRecord(const zq::LevelLayout& layout, const lang::String& playerId)
{
    m_info.Reset();
    m_info.playerId = playerId;
    m_info.deviceId = pf::DeviceID().getDeviceIDHash();
    m_info.version = zq::Version::Get();
    // Kept as plain text, because the name check parses and rewrites it; encryption waits until
    // UploadLevel.
    m_info.levelText = levelText(layout);
}

// Requests

void UploadOperation::PrepareRequest(const char* path)
{
    m_request.SetUrl(LevelSharingProtocol::ServerAddress(path));
    m_request.SetUserAgent(LevelSharingProtocol::UserAgent);
    m_request.SetTimeout(LevelSharingProtocol::TimeoutSeconds);
    m_request.SetResponseBuffer(&m_body);
    m_request.SetMaxResponseBytes(LevelSharingProtocol::MaxJsonReplyBytes);
    m_body.clear();
}

void UploadOperation::FilterLevelName()
{
    PrepareRequest(LevelSharingProtocol::NameCheckPath);
    m_request.AddAttribute("title", m_info.title);
    m_request.AddAttribute("player_id", m_info.playerId);
    m_request.AddAttribute("version", m_info.version);
    m_request.AddAttribute("author", m_info.author);
    m_request.AddAttribute("hash", LevelSharingProtocol::Hash(m_info.playerId, m_info.version, m_info.title));
    // Set before Start, since the worker reads the kind to choose how to handle the reply.
    m_kind = NameCheck;
    m_request.Start(true);
}

void UploadOperation::UploadLevel()
{
    PrepareRequest(LevelSharingProtocol::UploadPath);
    m_request.AddAttribute("title", m_info.title);
    m_request.AddAttribute("player_id", m_info.playerId);
    m_request.AddAttribute("version", m_info.version);
    m_request.AddAttribute("device_id", m_info.deviceId);
    // The hash covers a location slug for a solution and the title for a level. The title is sent
    // in both cases, but a solution's Create call does not set it.
    const lang::String& subject = m_info.solution ? m_info.locationSlug : m_info.title;
    m_request.AddAttribute("hash", LevelSharingProtocol::Hash(m_info.playerId, m_info.version, subject));

    lang::Array<unsigned char> level;
    level.resize(m_info.levelText.length());
    for (int i = 0; i < level.size(); ++i)
    {
        level[i] = static_cast<unsigned char>(m_info.levelText.charAt(i));
    }
    // Encrypts the byte copy in place, so it must come before AddFile; the record's own text stays
    // plain.
    lang::AESUtil(lang::AESUtil::KEY_LENGTH_256).encrypt(crypto::KeyStore::getFileKey(), level, level);
    m_request.AddFile("plist", lang::Format("level{0}", LevelSharingProtocol::FileExtension).format(), level,
                      "application/octet-stream");
    // Each Create call fills just one of the two thumbnails, so the choice has to follow the same
    // solution flag.
    m_request.AddFile("jpg", lang::Format("file{0}", ".jpg").format(),
                      m_info.solution ? m_info.solutionThumbnail : m_info.levelThumbnail, "image/jpeg");
    if (m_info.solution)
    {
        m_request.AddAttribute("solution", "1");
        m_request.AddAttribute("location_slug", m_info.locationSlug);
        m_request.AddAttribute("level_slug", m_info.levelSlug);
        m_request.AddAttribute("score", lang::Format("{0,i}", m_info.score).format());
    }
    else
    {
        m_request.AddAttribute("author", m_info.author);
        // A level that is not public sends no such attribute at all, rather than a "0".
        if (m_info.isPublic)
        {
            m_request.AddAttribute("public", "1");
        }
    }
    m_kind = m_info.solution ? Solution : Level;
    m_request.Start(true);
}

void UploadOperation::TransferLevelInfo(UploadOperation& other)
{
    // Only the records change places: each operation keeps its kind, request and delegate, so
    // GetKind still tells which job it ran.
    m_info.Swap(other.m_info);
}

void UploadOperation::Cancel()
{
    m_request.Cancel();
}

bool UploadOperation::IsIdle() const
{
    return m_request.GetState() == HttpOperation::Idle;
}

// Replies

void UploadOperation::HttpOperationComplete(long code, const lang::String&, const lang::Array<unsigned char>& body)
{
    if (m_kind == NameCheck)
    {
        FilteringCompleted(body);
    }
    else
    {
        UploadCompleted(code, body);
    }
}

void UploadOperation::FilteringCompleted(const lang::Array<unsigned char>& body)
{
    lang::String title;
    lang::String author;
    Containers::DataDictionary level;
    // Both checks come before any change, so a refused name or unreadable level text leaves the
    // record as it was.
    if (!LevelSharingProtocol::ReadAcceptedNames(body, title, author) || !level.FromString(m_info.levelText))
    {
        HttpOperationFailed(ServerRefusedCode);
        return;
    }
    m_info.title = title;
    m_info.author = author;
    // The accepted names also go into the level text, so the uploaded file agrees with the title
    // and author sent beside it.
    level.SetValueString("title", m_info.title);
    level.SetValueString("authorName", m_info.author);
    m_info.levelText.clear();
    level.ToString(m_info.levelText);
    lang::Thread::sleep(ReportDelayMilliseconds);
    if (m_delegate)
    {
        m_delegate->NameFilteringCompleted(this);
    }
}

void UploadOperation::UploadCompleted(long code, const lang::Array<unsigned char>& body)
{
    // The HTTP code alone does not make a success: a reply with code 200 but no readable address
    // is reported as failed with 500. The return keeps a second report from following.
    if (!LevelSharingProtocol::ReadUploadedUrl(body, m_info.url))
    {
        HttpOperationFailed(ServerRefusedCode);
        return;
    }
    lang::Thread::sleep(ReportDelayMilliseconds);
    if (m_delegate)
    {
        m_delegate->UploadOperationCompleted(this, code);
    }
}

void UploadOperation::HttpOperationFailed(long code)
{
    // Reached from the request and from both reply readers, which therefore do not sleep
    // themselves before calling it.
    lang::Thread::sleep(ReportDelayMilliseconds);
    if (m_delegate)
    {
        m_delegate->UploadOperationFailed(this, code);
    }
}

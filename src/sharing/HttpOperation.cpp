/*
 * Performs one HTTP exchange through a libcurl easy handle, from stored settings to at most one
 * listener call. Start runs ThreadFunc on a new worker or on the caller's thread; there Perform
 * turns the settings into handle options and collects the reply through the callbacks below,
 * InformListeners passes on the outcome, and ThreadCleanup wipes the settings and marks the
 * request Idle. The mutex guards the state alone, so the settings must be in place before Start
 * and left untouched until Idle. Of these settings only the listener survives Reset; a reused
 * object needs the others again.
 */
#include "sharing/HttpOperation.h"

#include "lang/Func2.h"
#include "lang/Functor.h"
#include "lang/ScopedLock.h"
#include "lang/Thread.h"
#include "sharing/HttpOperationListener.h"
#include "sharing/HttpUtils.h"

#include <curl/curl.h>

#include <cstdio>
#include <cstring>

// One part of the form: a text field, or a file whose bytes the request owns.
struct HttpFormPart : public lang::Object
{
    lang::String name;
    lang::String value;
    bool file = false;
    lang::String fileName;
    lang::String contentType;
    lang::Array<unsigned char> data;
    // Position of the next byte to send; buildForm sets it back to 0 and the two callbacks move
    // it.
    size_t offset = 0;
};

namespace
{

// What libcurl's callbacks append to: a header string or a body array, each with its limit. Nothing
// may be thrown through libcurl's frames, so a failure to grow ends the transfer instead.
struct Sink
{
    lang::String* header = nullptr;
    lang::Array<unsigned char>* body = nullptr;
    int headerLimit = 0;
    int bodyLimit = 0;
    // Tells a reply cut off here from other transfer errors, so that Perform can report 0 instead
    // of the status already received.
    bool exceeded = false;
};

// Returning fewer bytes than were offered makes libcurl abort the transfer. With 16000 bytes held
// and a limit of 16384, a line of 384 bytes still fits and one of 385 ends the request.
size_t appendHeader(char* data, size_t size, size_t count, void* user)
{
    Sink& sink = *static_cast<Sink*>(user);
    const size_t bytes = size * count;
    if (bytes > static_cast<size_t>(sink.headerLimit - sink.header->length()))
    {
        sink.exceeded = true;
        return 0;
    }
    try
    {
        sink.header->append(data, static_cast<int>(bytes));
    }
    catch (...)
    {
        sink.exceeded = true;
        return 0;
    }
    return bytes;
}

size_t appendBody(char* data, size_t size, size_t count, void* user)
{
    Sink& sink = *static_cast<Sink*>(user);
    const size_t bytes = size * count;
    lang::Array<unsigned char>& body = *sink.body;
    if (bytes > static_cast<size_t>(sink.bodyLimit - body.size()))
    {
        sink.exceeded = true;
        return 0;
    }
    try
    {
        // The body comes in pieces of any size, each appended behind the last. Whatever a caller's
        // array held before the request stays in front and counts towards the limit.
        const int start = body.size();
        body.resize(start + static_cast<int>(bytes));
        std::memcpy(body.data() + start, data, bytes);
    }
    catch (...)
    {
        sink.exceeded = true;
        return 0;
    }
    return bytes;
}

// File parts are read where AddFile left them.
size_t readFilePart(char* buffer, size_t size, size_t count, void* user)
{
    HttpFormPart& part = *static_cast<HttpFormPart*>(user);
    const size_t left = static_cast<size_t>(part.data.size()) - part.offset;
    // The smaller of libcurl's buffer and what is left: 10 bytes with a buffer of 4 go out as 4, 4
    // and 2, and the next call returns 0, which ends the part.
    const size_t bytes = size * count < left ? size * count : left;
    std::memcpy(buffer, part.data.data() + part.offset, bytes);
    part.offset += bytes;
    return bytes;
}

// Lets libcurl rewind a part when it has to send the form again. Only offsets from the start are
// accepted, up to and including the end, so the subtraction in readFilePart cannot wrap.
int seekFilePart(void* user, curl_off_t offset, int origin)
{
    HttpFormPart& part = *static_cast<HttpFormPart*>(user);
    if (origin != SEEK_SET || offset < 0 || offset > part.data.size())
    {
        return CURL_SEEKFUNC_CANTSEEK;
    }
    part.offset = static_cast<size_t>(offset);
    return CURL_SEEKFUNC_OK;
}

// The form of one handle; null when a part cannot be made.
curl_mime* buildForm(CURL* handle, const lang::Array<lang::Ptr<HttpFormPart>>& parts)
{
    curl_mime* const form = curl_mime_init(handle);
    bool built = form != nullptr;
    for (int i = 0; built && i < parts.size(); ++i)
    {
        HttpFormPart& part = *parts[i];
        curl_mimepart* const field = curl_mime_addpart(form);
        built = field != nullptr && curl_mime_name(field, part.name.c_str()) == CURLE_OK;
        if (built && part.file)
        {
            part.offset = 0;
            // The size given here lets libcurl announce the length beforehand. It keeps the
            // address of the part and no free callback is passed, since m_formParts owns the part
            // until Reset.
            built = curl_mime_data_cb(field, part.data.size(), readFilePart, seekFilePart, nullptr, &part) == CURLE_OK &&
                    curl_mime_filename(field, part.fileName.c_str()) == CURLE_OK &&
                    curl_mime_type(field, part.contentType.c_str()) == CURLE_OK;
        }
        else if (built)
        {
            // libcurl copies the text, and the explicit length spares it from searching for a
            // terminator.
            built = curl_mime_data(field, part.value.c_str(), static_cast<size_t>(part.value.length())) == CURLE_OK;
        }
    }
    if (!built)
    {
        curl_mime_free(form);
        return nullptr;
    }
    return form;
}

} // namespace

HttpOperation::HttpOperation()
    : m_timeout(0), m_responseCode(-1), m_callerHeader(nullptr), m_callerBody(nullptr),
      m_maxBodyBytes(DefaultMaxBodyBytes), m_headerList(nullptr), m_state(Idle), m_listener(nullptr)
{
}

HttpOperation::~HttpOperation()
{
    // Order matters: Cancel first stops a running worker from using the fields that Reset frees.
    // Cancel does nothing once the state is Idle, though the worker may still be returning from
    // ThreadFunc, so the last line releases it in that case too.
    Cancel();
    Reset();
    m_worker = nullptr;
}

// Configuration

void HttpOperation::SetUrl(const lang::String& url)
{
    m_url = url;
}

void HttpOperation::SetUserAgent(const lang::String& userAgent)
{
    m_userAgent = userAgent;
}

void HttpOperation::SetTimeout(unsigned int seconds)
{
    m_timeout = seconds;
}

void HttpOperation::SetListener(HttpOperationListener* listener)
{
    m_listener = listener;
}

void HttpOperation::SetResponseHeader(lang::String* header)
{
    m_callerHeader = header;
}

void HttpOperation::SetResponseBuffer(lang::Array<unsigned char>* body)
{
    m_callerBody = body;
}

void HttpOperation::SetMaxResponseBytes(int bytes)
{
    m_maxBodyBytes = bytes;
}

void HttpOperation::SetHeaderField(const lang::String& line)
{
    // A line break would start a field of the value's choosing: such a line is not sent.
    for (int i = 0; i < line.length(); ++i)
    {
        if (line.charAt(i) == '\r' || line.charAt(i) == '\n')
        {
            return;
        }
    }
    // libcurl drops a field written "Name:" with nothing after it; "Name;" sends it with an empty value.
    lang::String field(line.trim());
    if (field.endsWith(":"))
    {
        // An empty value given as "If-None-Match: " is trimmed to "If-None-Match:" and becomes
        // "If-None-Match;" here.
        field.erase(field.length() - 1);
        field.append(";");
    }
    // On failure the append returns null and leaves the old list intact, so the member is replaced
    // only on success; otherwise the earlier fields would be lost and leaked.
    curl_slist* const list = curl_slist_append(m_headerList, field.c_str());
    if (list)
    {
        m_headerList = list;
    }
}

void HttpOperation::AddAttribute(const lang::String& name, const lang::String& value)
{
    lang::Ptr<HttpFormPart> part = new HttpFormPart;
    part->name = name;
    part->value = value;
    m_formParts.add(part);
}

void HttpOperation::AddFile(const lang::String& name, const lang::String& fileName, lang::Array<unsigned char>& data,
                            const lang::String& contentType)
{
    lang::Ptr<HttpFormPart> part = new HttpFormPart;
    part->name = name;
    part->file = true;
    part->fileName = fileName;
    part->contentType = contentType;
    // The new part's array is empty, so the swap is what leaves the caller's array empty.
    part->data.swap(data);
    m_formParts.add(part);
}

// Running

void HttpOperation::Start(bool async)
{
    if (!async)
    {
        ThreadFunc(true);
        return;
    }
    // Set before the worker exists: a quick worker could otherwise reach Idle first and have it
    // overwritten with Running for good.
    SetState(Running);
    try
    {
        m_worker = new lang::Thread(lang::Functor(new lang::Func2(this, &HttpOperation::ThreadFunc, true)), true);
    }
    catch (...)
    {
        // The render thread must never see this: the request simply fails.
        m_worker = nullptr;
        m_responseCode = -1;
        // Reported on the caller's thread, before Start returns. The state is still Running here,
        // so the listener is told unless another thread has cancelled meanwhile.
        InformListeners(false);
        ThreadCleanup(true);
    }
}

void HttpOperation::Cancel()
{
    if (GetState() == Idle)
    {
        return;
    }
    // The mark must precede the wait, because InformListeners reads it to keep silent. It does not
    // interrupt the transfer, so the wait lasts until curl_easy_perform returns.
    SetState(Cancelled);
    m_worker = nullptr;
}

HttpOperation::State HttpOperation::GetState() const
{
    lang::ScopedLock lock(m_mutex);
    return m_state;
}

void HttpOperation::SetState(State state)
{
    lang::ScopedLock lock(m_mutex);
    m_state = state;
}

bool HttpOperation::IsRunning() const
{
    return GetState() == Running;
}

void HttpOperation::Reset()
{
    m_url.clear();
    m_userAgent.clear();
    m_timeout = 0;
    m_responseCode = -1;
    m_header.clear();
    m_body.clear();
    m_callerHeader = nullptr;
    m_callerBody = nullptr;
    m_maxBodyBytes = DefaultMaxBodyBytes;
    // libcurl does not copy this list, so it may go only after the handle that uses it has been
    // cleaned up, as Perform does before it returns.
    curl_slist_free_all(m_headerList);
    m_headerList = nullptr;
    m_formParts.clear();
}

void HttpOperation::ThreadFunc(bool reset)
{
    try
    {
        // The listener is called before the cleanup because it receives references to the header
        // and body that Reset clears. If it throws, the request is still reset and made Idle
        // before the exception goes on.
        InformListeners(Perform());
    }
    catch (...)
    {
        ThreadCleanup(reset);
        throw;
    }
    ThreadCleanup(reset);
}

// The request itself; true for a complete reply of an accepted status.
bool HttpOperation::Perform()
{
    // Stays 0 for a refused address or an option that cannot be set; only a missing handle gives
    // -1.
    m_responseCode = 0;
    if (!HttpUtils::IsLevelServerAddress(m_url))
    {
        return false;
    }
    CURL* const handle = curl_easy_init();
    if (!handle)
    {
        m_responseCode = -1;
        return false;
    }
    Sink sink;
    sink.header = m_callerHeader ? m_callerHeader : &m_header;
    sink.body = m_callerBody ? m_callerBody : &m_body;
    sink.headerLimit = MaxHeaderBytes;
    sink.bodyLimit = m_maxBodyBytes;
    curl_mime* form = nullptr;
    bool ready = m_formParts.size() == 0 || (form = buildForm(handle, m_formParts)) != nullptr;
    // The first option that fails stops the chain and nothing is sent. A timeout of 0 means no
    // limit for the whole transfer, while connecting keeps its own limit. NOSIGNAL keeps libcurl's
    // timeouts from using signals, which a process with several threads needs, and NOPROXY "*"
    // bypasses any proxy set in the environment.
    ready = ready && curl_easy_setopt(handle, CURLOPT_URL, m_url.c_str()) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http") == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http") == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_USERAGENT, m_userAgent.c_str()) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_TIMEOUT, static_cast<long>(m_timeout)) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, ConnectTimeoutSeconds) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_NOPROXY, "*") == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, appendHeader) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_HEADERDATA, &sink) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendBody) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_HTTPHEADER, m_headerList) == CURLE_OK &&
            (!form || curl_easy_setopt(handle, CURLOPT_MIMEPOST, form) == CURLE_OK);
    CURLcode result = CURLE_FAILED_INIT;
    if (ready)
    {
        result = curl_easy_perform(handle);
        long code = 0;
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &code);
        m_responseCode = sink.exceeded ? 0 : code;
    }
    // The handle goes first because it still refers to the form; freeing a null form does nothing.
    curl_easy_cleanup(handle);
    curl_mime_free(form);
    return ready && result == CURLE_OK && HttpUtils::IsValidResponseCode(static_cast<int>(m_responseCode));
}

void HttpOperation::InformListeners(bool success)
{
    if (!m_listener || GetState() == Cancelled)
    {
        return;
    }
    if (success)
    {
        m_listener->HttpOperationComplete(m_responseCode, m_callerHeader ? *m_callerHeader : m_header,
                                          m_callerBody ? *m_callerBody : m_body);
    }
    else
    {
        m_listener->HttpOperationFailed(m_responseCode);
    }
}

void HttpOperation::ThreadCleanup(bool reset)
{
    if (reset)
    {
        Reset();
    }
    // Idle comes last, since it tells other threads that the settings may be filled in again; set
    // earlier, Reset could wipe the next request's values.
    SetState(Idle);
}

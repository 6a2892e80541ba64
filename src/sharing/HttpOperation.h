#pragma once

#include "lang/Array.h"
#include "lang/Mutex.h"
#include "lang/Object.h"
#include "lang/Ptr.h"
#include "lang/String.h"

struct curl_slist;

namespace lang
{
class Thread;
}

class HttpOperationListener;
struct HttpFormPart;

// One HTTP request of the level-sharing service, on a worker thread of its own or on the caller's
// thread, reported to a listener. Only plain HTTP to the configured level server is ever asked; no
// redirect is followed, and a reply larger than the set limit fails. The owner configures the request
// while it is idle; every setting is forgotten when the request ends.
class HttpOperation : public lang::Object
{
public:
    enum State
    {
        Idle = 0,
        Running = 1,
        Cancelled = 2
    };

    // What a reply may hold unless the owner sets a limit of its own.
    static constexpr int DefaultMaxBodyBytes = 1 << 20;
    static constexpr int MaxHeaderBytes = 16 << 10;
    static constexpr long ConnectTimeoutSeconds = 10;

    HttpOperation();
    ~HttpOperation() override;
    HttpOperation(const HttpOperation&) = delete;
    HttpOperation& operator=(const HttpOperation&) = delete;

    // Configuration
    void SetUrl(const lang::String& url);
    void SetUserAgent(const lang::String& userAgent);
    void SetTimeout(unsigned int seconds);
    void SetListener(HttpOperationListener* listener);
    // Collect into the caller's objects, which must outlive the request.
    void SetResponseHeader(lang::String* header);
    void SetResponseBuffer(lang::Array<unsigned char>* body);
    // A body beyond this many bytes fails the request with 0.
    void SetMaxResponseBytes(int bytes);
    // One complete request header line, such as "If-None-Match: " and the value; a line holding a line
    // break is dropped.
    void SetHeaderField(const lang::String& line);
    // Form parts, in the order of the calls; a request with a form is a POST.
    void AddAttribute(const lang::String& name, const lang::String& value);
    // Takes the bytes over without copying them: the caller's array is left empty.
    void AddFile(const lang::String& name, const lang::String& fileName, lang::Array<unsigned char>& data,
                 const lang::String& contentType);

    // Running
    // Asynchronous: returns at once, the outcome reaches the listener on the worker. Synchronous: returns
    // after the listener was told. A worker that cannot be made is reported as failure -1.
    void Start(bool async);
    // Stops reporting a running request and waits for its worker; nothing on an idle one.
    void Cancel();
    State GetState() const;
    void SetState(State state);
    bool IsRunning() const;
    // Forgets every setting and result.
    void Reset();

    // Internal steps, public for the worker's delegate.
    void ThreadFunc(bool reset);

private:
    void InformListeners(bool success);
    void ThreadCleanup(bool reset);
    bool Perform();

    lang::String m_url;
    lang::String m_userAgent;
    unsigned int m_timeout;
    long m_responseCode;
    lang::String m_header;
    lang::Array<unsigned char> m_body;
    lang::String* m_callerHeader;
    lang::Array<unsigned char>* m_callerBody;
    int m_maxBodyBytes;
    curl_slist* m_headerList;
    // The parts wait here until the request's handle exists, since a form belongs to one handle; their
    // addresses stay put, so the form reads the file bytes in place while the request runs.
    lang::Array<lang::Ptr<HttpFormPart>> m_formParts;
    mutable lang::Mutex m_mutex;
    State m_state;
    lang::Ptr<lang::Thread> m_worker;
    HttpOperationListener* m_listener;
};

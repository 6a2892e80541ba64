#pragma once

#include "GameApp/console/IDataSink.h"
#include "world/base/NonCopyable.h"

namespace zq
{

// Sends to a connected, non-blocking TCP socket without ever waiting. The socket stays the caller's.
class SocketDataSink : public IDataSink, private NonCopyable
{
public:
    explicit SocketDataSink(unsigned int socket);

    using IDataSink::Write;
    // What the socket takes now; a client that reads nothing loses what does not fit.
    int Write(const unsigned char* data, int length) override;
    // The bytes sent so far.
    int32_t GetCurrentPos() const override;
    // The room left in the socket's send buffer.
    int32_t GetBytesLeft() const override;
    // False once a send failed for another reason than a full buffer.
    virtual bool IsValid() const;

private:
    unsigned int socket;
    int32_t position;
    bool valid;
};

} // namespace zq

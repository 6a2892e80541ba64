#pragma once

#include "GameApp/console/IDataSource.h"
#include "world/base/NonCopyable.h"

namespace zq
{

// Receives from a connected, non-blocking TCP socket without ever waiting. The socket stays the
// caller's.
class SocketDataSource : public IDataSource, private NonCopyable
{
public:
    explicit SocketDataSource(unsigned int socket);

    // What has arrived, up to length.
    int Read(unsigned char* buffer, int length) override;
    // A stream cannot go back: does nothing.
    void Seek(int position) override;
    // False once the client closed the connection or it failed.
    bool IsValid() const override;
    // The bytes received so far.
    int32_t GetCurrentPos() const override;
    // The bytes that have arrived and wait to be read.
    int32_t GetBytesLeft() const override;

private:
    // Marks the source invalid for an error other than "nothing there yet".
    void NoteFailure() const;

    unsigned int socket;
    int32_t position;
    mutable bool valid;
};

} // namespace zq

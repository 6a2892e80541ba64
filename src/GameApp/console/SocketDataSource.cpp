/*
 * Receives without waiting and keeps a validity flag that is never set again once cleared. Read
 * and the peek in IsValid both notice the end of the connection, and NoteFailure tells lasting
 * errors from passing ones.
 */
#include "GameApp/console/SocketDataSource.h"

#include <cerrno>
#include <sys/ioctl.h>
#include <sys/socket.h>

namespace zq
{

SocketDataSource::SocketDataSource(unsigned int connection) : socket(connection), position(0), valid(true) {}

int SocketDataSource::Read(unsigned char* buffer, int length)
{
    if (!valid || length <= 0)
    {
        return 0;
    }
    const ssize_t received =
        recv(static_cast<int>(socket), buffer, static_cast<size_t>(length), MSG_DONTWAIT);
    // At least one byte was asked for, so 0 can only mean that the peer has finished sending.
    if (received == 0)
    {
        valid = false;
        return 0;
    }
    if (received < 0)
    {
        NoteFailure();
        return 0;
    }
    position += static_cast<int32_t>(received);
    return static_cast<int>(received);
}

void SocketDataSource::Seek(int) {}

bool SocketDataSource::IsValid() const
{
    if (!valid)
    {
        return false;
    }
    // A peek tells a closed connection (0) from one that simply has nothing new.
    unsigned char byte = 0;
    // The peeked byte stays queued for Read, so a client that closed after sending still counts as
    // valid until its last bytes are read.
    const ssize_t received = recv(static_cast<int>(socket), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (received == 0)
    {
        valid = false;
    }
    else if (received < 0)
    {
        NoteFailure();
    }
    return valid;
}

int32_t SocketDataSource::GetCurrentPos() const
{
    return position;
}

int32_t SocketDataSource::GetBytesLeft() const
{
    int waiting = 0;
    if (!valid || ioctl(static_cast<int>(socket), FIONREAD, &waiting) != 0 || waiting < 0)
    {
        return 0;
    }
    return waiting;
}

void SocketDataSource::NoteFailure() const
{
    // Reads the errno of the failed recv, so no other call may come between the two.
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
    {
        valid = false;
    }
}

} // namespace zq

/*
 * Sends with one non-blocking call per write and counts the bytes the kernel took. A lasting error
 * clears the valid flag for good, after which Write and GetBytesLeft give 0 without touching the
 * socket.
 */
#include "GameApp/console/SocketDataSink.h"

#include <cerrno>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

namespace zq
{

SocketDataSink::SocketDataSink(unsigned int connection) : socket(connection), position(0), valid(true) {}

int SocketDataSink::Write(const unsigned char* data, int length)
{
    if (!valid || length <= 0)
    {
        return 0;
    }
    // No SIGPIPE when the client has gone: the failure is reported here instead.
    const ssize_t sent =
        send(static_cast<int>(socket), data, static_cast<size_t>(length), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent < 0)
    {
        // A full buffer or an interrupted call can pass, so the sink stays usable after them.
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
        {
            valid = false;
        }
        return 0;
    }
    position += static_cast<int32_t>(sent);
    return static_cast<int>(sent);
}

int32_t SocketDataSink::GetCurrentPos() const
{
    return position;
}

int32_t SocketDataSink::GetBytesLeft() const
{
    int capacity = 0;
    socklen_t size = sizeof capacity;
    int queued = 0;
    if (!valid || getsockopt(static_cast<int>(socket), SOL_SOCKET, SO_SNDBUF, &capacity, &size) != 0 ||
        ioctl(static_cast<int>(socket), SIOCOUTQ, &queued) != 0)
    {
        return 0;
    }
    // Capacity 1000 with 300 bytes queued gives 700; a queue as large as the capacity or larger
    // gives 0.
    return capacity > queued ? capacity - queued : 0;
}

bool SocketDataSink::IsValid() const
{
    return valid;
}

} // namespace zq

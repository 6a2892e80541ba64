#pragma once

namespace zq
{

// Base of the console's streams, which refer to sockets and to each other and so are never copied.
class NonCopyable
{
public:
    NonCopyable(const NonCopyable&) = delete;
    NonCopyable& operator=(const NonCopyable&) = delete;

protected:
    NonCopyable() = default;
    ~NonCopyable() = default;
};

} // namespace zq

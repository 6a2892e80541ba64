#pragma once

namespace zq
{

// Base of the objects that others refer to by address (the console's streams, views, scenes), which
// are therefore never copied.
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

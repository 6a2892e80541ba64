#pragma once

#include <cstdint>

namespace zq
{

// Where the debug console writes its bytes.
class IDataSink
{
public:
    virtual ~IDataSink() = default;
    // The number of bytes taken.
    virtual int Write(const unsigned char* data, int length) = 0;
    virtual int32_t GetCurrentPos() const = 0;
    virtual int32_t GetBytesLeft() const = 0;

    // The text's bytes up to its terminating zero.
    int Write(const char* text);
};

} // namespace zq

#pragma once

#include <cstdint>

namespace zq
{

// Where the debug console reads its bytes from.
class IDataSource
{
public:
    virtual ~IDataSource() = default;
    // The number of bytes delivered; 0 when none are there now.
    virtual int Read(unsigned char* buffer, int length) = 0;
    virtual void Seek(int position) = 0;
    // False once the source can deliver nothing ever again.
    virtual bool IsValid() const = 0;
    virtual int32_t GetCurrentPos() const = 0;
    virtual int32_t GetBytesLeft() const = 0;
};

} // namespace zq

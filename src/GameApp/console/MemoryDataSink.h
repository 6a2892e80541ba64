#pragma once

#include "GameApp/console/IDataSink.h"
#include "world/base/NonCopyable.h"

namespace zq
{

// Writes into a caller's buffer of fixed size.
class MemoryDataSink : public IDataSink, private NonCopyable
{
public:
    // The buffer stays the caller's; a negative size counts as 0.
    MemoryDataSink(unsigned char* buffer, int size);

    using IDataSink::Write;
    // Past the end only what fits is taken, and that count returned.
    int Write(const unsigned char* data, int length) override;
    int32_t GetCurrentPos() const override;
    int32_t GetBytesLeft() const override;

private:
    unsigned char* buffer;
    int size;
    int position;
};

} // namespace zq

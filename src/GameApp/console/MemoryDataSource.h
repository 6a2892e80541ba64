#pragma once

#include "GameApp/console/IDataSource.h"
#include "world/base/NonCopyable.h"

namespace zq
{

// Reads from a caller's buffer of fixed size.
class MemoryDataSource : public IDataSource, private NonCopyable
{
public:
    // The buffer stays the caller's; a negative size counts as 0.
    MemoryDataSource(const unsigned char* buffer, int size);

    int Read(unsigned char* buffer, int length) override;
    // Not beyond the size; a negative position counts as 0.
    void Seek(int position) override;
    // True when there is a buffer.
    bool IsValid() const override;
    int32_t GetCurrentPos() const override;
    int32_t GetBytesLeft() const override;

    // May go beyond the size, leaving nothing to read; a negative position counts as 0.
    void SetPosition(int position);

private:
    const unsigned char* buffer;
    int size;
    int position;
};

} // namespace zq

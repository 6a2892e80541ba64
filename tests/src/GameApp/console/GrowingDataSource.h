#pragma once

#include "GameApp/console/IDataSource.h"

#include <algorithm>
#include <string>

namespace zq
{

// A source that more bytes can be appended to, as a socket's are, for tests of what reads a stream
// piece by piece.
class GrowingDataSource : public IDataSource
{
public:
    void Append(const std::string& bytes) { data += bytes; }

    int Read(unsigned char* buffer, int length) override
    {
        const int n = std::min(length, GetBytesLeft());
        data.copy(reinterpret_cast<char*>(buffer), static_cast<size_t>(n), static_cast<size_t>(position));
        position += n;
        return n;
    }
    void Seek(int) override {}
    bool IsValid() const override { return true; }
    int32_t GetCurrentPos() const override { return position; }
    int32_t GetBytesLeft() const override { return static_cast<int32_t>(data.size()) - position; }

private:
    std::string data;
    int position = 0;
};

} // namespace zq

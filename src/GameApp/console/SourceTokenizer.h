#pragma once

#include "GameApp/console/IDataSource.h"
#include "world/base/NonCopyable.h"

namespace zq
{

// Cuts what a source delivers into tokens ended by a delimiter, keeping a partial token across calls
// until the rest of it arrives.
class SourceTokenizer : private NonCopyable
{
public:
    // Of a longer token the first bytes are kept and the rest up to the delimiter dropped.
    static constexpr int Capacity = 1024;

    SourceTokenizer(IDataSource& source, char delimiter);

    // True with the next non-empty token, cut to capacity - 1 bytes and terminated; false when the
    // source has no more bytes now.
    bool GetToken(char* destination, int capacity);

private:
    IDataSource& source;
    char delimiter;
    int pendingLength;
    char pending[Capacity];
};

} // namespace zq

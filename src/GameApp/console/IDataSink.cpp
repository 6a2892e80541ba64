/*
 * Turns a zero-terminated string into a counted write on the derived sink.
 */
#include "GameApp/console/IDataSink.h"

#include <cstring>

namespace zq
{

int IDataSink::Write(const char* text)
{
    return Write(reinterpret_cast<const unsigned char*>(text), static_cast<int>(std::strlen(text)));
}

} // namespace zq

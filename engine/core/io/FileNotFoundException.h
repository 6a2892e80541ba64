#pragma once

#include "io/IOException.h"

namespace io
{

// A file that cannot be opened for writing.
class FileNotFoundException : public IOException
{
public:
    using IOException::IOException;
};

} // namespace io

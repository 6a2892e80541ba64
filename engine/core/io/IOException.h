#pragma once

#include "lang/Exception.h"

namespace io
{

// Every stream, file and path failure.
class IOException : public lang::Exception
{
public:
    using lang::Exception::Exception;
};

} // namespace io

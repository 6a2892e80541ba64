#pragma once

#include "lang/Exception.h"
#include "lang/throw_OutOfMemoryException.h"

namespace lang
{

// An allocation that returned nothing; the message is empty.
class OutOfMemoryException : public Exception
{
public:
    using Exception::Exception;
};

} // namespace lang

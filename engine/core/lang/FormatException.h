#pragma once

#include "lang/Exception.h"

namespace lang
{

// Malformed message patterns and number text.
class FormatException : public Exception
{
public:
    using Exception::Exception;
};

} // namespace lang

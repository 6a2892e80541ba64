#pragma once

#include "lang/Exception.h"

namespace lang
{

// Thrown by a thread's work to end itself early; the thread entry catches it.
class ThreadInterruptedException : public Exception
{
public:
    using Exception::Exception;
};

} // namespace lang

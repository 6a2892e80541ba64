#pragma once

#include "lang/Throwable.h"

namespace lang
{

// General errors, and the base of every error the engine throws.
class Exception : public Throwable
{
public:
    using Throwable::Throwable;
};

} // namespace lang

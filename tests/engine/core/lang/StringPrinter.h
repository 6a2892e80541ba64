#pragma once

#include "lang/String.h"

#include <ostream>

namespace lang
{

// Lets test failures show strings as text.
inline void PrintTo(const String& s, std::ostream* out)
{
    *out << '"' << s.c_str() << '"';
}

} // namespace lang

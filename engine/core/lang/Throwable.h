#pragma once

#include "lang/Format.h"

namespace lang
{

// Root of the exception family: every error carries one message pattern with its arguments.
// Thrown by value; subclasses add no fields.
class Throwable
{
public:
    Throwable();
    // Formats the message once for the debug log, so a malformed pattern already fails here.
    Throwable(const Format& message);

    const Format& getMessage() const { return m_message; }
    // Prints "EXCEPTION: <message>" to standard output; used where an error reaches the host.
    void showExceptionDialog() const;

private:
    Format m_message;
};

// Throws a copy of the given error as the class it is instantiated for.
template <class E> [[noreturn]] void throwError(const E& error)
{
    throw error;
}

} // namespace lang

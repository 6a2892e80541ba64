/*
 * Keeps the message pattern with its arguments and formats it twice: into a scratch buffer for the
 * debug log at construction, and afresh when printed.
 */
#include "lang/Throwable.h"

#include "lang/Debug.h"

#include <cstdio>

namespace lang
{

Throwable::Throwable() = default;

Throwable::Throwable(const Format& message) : m_message(message)
{
    char scratch[256];
    m_message.format(scratch, sizeof scratch);
    Debug::printf("Created Throwable( \"%s\" )\n", scratch);
}

void Throwable::showExceptionDialog() const
{
    std::printf("EXCEPTION: %s\n", m_message.format().c_str());
    std::fflush(stdout);
}

} // namespace lang

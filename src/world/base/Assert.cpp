/*
 * Both report calls end in the one installed handler and hand its answer back to the caller; the
 * formatted one first expands its arguments into a buffer on the stack.
 */
#include "world/base/Assert.h"

#include "lang/Debug.h"

#include <cstdarg>
#include <cstdio>

namespace zq
{

namespace
{

Assert::Handler& InstalledHandler()
{
    // Built on the first call, so an assertion that fails while other files' globals are still
    // being constructed already finds a handler.
    static Assert::Handler handler = &Assert::AssertHandler::DefaultHandler;
    return handler;
}

} // namespace

bool Assert::Report(const char* expression, const char* message, const char* file, int line)
{
    return InstalledHandler()(expression, message, file, line);
}

bool Assert::ReportFormatted(const char* expression, const char* file, int line, const char* format, ...)
{
    if (format == nullptr)
    {
        return Report(expression, nullptr, file, line);
    }
    // vsnprintf ends the text inside the buffer, so a message longer than 1023 bytes is cut.
    char message[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    return Report(expression, message, file, line);
}

// Report calls the handler unchecked, so it must not be null.
void Assert::SetHandler(Handler handler)
{
    InstalledHandler() = handler;
}

Assert::Handler Assert::GetHandler()
{
    return InstalledHandler();
}

bool Assert::AssertHandler::DefaultHandler(const char* expression, const char* message, const char* file,
                                           int line)
{
    lang::Debug::printf("%s(%d): Assert Failure: '%s' %s\n", file, line,
                        expression != nullptr ? expression : "?", message != nullptr ? message : "?");
    return true;
}

} // namespace zq

#pragma once

namespace zq
{

// Reports failed assertions through one replaceable handler.
class Assert
{
public:
    using Handler = bool (*)(const char* expression, const char* message, const char* file, int line);

    // The handler's answer.
    static bool Report(const char* expression, const char* message, const char* file, int line);
    // A null format reports no message.
    static bool ReportFormatted(const char* expression, const char* file, int line, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    static void SetHandler(Handler handler);
    static Handler GetHandler();

    class AssertHandler
    {
    public:
        // Logs the failure and asks to go on.
        static bool DefaultHandler(const char* expression, const char* message, const char* file, int line);
    };
};

} // namespace zq

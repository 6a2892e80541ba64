#pragma once

namespace lang
{

// The system's diagnostic log, which deliberately prints nothing.
class Debug
{
public:
    static void printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // 'x/a/b/c.cpp' gives 'b/c.cpp': the position where the last two segments of the path begin.
    static const char* stripSourceFilename(const char* path);
};

} // namespace lang

#pragma once

#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

namespace test
{

// Puts a table of GL entry points in place of the engine's that logs every call with its arguments and
// forwards it to the real GL, so that the GL state cache's rules show as call sequences on the real
// driver. One at a time; its destruction puts the real table back.
class RecordingGL
{
public:
    RecordingGL();
    ~RecordingGL();
    RecordingGL(const RecordingGL&) = delete;
    RecordingGL& operator=(const RecordingGL&) = delete;

    // Every call since construction or the last clear, as call() writes them.
    const std::vector<std::string>& calls() const;
    // Only those of one function.
    std::vector<std::string> calls(const std::string& function) const;
    int count(const std::string& function) const;
    void clear();

    // "glViewport(0, 0, 480, 800)": integers in decimal, floats as %g, pointers in hexadecimal (null 0).
    template <class... Args> static std::string call(const char* function, Args... args)
    {
        const std::string parts[] = {argument(args)..., ""};
        std::string text = std::string(function) + "(";
        for (size_t i = 0; i + 1 < sizeof(parts) / sizeof(parts[0]); ++i)
        {
            text += (i > 0 ? ", " : "") + parts[i];
        }
        return text + ")";
    }

private:
    template <class T> static std::string argument(T value)
    {
        char text[32];
        if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>)
        {
            if (value == nullptr)
            {
                return "0";
            }
            std::snprintf(text, sizeof(text), "%p", static_cast<const void*>(value));
        }
        else if constexpr (std::is_floating_point_v<T>)
        {
            std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
        }
        else
        {
            std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(value));
        }
        return text;
    }
};

} // namespace test

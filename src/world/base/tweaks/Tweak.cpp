/*
 * Builds tweak records by funnelling the public constructors into one private constructor, which
 * stores the variable's address and copies both texts into fixed arrays. Since value is a void
 * pointer, the type tag alone records what it points to, so each typed constructor must pass the
 * tag that matches its pointer.
 */
#include "world/base/tweaks/Tweak.h"

#include <cstring>

namespace zq
{

namespace
{

// Copies at most capacity - 1 bytes and always terminates.
void CopyCut(char* destination, int capacity, const char* text)
{
    const size_t length = text == nullptr ? 0 : std::strlen(text);
    // The capacity must be at least 1, or the subtraction would turn into a huge size. With 32, a
    // 40-character text keeps its first 31.
    const size_t n = length < static_cast<size_t>(capacity - 1) ? length : static_cast<size_t>(capacity - 1);
    // memcpy must not receive the null pointer, even for zero bytes.
    if (n > 0)
    {
        std::memcpy(destination, text, n);
    }
    destination[n] = '\0';
}

} // namespace

Tweak::Tweak() : Tweak(TweakType::None, nullptr, "", "", 0.0f, 100.0f, ReadWrite) {}

Tweak::Tweak(TweakType::Enum kind, void* variable, const char* variableName, const char* help, float low,
             float high, WriteType access)
    : type(kind), value(variable), minimum(low), maximum(high), writeType(access)
{
    CopyCut(name, sizeof name, variableName);
    CopyCut(description, sizeof description, help);
}

Tweak::Tweak(bool* variable, const char* variableName, const char* help, WriteType access)
    : Tweak(TweakType::Bool, variable, variableName, help, -1.0f, -1.0f, access)
{
}

// Bounds are kept as floats, exact for integers up to 16777216 in magnitude; 16777217 becomes
// 16777216.
Tweak::Tweak(int* variable, const char* variableName, const char* help, int low, int high, WriteType access)
    : Tweak(TweakType::Int, variable, variableName, help, static_cast<float>(low), static_cast<float>(high),
            access)
{
}

Tweak::Tweak(float* variable, const char* variableName, const char* help, float low, float high,
             WriteType access)
    : Tweak(TweakType::Float, variable, variableName, help, low, high, access)
{
}

Tweak::Tweak(Vec4* variable, const char* variableName, const char* help, WriteType access)
    : Tweak(TweakType::Vec4, variable, variableName, help, -1.0f, -1.0f, access)
{
}

Tweak::Tweak(Vec2* variable, const char* variableName, const char* help, WriteType access)
    : Tweak(TweakType::Vec2, variable, variableName, help, -1.0f, -1.0f, access)
{
}

Tweak::Tweak(Color* variable, const char* variableName, const char* help, WriteType access)
    : Tweak(TweakType::Color, variable, variableName, help, -1.0f, -1.0f, access)
{
}

} // namespace zq

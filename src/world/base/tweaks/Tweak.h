#pragma once

#include "world/base/math/Color.h"
#include "world/base/math/Vec2.h"
#include "world/base/math/Vec4.h"
#include "world/base/tweaks/TweakType.h"

#include <cstdint>

namespace zq
{

// One live-tunable program variable: where it lives, what it is called and the range a developer may
// give it. The variable itself stays the program's; the tweak is copied by value.
struct Tweak
{
    // 32-bit, so that any stored number is a value the console can name or call unknown.
    enum WriteType : int32_t
    {
        ReadWrite = 0,
        ReadOnly = 1
    };

    static constexpr int MaxNameLength = 31;
    static constexpr int MaxDescriptionLength = 63;

    TweakType::Enum type;
    char name[MaxNameLength + 1];
    char description[MaxDescriptionLength + 1];
    void* value;
    float minimum;
    float maximum;
    WriteType writeType;

    // No variable, bounds 0 to 100, read-write.
    Tweak();
    // Longer names and descriptions are cut; bool, vector and colour tweaks get the bounds -1 and -1.
    Tweak(bool* variable, const char* variableName, const char* help, WriteType access);
    Tweak(int* variable, const char* variableName, const char* help, int low, int high, WriteType access);
    Tweak(float* variable, const char* variableName, const char* help, float low, float high,
          WriteType access);
    Tweak(Vec4* variable, const char* variableName, const char* help, WriteType access);
    Tweak(Vec2* variable, const char* variableName, const char* help, WriteType access);
    Tweak(Color* variable, const char* variableName, const char* help, WriteType access);

private:
    Tweak(TweakType::Enum kind, void* variable, const char* variableName, const char* help, float low,
          float high, WriteType access);
};

} // namespace zq

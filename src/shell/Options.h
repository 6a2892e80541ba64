#pragma once

namespace zq
{

// Process-wide options. The name is checksummed into DeviceParams::AppCRC at game set-up.
struct Options
{
    const char* name;
    bool flags[5];
};

extern Options g_options;

} // namespace zq

/*
 * Splits the text into lines, gathers the settings in a local table and assigns it to the caller's
 * once the last line has passed.
 */
#include "io/SettingsText.h"

namespace io
{

bool SettingsText::read(const lang::String& text, Settings& settings)
{
    Settings read;
    const lang::Array<lang::String> lines = text.replace('\r', '\n').split("\n");
    for (const lang::String& raw : lines)
    {
        const lang::String line = raw.trim();
        if (line.length() == 0 || line.charAt(0) == '#')
        {
            continue;
        }
        const int equals = line.indexOf("=");
        // A line needs a name before its first '='; "a=b=c" gives "a" and "b=c", while "=b" fails.
        if (equals <= 0)
        {
            return false;
        }
        lang::String name;
        name.assign(line, 0, static_cast<unsigned>(equals));
        name = name.trim();
        if (read.containsKey(name))
        {
            return false;
        }
        lang::String value;
        value.assign(line, equals + 1);
        read.put(name, value.trim());
    }
    settings = read;
    return true;
}

} // namespace io

#pragma once

#include "lang/Hashtable.h"
#include "lang/String.h"

namespace io
{

// Settings written as text, one "name = value" to a line, the form of the keys file and of every
// settings file: white space around names and values is dropped, and blank lines and lines that start
// with '#' are skipped. Values may hold equals signs; names may not be empty or given twice.
class SettingsText
{
public:
    using Settings = lang::Hashtable<lang::String, lang::String>;

    // The settings of the text; false, with settings unchanged, for a line that is no setting.
    static bool read(const lang::String& text, Settings& settings);
};

} // namespace io

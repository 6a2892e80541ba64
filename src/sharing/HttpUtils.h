#pragma once

#include "lang/String.h"

// What every request of the level-sharing service shares: which replies count, reading a reply's header,
// and which addresses and names from the server may be used at all.
class HttpUtils
{
public:
    // True for 200 and 304 only; a redirect is a failure since none is followed.
    static bool IsValidResponseCode(int code);
    // The rest of the first header line that holds "name: " anywhere; empty when none does.
    static lang::String ParseHeaderField(const lang::String& header, const lang::String& name);
    // True for an address below the configured level server ("http://host:port/...") without dot segments,
    // blanks or controls: the service talks to nobody else, whatever a reply or a link names.
    static bool IsLevelServerAddress(const lang::String& url);
    // True for 1 to 63 letters, digits, "_" or "-", followed by the extension (which may be empty): the
    // only names from a reply that become file names or parts of an address.
    static bool IsSharedName(const lang::String& name, const char* extension);
};

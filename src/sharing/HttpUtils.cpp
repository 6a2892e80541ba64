/*
 * Decides which replies, addresses and names the sharing requests accept, and picks single values
 * out of a reply's header. The functions keep no state; the address check reads the configured
 * server at each call, so a changed setting counts from the next request on.
 */
#include "sharing/HttpUtils.h"

#include "world/progress/AppConfig.h"

#include <cstring>

namespace
{

const int MaxSharedNameLength = 63;

bool isNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// Bytes that would let an address say something else than it seems to: controls, blanks, a fragment,
// a backslash and everything beyond ASCII.
bool isAddressCharacter(char c)
{
    const unsigned char byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte < 0x7F && c != '#' && c != '\\';
}

} // namespace

bool HttpUtils::IsValidResponseCode(int code)
{
    return code == 200 || code == 304;
}

lang::String HttpUtils::ParseHeaderField(const lang::String& header, const lang::String& name)
{
    lang::String key(name);
    // The blank is part of the key, so a line "Name:value" is not found.
    key.append(": ");
    const lang::Array<lang::String> lines = header.split("\r\n");
    for (const lang::String& line : lines)
    {
        const int found = line.indexOf(key);
        if (found >= 0)
        {
            lang::String value;
            value.assign(line, found + key.length());
            return value;
        }
    }
    return lang::String();
}

bool HttpUtils::IsLevelServerAddress(const lang::String& url)
{
    const lang::String& server = zq::AppConfig::Server;
    if (server.length() == 0 || url.length() <= server.length() || !url.startsWith(server) ||
        url.charAt(server.length()) != '/')
    {
        return false;
    }
    // A dot segment would let the path climb out of where it seems to point.
    if (url.indexOf("/.", server.length()) >= 0)
    {
        return false;
    }
    for (int i = 0; i < url.length(); ++i)
    {
        if (!isAddressCharacter(url.charAt(i)))
        {
            return false;
        }
    }
    return true;
}

bool HttpUtils::IsSharedName(const lang::String& name, const char* extension)
{
    const int extensionLength = static_cast<int>(std::strlen(extension));
    // "a_1.xml" with ".xml" gives 7 - 4 = 3 characters to check, while ".xml" alone gives 0 and is
    // refused. A dot is no name character, so "a.b.xml" fails too.
    const int stemLength = name.length() - extensionLength;
    if (stemLength < 1 || stemLength > MaxSharedNameLength || !name.endsWith(extension))
    {
        return false;
    }
    for (int i = 0; i < stemLength; ++i)
    {
        if (!isNameCharacter(name.charAt(i)))
        {
            return false;
        }
    }
    return true;
}

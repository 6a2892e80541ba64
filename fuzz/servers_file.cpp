// The servers file as the game reads it: as a text, the shipped file's way, and as the file that
// LU4M_SERVERS names. A refused text changes no setting. What is taken keeps its form: the level server and
// the base addresses are a server and nothing after it, the level server over plain HTTP, and its own paths
// count as its addresses; a page is a server followed by nothing or by a path, a query or a fragment.
// Written back as a servers file the settings load again as they are, and the named file is taken as its
// text is.

#include "sharing/HttpUtils.h"
#include "support/DataDirectory.h"
#include "support/FuzzTarget.h"
#include "support/require.h"
#include "world/progress/AppConfig.h"

#include <cstdlib>
#include <string>

namespace
{

using zq::AppConfig;

struct Setting
{
    const char* name;
    lang::String* value;
};

const Setting Settings[] = {
    {"level_server", &AppConfig::Server},
    {"content_server", &AppConfig::ContentServer},
    {"link_redirect", &AppConfig::LinkRedirect},
    {"news_marker", &AppConfig::NewsMarker},
    {"facebook_page", &AppConfig::FacebookPage},
    {"twitter_page", &AppConfig::TwitterPage},
    {"trailer", &AppConfig::Trailer},
};

std::string Values()
{
    std::string values;
    for (const Setting& setting : Settings)
    {
        values.append(setting.value->c_str(), static_cast<size_t>(setting.value->length()));
        values += '\n';
    }
    return values;
}

// Every input starts from no settings, as the game does before it reads the shipped file.
void Clear()
{
    for (const Setting& setting : Settings)
    {
        *setting.value = "";
    }
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// "host" or "host:port", the host of letters, digits, dots and dashes, the port 1 to 65535 in at most five
// digits.
bool IsAuthority(const std::string& authority)
{
    const size_t colon = authority.find(':');
    const std::string host = authority.substr(0, colon);
    if (host.empty() ||
        host.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-") !=
            std::string::npos)
    {
        return false;
    }
    if (colon == std::string::npos)
    {
        return true;
    }
    const std::string port = authority.substr(colon + 1);
    if (port.empty() || port.size() > 5)
    {
        return false;
    }
    for (const char c : port)
    {
        if (!IsDigit(c))
        {
            return false;
        }
    }
    const int number = std::atoi(port.c_str());
    return number >= 1 && number <= 65535;
}

// The address's authority, after its scheme and up to where a path, query or fragment begins; false when
// it has no allowed scheme.
bool SplitAddress(const lang::String& value, bool secureAllowed, std::string& authority, std::string& rest)
{
    const std::string address(value.c_str(), static_cast<size_t>(value.length()));
    size_t start = 0;
    if (address.rfind("http://", 0) == 0)
    {
        start = 7;
    }
    else if (secureAllowed && address.rfind("https://", 0) == 0)
    {
        start = 8;
    }
    else
    {
        return false;
    }
    const size_t end = address.find_first_of("/?#", start);
    authority = address.substr(start, end == std::string::npos ? std::string::npos : end - start);
    rest = end == std::string::npos ? std::string() : address.substr(end);
    return true;
}

void CheckForms()
{
    std::string authority;
    std::string rest;
    if (AppConfig::Server.length() > 0)
    {
        fuzz::require(SplitAddress(AppConfig::Server, false, authority, rest) && IsAuthority(authority) &&
                          rest.empty(),
                      "the level server is a plain HTTP server and nothing after it");
        fuzz::require(HttpUtils::IsLevelServerAddress(AppConfig::Server + "/levels/a.plist"),
                      "the level server's own paths are its addresses");
    }
    for (const lang::String* base : {&AppConfig::ContentServer, &AppConfig::LinkRedirect})
    {
        if (base->length() > 0)
        {
            fuzz::require(SplitAddress(*base, true, authority, rest) && IsAuthority(authority) &&
                              rest.empty(),
                          "a base address is a server and nothing after it");
        }
    }
    for (const lang::String* page : {&AppConfig::FacebookPage, &AppConfig::TwitterPage})
    {
        if (page->length() > 0)
        {
            fuzz::require(SplitAddress(*page, true, authority, rest) && IsAuthority(authority),
                          "a page address is a server, then a path, a query or a fragment");
        }
    }
}

// The present settings as a servers file names them.
lang::String AsServersFile()
{
    std::string text;
    for (const Setting& setting : Settings)
    {
        if (setting.value->length() > 0)
        {
            text += std::string(setting.name) + " = " + setting.value->c_str() + "\n";
        }
    }
    lang::String file;
    file.assign(text.data(), static_cast<int>(text.size()));
    return file;
}

// A servers file is a few lines: the reader refuses one far larger.
const size_t MaxServersFileBytes = 65536;

// Loads the text over no settings and checks what was taken; the settings as they were loaded.
std::string LoadAndCheck(const lang::String& text, bool complete, bool& taken)
{
    Clear();
    const std::string before = Values();
    taken = AppConfig::LoadServers(text, complete);
    if (!taken)
    {
        fuzz::require(Values() == before, "a refused text changes no setting");
        return before;
    }
    CheckForms();
    const std::string loaded = Values();
    const lang::String written = AsServersFile();
    Clear();
    fuzz::require(AppConfig::LoadServers(written, complete), "settings written back load again");
    fuzz::require(Values() == loaded, "settings written back load as they were");
    return loaded;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::DataDirectory& directory = fuzz::DataDirectory::instance();
    lang::String text;
    text.assign(reinterpret_cast<const char*>(data), static_cast<int>(size));

    bool taken = false;
    LoadAndCheck(text, true, taken);
    const std::string partial = LoadAndCheck(text, false, taken);

    directory.put("servers.txt", std::string(reinterpret_cast<const char*>(data), size));
    const std::string path = directory.root() + "/servers.txt";
    setenv(AppConfig::ServersVariable, path.c_str(), 1);
    Clear();
    const std::string none = Values();
    const bool overridden = AppConfig::LoadServersOverride();
    unsetenv(AppConfig::ServersVariable);
    if (size > MaxServersFileBytes)
    {
        fuzz::require(!overridden && Values() == none, "a file too large to be a servers file is refused");
        return 0;
    }
    fuzz::require(overridden == taken, "the named file is taken when its text is");
    fuzz::require(Values() == partial, "the named file sets what its text sets");
    return 0;
}

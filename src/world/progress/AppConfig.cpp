#include "world/progress/AppConfig.h"

#include "io/SettingsText.h"

#include <cstdio>
#include <cstdlib>

namespace
{

const char* const PlainScheme = "http://";
const char* const SecureScheme = "https://";
const int MaxPortDigits = 5;
const int MaxPort = 65535;
const int NewsMarkerLength = 18;
const int MaxTrailerLength = 63;
// A servers file is a few lines; anything far larger is not one.
const long MaxServersFileBytes = 65536;

bool isHostCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// The index after "scheme://host[:port]" at the start of the address, or -1 when it does not start so.
int authorityEnd(const lang::String& address, bool secureAllowed)
{
    const lang::String plain(PlainScheme);
    const lang::String secure(SecureScheme);
    int i = 0;
    if (address.startsWith(plain))
    {
        i = plain.length();
    }
    else if (secureAllowed && address.startsWith(secure))
    {
        i = secure.length();
    }
    else
    {
        return -1;
    }
    const int hostStart = i;
    while (i < address.length() && isHostCharacter(address.charAt(i)))
    {
        ++i;
    }
    if (i == hostStart)
    {
        return -1;
    }
    if (i == address.length() || address.charAt(i) != ':')
    {
        return i;
    }
    const int portStart = ++i;
    int port = 0;
    while (i < address.length() && address.charAt(i) >= '0' && address.charAt(i) <= '9' &&
           i - portStart < MaxPortDigits)
    {
        port = port * 10 + (address.charAt(i) - '0');
        ++i;
    }
    return i > portStart && port >= 1 && port <= MaxPort ? i : -1;
}

// Scheme, host and an optional port, nothing after them.
bool isServerAddress(const lang::String& address, bool secureAllowed)
{
    return authorityEnd(address, secureAllowed) == address.length();
}

bool isLevelServer(const lang::String& value)
{
    // The requests are plain HTTP: nothing else is ever asked of the level server.
    return isServerAddress(value, false);
}

bool isBaseAddress(const lang::String& value)
{
    return isServerAddress(value, true);
}

// A whole address that the host opens: a server and a path of characters that need no escaping.
bool isPageAddress(const lang::String& value)
{
    int i = authorityEnd(value, true);
    if (i < 0)
    {
        return false;
    }
    // What follows the server starts a path, a query or a fragment; anything else would go on naming the
    // host or the port as the host reads the address.
    if (i < value.length() && value.charAt(i) != '/' && value.charAt(i) != '?' && value.charAt(i) != '#')
    {
        return false;
    }
    for (; i < value.length(); ++i)
    {
        const char c = value.charAt(i);
        if (!(isHostCharacter(c) || c == '/' || c == '_' || c == '~' || c == '%' || c == '?' || c == '=' ||
              c == '&' || c == '+' || c == '#' || c == ':'))
        {
            return false;
        }
    }
    return true;
}

bool isNewsMarker(const lang::String& value)
{
    if (value.length() != NewsMarkerLength)
    {
        return false;
    }
    for (int i = 0; i < value.length(); ++i)
    {
        const char c = value.charAt(i);
        if (c < ' ' || c > '~')
        {
            return false;
        }
    }
    return true;
}

// The trailer's name goes unescaped into a query.
bool isTrailer(const lang::String& value)
{
    if (value.length() == 0 || value.length() > MaxTrailerLength)
    {
        return false;
    }
    for (int i = 0; i < value.length(); ++i)
    {
        const char c = value.charAt(i);
        if (!(isHostCharacter(c) || c == '_'))
        {
            return false;
        }
    }
    return true;
}

struct ServerSetting
{
    const char* name;
    lang::String* value;
    bool (*valid)(const lang::String&);
};

const ServerSetting ServerSettings[] = {
    {"level_server", &zq::AppConfig::Server, isLevelServer},
    {"content_server", &zq::AppConfig::ContentServer, isBaseAddress},
    {"link_redirect", &zq::AppConfig::LinkRedirect, isBaseAddress},
    {"news_marker", &zq::AppConfig::NewsMarker, isNewsMarker},
    {"facebook_page", &zq::AppConfig::FacebookPage, isPageAddress},
    {"twitter_page", &zq::AppConfig::TwitterPage, isPageAddress},
    {"trailer", &zq::AppConfig::Trailer, isTrailer},
};

bool readFile(const char* path, lang::String& text)
{
    std::FILE* const file = std::fopen(path, "rb");
    if (file == nullptr)
    {
        return false;
    }
    char buffer[MaxServersFileBytes + 1];
    const size_t length = std::fread(buffer, 1, sizeof(buffer), file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed || length > static_cast<size_t>(MaxServersFileBytes))
    {
        return false;
    }
    // All of the file, a zero byte too, so that what follows one is judged and not dropped unseen.
    text.assign(buffer, static_cast<int>(length));
    return true;
}

} // namespace

namespace zq
{

const char* const AppConfig::GameProgressFile = "GameProgress.bin";
const char* const AppConfig::SolutionCacheListFile = "SolutionCachelist.plist";
const char* const AppConfig::SolutionsDir = "Solutions";
const char* const AppConfig::SandboxDir = "Sandbox";
const char* const AppConfig::DownloadedDir = "Downloaded";
const char* const AppConfig::FeaturedDir = "Featured";
const char* const AppConfig::StateDir = "State";
const char* const AppConfig::ServersVariable = "LU4M_SERVERS";

lang::String AppConfig::Server;
lang::String AppConfig::ContentServer;
lang::String AppConfig::LinkRedirect;
lang::String AppConfig::NewsMarker;
lang::String AppConfig::FacebookPage;
lang::String AppConfig::TwitterPage;
lang::String AppConfig::Trailer;

bool AppConfig::LoadServers(const lang::String& text, bool complete)
{
    io::SettingsText::Settings settings;
    if (!io::SettingsText::read(text, settings))
    {
        return false;
    }
    int known = 0;
    for (const ServerSetting& setting : ServerSettings)
    {
        if (!settings.containsKey(setting.name))
        {
            if (complete)
            {
                return false;
            }
            continue;
        }
        if (!setting.valid(settings.get(setting.name)))
        {
            return false;
        }
        ++known;
    }
    if (known != settings.size())
    {
        return false;
    }
    for (const ServerSetting& setting : ServerSettings)
    {
        if (settings.containsKey(setting.name))
        {
            *setting.value = settings.get(setting.name);
        }
    }
    return true;
}

bool AppConfig::LoadServersOverride()
{
    const char* const path = std::getenv(ServersVariable);
    if (path == nullptr || *path == '\0')
    {
        return true;
    }
    lang::String text;
    return readFile(path, text) && LoadServers(text, false);
}

} // namespace zq

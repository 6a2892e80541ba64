#include "world/progress/AppConfig.h"

#include "io/SettingsText.h"

namespace
{

const char* const LevelServerName = "level_server";
const char* const PlainScheme = "http://";
const int MaxPortDigits = 5;
const int MaxPort = 65535;

bool isHostCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// Plain HTTP to a host name or IPv4 address with an optional port: nothing else is ever asked.
bool isServerAddress(const lang::String& address)
{
    const lang::String scheme(PlainScheme);
    if (!address.startsWith(scheme))
    {
        return false;
    }
    int i = scheme.length();
    const int hostStart = i;
    while (i < address.length() && isHostCharacter(address.charAt(i)))
    {
        ++i;
    }
    if (i == hostStart)
    {
        return false;
    }
    if (i == address.length())
    {
        return true;
    }
    if (address.charAt(i) != ':')
    {
        return false;
    }
    const int portStart = ++i;
    int port = 0;
    while (i < address.length() && address.charAt(i) >= '0' && address.charAt(i) <= '9' && i - portStart < MaxPortDigits)
    {
        port = port * 10 + (address.charAt(i) - '0');
        ++i;
    }
    return i == address.length() && i > portStart && port >= 1 && port <= MaxPort;
}

} // namespace

namespace zq
{

const char* const AppConfig::GameProgressFile = "GameProgress.bin";
const char* const AppConfig::SolutionsDir = "Solutions";
const char* const AppConfig::SandboxDir = "Sandbox";
const char* const AppConfig::DownloadedDir = "Downloaded";
const char* const AppConfig::FeaturedDir = "Featured";
const char* const AppConfig::StateDir = "State";

lang::String AppConfig::Server;

bool AppConfig::LoadServers(const lang::String& text)
{
    io::SettingsText::Settings settings;
    if (!io::SettingsText::read(text, settings) || settings.size() != 1 || !settings.containsKey(LevelServerName))
    {
        return false;
    }
    const lang::String address = settings.get(LevelServerName);
    if (!isServerAddress(address))
    {
        return false;
    }
    Server = address;
    return true;
}

} // namespace zq

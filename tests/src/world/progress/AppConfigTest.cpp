#include "world/progress/AppConfig.h"

#include <gtest/gtest.h>

namespace
{

using zq::AppConfig;

TEST(AppConfig, ServersFileNamesOnePlainHttpServer)
{
    const struct
    {
        const char* text;
        bool loaded;
    } cases[] = {
        {"level_server = http://127.0.0.1:8080", true},
        {"# the stand-in\nlevel_server = http://levels.example\n", true},
        {"level_server = https://127.0.0.1:8080", false},
        {"level_server = http://127.0.0.1:8080/", false},
        {"level_server = http://127.0.0.1:8080/path", false},
        {"level_server = http://user@127.0.0.1", false},
        {"level_server = http://127.0.0.1:", false},
        {"level_server = http://127.0.0.1:0", false},
        {"level_server = http://127.0.0.1:65536", false},
        {"level_server = http://127.0.0.1:123456", false},
        {"level_server = http://", false},
        {"level_server = file:///etc", false},
        {"level_server = http://a\nother = 1", false},
        {"server = http://a", false},
        {"", false},
    };
    for (const auto& c : cases)
    {
        AppConfig::Server = "unchanged";
        EXPECT_EQ(c.loaded, AppConfig::LoadServers(c.text)) << c.text;
        if (!c.loaded)
        {
            EXPECT_STREQ("unchanged", AppConfig::Server.c_str()) << c.text;
        }
    }
    EXPECT_TRUE(AppConfig::LoadServers("level_server = http://127.0.0.1:8080"));
    EXPECT_STREQ("http://127.0.0.1:8080", AppConfig::Server.c_str());
    AppConfig::Server = "";
}

} // namespace

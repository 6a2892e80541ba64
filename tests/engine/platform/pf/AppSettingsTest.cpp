/*
 * Checks that pf::AppSettings answers no to its three type queries and that the matching getters
 * throw lang::Exception with a message naming the getter.
 */
#include "pf/AppSettings.h"

#include "lang/Exception.h"
#include "support/ErrorMessage.h"

#include <gtest/gtest.h>

namespace
{

TEST(AppSettings, HoldsNoSettingsAndRefusesEveryGetter)
{
    const pf::AppSettings settings;
    // An ordinary key and an empty one must be refused alike, with the same message.
    for (const char* key : {"x", ""})
    {
        EXPECT_FALSE(settings.isBoolean(key));
        EXPECT_FALSE(settings.isNumber(key));
        EXPECT_FALSE(settings.isString(key));
        EXPECT_EQ(test::errorOf<lang::Exception>([&] { settings.getBoolean(key); }),
                  "AppSettings::getBoolean not supported");
        EXPECT_EQ(test::errorOf<lang::Exception>([&] { settings.getNumber(key); }),
                  "AppSettings::getNumber not supported");
        EXPECT_EQ(test::errorOf<lang::Exception>([&] { settings.getString(key); }),
                  "AppSettings::getString not supported");
    }
}

} // namespace

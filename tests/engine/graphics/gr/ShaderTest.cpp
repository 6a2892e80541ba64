/*
 * Pins the two-way mapping between shader parameters and their names, including what both
 * directions return for input outside the list.
 */
#include "gr/Shader.h"

#include <gtest/gtest.h>

namespace
{

using gr::Shader;

TEST(Shader, NamesEveryStandardParameter)
{
    // The position of a name is its enum value, because the loop casts the index to ParamType.
    const char* const names[] = {"NONE",    "CAMERAP", "WORLDTM",     "VIEWTM",  "VIEWTMINV", "VIEWPROJTM",
                                 "PROJTM",  "TOTALTM", "BONEWORLDTM", "TIME",    "LIGHTP0",   "LIGHTP1",
                                 "LIGHTP2", "LIGHTP3", "LIGHTP4",     "LIGHTP5", "LIGHTP6",   "LIGHTP7",
                                 "LIGHTC0", "LIGHTC1", "LIGHTC2",     "LIGHTC3", "LIGHTC4",   "LIGHTC5",
                                 "LIGHTC6", "LIGHTC7"};
    static_assert(sizeof(names) / sizeof(names[0]) == Shader::PARAM_COUNT, "one name per parameter");
    for (int i = 0; i < Shader::PARAM_COUNT; ++i)
    {
        const auto param = static_cast<Shader::ParamType>(i);
        EXPECT_STREQ(Shader::toString(param), names[i]);
        EXPECT_EQ(Shader::toParamType(names[i]), param);
    }
    // Fixes absolute values at both ends of the light range, so a parameter inserted earlier in
    // the enum fails here.
    EXPECT_EQ(Shader::PARAM_LIGHTP0, 10);
    EXPECT_EQ(Shader::PARAM_LIGHTC7, 25);
}

TEST(Shader, UnknownNamesAndValuesFallBack)
{
    // Lookup is case-sensitive: WORLDTM in lower case is not found.
    EXPECT_EQ(Shader::toParamType("worldtm"), Shader::PARAM_NONE);
    EXPECT_EQ(Shader::toParamType("BASEMAP"), Shader::PARAM_NONE);
    EXPECT_EQ(Shader::toParamType(nullptr), Shader::PARAM_NONE);
    // 26 is one past PARAM_LIGHTC7.
    EXPECT_STREQ(Shader::toString(static_cast<Shader::ParamType>(26)), "");
    EXPECT_STREQ(Shader::toString(static_cast<Shader::ParamType>(-1)), "");
}

} // namespace

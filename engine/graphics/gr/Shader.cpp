/*
 * Maps the standard shader parameters to their names and back through one table.
 */
#include "gr/Shader.h"

#include <cstring>

namespace gr
{

namespace
{

// Indexed by ParamType, so the names must stay in the order of the enum; a missing one would leave
// a null pointer for strcmp.
const char* const PARAM_NAMES[Shader::PARAM_COUNT] = {
    "NONE",    "CAMERAP",     "WORLDTM", "VIEWTM",  "VIEWTMINV", "VIEWPROJTM", "PROJTM",
    "TOTALTM", "BONEWORLDTM", "TIME",    "LIGHTP0", "LIGHTP1",   "LIGHTP2",    "LIGHTP3",
    "LIGHTP4", "LIGHTP5",     "LIGHTP6", "LIGHTP7", "LIGHTC0",   "LIGHTC1",    "LIGHTC2",
    "LIGHTC3", "LIGHTC4",     "LIGHTC5", "LIGHTC6", "LIGHTC7",
};

} // namespace

Shader::Shader() : ContextObject(CLASSID_SHADER) {}

Shader::~Shader() = default;

const char* Shader::toString(ParamType param)
{
    return param >= 0 && param < PARAM_COUNT ? PARAM_NAMES[param] : "";
}

Shader::ParamType Shader::toParamType(const char* name)
{
    // A null name skips the loop and gives PARAM_NONE.
    for (int i = 0; name && i < PARAM_COUNT; ++i)
    {
        if (std::strcmp(PARAM_NAMES[i], name) == 0)
        {
            return static_cast<ParamType>(i);
        }
    }
    return PARAM_NONE;
}

} // namespace gr

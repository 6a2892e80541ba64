/*
 * Builds one redirect address by appending a query to the base address from the settings.
 */
#include "screens/menus/LinkRedirect.h"

#include "lang/Format.h"
#include "shell/DeviceParams.h"
#include "world/progress/AppConfig.h"
#include "world/progress/Version.h"

namespace UI
{

lang::String LinkRedirect::Address(const lang::String& target)
{
    // The placeholders count the arguments in order, so an argument added in the middle shifts
    // those after it. Target "eula" comes out as "t=eula".
    const lang::String query =
        lang::Format("/link/redirect/?d={0}&p=svx&a={1}&v={2}&t={3}&r=game&c={4}", zq::DeviceParams::Platform,
                     zq::DeviceParams::IsTablet ? "HD" : "full", zq::Version::Get(), target, "androidmarket")
            .format();
    return zq::AppConfig::LinkRedirect + query;
}

} // namespace UI

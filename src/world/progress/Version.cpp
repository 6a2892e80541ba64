/*
 * Supplies the version as fixed text and the revision as a number formatted on each call.
 */
#include "world/progress/Version.h"

#include "lang/Format.h"

namespace zq
{

namespace
{

const int Revision = 2592;

} // namespace

lang::String Version::Get()
{
    return "1.0.4";
}

lang::String Version::GetRevision()
{
    return lang::Format("{0}", Revision).format();
}

} // namespace zq

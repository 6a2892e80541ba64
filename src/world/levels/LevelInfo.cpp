/*
 * Sets up the record of a level not yet loaded or named, and supplies the default title that level
 * layouts use too.
 */
#include "world/levels/LevelInfo.h"

#include "world/base/TextFieldUtils.h"
#include "world/levels/LevelTexts.h"

#include <cstring>

namespace zq
{

LevelInfo::LevelInfo() : levelIndex(-1), backgroundIndex(0), rewardId(0), tested(0), sharedPublicly(0), goal()
{
    std::memset(title, 0, sizeof title);
    std::memset(description, 0, sizeof description);
    std::memset(authorName, 0, sizeof authorName);
    std::memset(serverPath, 0, sizeof serverPath);
    // Must come after the clearing above, which would wipe the title again.
    CopyDefaultTitle(title);
}

void LevelInfo::CopyDefaultTitle(char (&title)[TitleBytes])
{
    TextFieldUtils::Copy(title, TitleBytes, LevelTexts::Get("LEVEL_SHARE_CONTRAPTION_DEFAULT").c_str());
}

} // namespace zq

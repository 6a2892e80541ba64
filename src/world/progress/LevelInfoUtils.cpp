#include "world/progress/LevelInfoUtils.h"

#include "Containers/DataDictionary.h"
#include "lang/Format.h"
#include "lang/Hashtable.h"
#include "world/base/TextFieldUtils.h"
#include "world/levels/LevelInfo.h"
#include "world/levels/LevelLayout.h"
#include "world/levels/LocationInfo.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/SerializationUtils.h"

#include <cstring>
#include <memory>

namespace zq
{

namespace
{

// Filled at start-up and never cleared, so that the chapter screens need not read a file for a title. A
// title is kept under its file, where it is read from and its path, so that it answers for that file only.
lang::Hashtable<lang::String, lang::String>& titleCache()
{
    static lang::Hashtable<lang::String, lang::String> cache;
    return cache;
}

} // namespace

void LevelInfoUtils::MarkAsEdited(LevelInfo& info)
{
    info.tested = 0;
    info.sharedPublicly = 0;
    std::memset(info.serverPath, 0, sizeof info.serverPath);
}

void LevelInfoUtils::SetAuthorName(LevelInfo& info, const char* name)
{
    std::memset(info.authorName, 0, sizeof info.authorName);
    TextFieldUtils::Copy(info.authorName, LevelInfo::AuthorNameBytes, name);
}

lang::String LevelInfoUtils::LoadLevelTitle(int levelIndex, const LocationInfo& info, bool fromAssets)
{
    const lang::String pathName = LocationInfoUtils::CreateLevelPathName(info, levelIndex);
    if (pathName.length() == 0)
    {
        return lang::String();
    }
    const lang::String path = lang::Format("{0}{1}", pathName, ".plist").format();
    const bool cached = info.index >= 0;
    const lang::String key = lang::Format("{0}:{1}", fromAssets ? "bundle" : "app data", path).format();
    if (cached && titleCache().containsKey(key))
    {
        return titleCache().get(key);
    }
    const std::unique_ptr<Containers::DataDictionary> dictionary(
        SerializationUtils::LoadDictionary(path, fromAssets, SerializationUtils::MaxLevelFileBytes));
    if (!dictionary || !dictionary->ContainsKey("title"))
    {
        return lang::String();
    }
    // A shared level's title is whatever its author's file held: no longer than a level's title field.
    const lang::String title = TextFieldUtils::CutAtCharacter(dictionary->GetValueString("title").c_str(),
                                                              LevelLayout::TitleBytes - 1);
    if (cached)
    {
        titleCache().put(key, title);
    }
    return title;
}

} // namespace zq

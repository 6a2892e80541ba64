#pragma once

#include "lang/String.h"

namespace zq
{

struct LevelInfo;
struct LocationInfo;

// Descriptive data of levels: edits of the current level's info and the titles that the chapter
// screens show.
class LevelInfoUtils
{
public:
    // The level no longer counts as tested or shared.
    static void MarkAsEdited(LevelInfo& info);
    // Cut to the field at a character boundary; null clears it.
    static void SetAuthorName(LevelInfo& info, const char* name);
    // The title of a level file, at most a level title field's bytes cut at a character, kept in a
    // process-wide cache for the built-in chapters; empty, and not cached, when the file or its title is
    // missing.
    static lang::String LoadLevelTitle(int levelIndex, const LocationInfo& info, bool fromAssets);
};

} // namespace zq

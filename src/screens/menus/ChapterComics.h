#pragma once

#include "screens/menus/ChapterComicType.h"

namespace UI
{

// Brings up the comic of the current chapter when it is due: the opening comic until the chapter has
// been visited, the closing comic until it is finished; the flag is set and the chapter's progress
// saved as the comic is pushed. True when a comic was pushed.
bool showChapterComic(ChapterComicType::Enum type);

} // namespace UI

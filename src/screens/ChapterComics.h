#pragma once

#include "screens/ChapterComicType.h"

namespace UI
{

// Brings up the comic of the current chapter when it is due; true when it did. Until the comics
// exist no comic is ever due.
bool showChapterComic(ChapterComicType::Enum type);

} // namespace UI

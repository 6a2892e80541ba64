/*
 * Reports no comic for any type and changes no state.
 */
#include "screens/ChapterComics.h"

namespace UI
{

bool showChapterComic(ChapterComicType::Enum)
{
    return false;
}

} // namespace UI

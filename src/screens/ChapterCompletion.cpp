/*
 * Reports false unconditionally, so no completion screen comes up from here.
 */
#include "screens/ChapterCompletion.h"

namespace UI
{

bool showChapterComplete()
{
    return false;
}

} // namespace UI

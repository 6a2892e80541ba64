#pragma once

namespace UI
{

// Brings up the chapter-completion screen that is due as the player leaves a chapter level: the
// chapter-completed screen the first time every level of the current chapter is completed, else the
// all-stars screen the first time every star is collected. Each is shown once per profile and chapter;
// its flag is set and the progress file saved as it is pushed. True when a screen was pushed, and the
// caller then does nothing more; false, touching nothing, outside the four chapters.
bool showChapterComplete();

// The all-stars screen pushed, its flag set and saved, when it is due for the current chapter; true when
// it was. The completion screens' group must be loaded.
bool pushChapterAllStarsIfDue();

// Back to the chapter selection below the completion screens, through the closing comic of the first
// chapter the first time, the selection turned to the chapter due.
void returnToChapterSelection();

} // namespace UI

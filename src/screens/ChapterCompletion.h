#pragma once

namespace UI
{

// Brings up the chapter-completion screen that is due as the player leaves a chapter level; true when
// it did, and the caller then does nothing more. Until those screens exist none is ever due.
bool showChapterComplete();

} // namespace UI

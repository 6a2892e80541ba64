#pragma once

namespace zq
{

// Where the toolbox's button stands on the letter-boxed screen, in native pixels: its centre when the
// toolbox is shown, 0.7 button widths beyond the right edge when it is away, and its height.
float toolboxOnscreenX();
float toolboxOffscreenX();
float toolboxY();

} // namespace zq

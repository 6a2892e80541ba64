#pragma once

namespace zq
{

// Where the toolbox's button stands on the letter-boxed screen, in native pixels: its centre when the
// toolbox is shown, inside the frame; 0.7 button widths beyond the screen's right edge when it is away;
// and its height, y upwards.
float toolboxOnscreenX();
float toolboxOffscreenX();
float toolboxY();

} // namespace zq

#pragma once

#include "play/input/Button.h"
#include "play/input/GameButtons.h"
#include "play/resources/GameResources.h"

namespace zq
{

// A fade of a group of the level's buttons: hiding waits 0.1 s, then fades out in 0.3 s; showing fades
// in within 0.2 s. The last button of the group fades the other way.
class GameButtonsUtils
{
public:
    static constexpr int Shown = 0;
    static constexpr int Hidden = 1;
    static constexpr int WaitingToHide = 2;
    static constexpr int FadingOut = 3;
    static constexpr int FadingIn = 4;

    // Binds the group to buttons 5, 3, 4, 0, 6, 7, 8 and 10 of the controller's eleven, and 9.
    static void SetUp(Button* buttons, GameButtons& group, const GameResources& resources, bool flag);
    static void Update(float dt, GameButtons& group, bool hidden);
};

} // namespace zq

/*
 * Drives the group's fade as a five-state machine, stepped once per Update. SetUp stores pointers
 * into the caller's button array, which must outlive the group. The steady states and the wait
 * return early, so alphas are written only while a fade runs.
 */
#include "play/input/GameButtonsUtils.h"

namespace zq
{

namespace
{

const int FadingIndices[GameButtons::FadingCount] = {5, 3, 4, 0, 6, 7, 8, 10};
const int OppositeIndex = 9;
const float HideDelay = 0.1f;
const float FadeOutTime = 0.3f;
const float FadeInTime = 0.2f;

// Starts from the current value, so a fade reversed halfway turns round without a jump, though it
// takes the full duration.
void FadeTo(GameButtons& group, float to, float duration, int state)
{
    group.fade.Start(group.fade.current, to, duration);
    group.state = state;
}

void ApplyFade(GameButtons& group)
{
    for (Button* button : group.fading)
    {
        // A group not yet bound holds null pointers, and these are skipped.
        if (button != nullptr)
        {
            button->alpha = group.fade.current;
        }
    }
    if (group.opposite != nullptr)
    {
        group.opposite->alpha = 1.0f - group.fade.current;
    }
}

} // namespace

void GameButtonsUtils::SetUp(Button* buttons, GameButtons& group, const GameResources&, bool)
{
    for (int i = 0; i < GameButtons::FadingCount; ++i)
    {
        group.fading[i] = &buttons[FadingIndices[i]];
    }
    group.opposite = &buttons[OppositeIndex];
}

void GameButtonsUtils::Update(float dt, GameButtons& group, bool hidden)
{
    switch (group.state)
    {
    case Shown:
        if (hidden)
        {
            group.state = WaitingToHide;
            group.delayTimer = HideDelay;
        }
        return;
    case WaitingToHide:
        if (!hidden)
        {
            group.state = Shown;
            return;
        }
        // With steps of 0.04 s the timer goes 0.06, 0.02, -0.02, so the third step starts the
        // fade.
        group.delayTimer -= dt;
        if (group.delayTimer <= 0.0f)
        {
            FadeTo(group, 0.0f, FadeOutTime, FadingOut);
        }
        return;
    case Hidden:
        if (!hidden)
        {
            FadeTo(group, 1.0f, FadeInTime, FadingIn);
        }
        return;
    case FadingOut:
        group.fade.Update(dt);
        if (!hidden)
        {
            FadeTo(group, 1.0f, FadeInTime, FadingIn);
        }
        else if (group.fade.running == 0)
        {
            // The break still leads to ApplyFade, which writes the final alpha.
            group.state = Hidden;
        }
        break;
    case FadingIn:
        group.fade.Update(dt);
        if (hidden)
        {
            FadeTo(group, 0.0f, FadeOutTime, FadingOut);
        }
        else if (group.fade.running == 0)
        {
            group.state = Shown;
        }
        break;
    default:
        return;
    }
    ApplyFade(group);
}

} // namespace zq

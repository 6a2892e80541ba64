/*
 * Runs one pulse at a time on a state that the caller owns. The start methods set its kind, handle
 * and first scales, and Update, called with the time step, advances the clock and derives the
 * scales from it. A finished pulse goes back to idle; a finished removal also queues an action
 * with the handle, so whoever reads the queue does the actual removing.
 */
#include "play/manipulation/ManipulationAnimationUtils.h"

#include "world/base/ActionQueueUtils.h"
#include "world/base/math/CurveUtils.h"
#include "world/base/math/GameMath.h"

namespace zq
{

namespace
{

// Pairs of time fraction and scale: 0.6 of AddingTime, 0.18 s in, the item stands at 1.15. Update
// passes the point count 4 by hand, so it must change with this table.
const CurvePoint AddingCurve[] = {{0.0f, 0.6f}, {0.6f, 1.15f}, {0.8f, 0.9f}, {1.0f, 1.0f}};
const float AddingTime = 0.3f;
const float RemovingTime = 0.15f;
const float SelectingTime = 0.1f;
const float DeselectingTime = 0.07f;
const float SmallestRemovedScale = 0.2f;
const float DeselectedHighlight = 0.6f;

void Begin(ManipulationAnimationState& state, int32_t kind, Handle handle, float itemScale,
           float highlightScale)
{
    state.state = kind;
    state.handle = handle;
    state.elapsed = 0.0f;
    state.itemScale = itemScale;
    state.highlightScale = highlightScale;
}

} // namespace

void ManipulationAnimationUtils::Reset(ManipulationAnimationState& state)
{
    state.state = ManipulationAnimationState::Idle;
    state.elapsed = 0.0f;
    state.itemScale = 1.0f;
    state.handle = 0;
}

void ManipulationAnimationUtils::StartAdding(ManipulationAnimationState& state, Handle handle)
{
    Begin(state, ManipulationAnimationState::Adding, handle, 0.0f, 0.0f);
}

void ManipulationAnimationUtils::StartRemoving(ManipulationAnimationState& state, Handle handle)
{
    // An add under way keeps its clock and scale and only changes state; Update plays the curve to
    // its end and then calls this method again, which then begins the removal.
    if (state.state == ManipulationAnimationState::Adding)
    {
        state.state = ManipulationAnimationState::AddingThenRemoving;
        state.handle = handle;
        return;
    }
    Begin(state, ManipulationAnimationState::Removing, handle, 1.0f, 0.0f);
}

void ManipulationAnimationUtils::StartSelection(ManipulationAnimationState& state, Handle handle)
{
    Begin(state, ManipulationAnimationState::Selecting, handle, 1.0f, DeselectedHighlight);
}

void ManipulationAnimationUtils::StartDeselection(ManipulationAnimationState& state, Handle handle)
{
    Begin(state, ManipulationAnimationState::Deselecting, handle, 1.0f, 1.0f);
}

void ManipulationAnimationUtils::Update(float dt, ManipulationAnimationState& state, ActionQueue& queue)
{
    // The clock also runs while idle, which does no harm because Begin sets it back to zero.
    state.elapsed += dt;
    switch (state.state)
    {
    case ManipulationAnimationState::Adding:
    case ManipulationAnimationState::AddingThenRemoving:
    {
        const float t = state.elapsed / AddingTime;
        state.itemScale = CurveUtils::GetValueAt(t, AddingCurve, 4);
        state.highlightScale = state.itemScale;
        if (t >= 1.0f)
        {
            // Noted before the state goes idle. StartRemoving has to come after that assignment,
            // or Idle would overwrite the removal it has just begun.
            const bool thenRemove = state.state == ManipulationAnimationState::AddingThenRemoving;
            state.itemScale = 1.0f;
            state.highlightScale = 1.0f;
            state.state = ManipulationAnimationState::Idle;
            if (thenRemove)
            {
                StartRemoving(state, state.handle);
            }
        }
        return;
    }
    case ManipulationAnimationState::Removing:
    {
        const float t = state.elapsed / RemovingTime;
        state.itemScale = CubicInterp(1.0f, SmallestRemovedScale, t);
        if (t >= 1.0f)
        {
            // Queued before Reset, which clears the handle the action needs.
            ActionQueueUtils::Add(queue, Action(ActionType::RemovalAnimationEnded, state.handle));
            Reset(state);
        }
        return;
    }
    case ManipulationAnimationState::Selecting:
    case ManipulationAnimationState::Deselecting:
    {
        const bool selecting = state.state == ManipulationAnimationState::Selecting;
        const float t = state.elapsed / (selecting ? SelectingTime : DeselectingTime);
        state.highlightScale =
            selecting ? CubicInterp(DeselectedHighlight, 1.0f, t) : CubicInterp(1.0f, DeselectedHighlight, t);
        if (t >= 1.0f)
        {
            state.state = ManipulationAnimationState::Idle;
            state.highlightScale = 1.0f;
        }
        return;
    }
    default:
        return;
    }
}

} // namespace zq

/*
 * Drives the slots' scales over time. Display arms one entry per slot, and Update then counts down
 * each delay, runs the slot's time along the curve and switches the entry off at its end.
 */
#include "play/toolbox/ToolboxAnimationUtils.h"

#include "world/base/math/CurveUtils.h"

namespace zq
{

namespace
{

const float FirstDelay = 0.5f;
const float DelayPerSlot = 0.05f;
const float PopInSeconds = 0.3f;
const CurvePoint PopIn[] = {{0.0f, 0.0f}, {0.6f, 1.3f}, {1.0f, 1.0f}};

} // namespace

void ToolboxAnimationUtils::Display(ToolboxAnimationState& state, Toolbox& toolbox)
{
    state.running = 1;
    for (int i = 0; i < toolbox.slotCount; ++i)
    {
        toolbox.slots[i].scale = 0.0f;
        // Entries share the slots' indices, so the slot count must not exceed Toolbox::MaxSlots.
        ToolboxAnimationState::Entry& entry = state.entries[i];
        entry.active = 1;
        entry.delay = FirstDelay + DelayPerSlot * static_cast<float>(i);
        entry.time = 0.0f;
    }
}

void ToolboxAnimationUtils::Update(float dt, ToolboxAnimationState& state, Toolbox& toolbox)
{
    if (state.running == 0)
    {
        return;
    }
    bool anyActive = false;
    for (int i = 0; i < toolbox.slotCount; ++i)
    {
        ToolboxAnimationState::Entry& entry = state.entries[i];
        if (entry.active == 0)
        {
            continue;
        }
        anyActive = true;
        entry.delay -= dt;
        if (entry.delay > 0.0f)
        {
            continue;
        }
        entry.delay = 0.0f;
        // The frame that ends the delay already advances the pop-in by its full length: 0.03
        // seconds add 0.1.
        entry.time += dt / PopInSeconds;
        if (entry.time > 1.0f)
        {
            entry.time = 1.0f;
        }
        toolbox.slots[i].scale = CurveUtils::GetValueAt(entry.time, PopIn, 3);
        // Time was capped at 1, so the last scale written comes from the curve's end point.
        if (entry.time >= 1.0f)
        {
            entry.time = 0.0f;
            entry.active = 0;
        }
    }
    if (!anyActive)
    {
        state.running = 0;
    }
}

} // namespace zq

#pragma once

namespace UI
{

// Hears of a button's completed presses, by the sender's view id.
class ButtonDelegate
{
public:
    virtual ~ButtonDelegate() = default;
    // The press has completed: the release zoom has ended.
    virtual void ButtonPressed(int viewId);
    // The finger was lifted inside; the release zoom still runs.
    virtual void ButtonAboutToBePressed(int viewId);
};

} // namespace UI

#pragma once

namespace pf
{

// The receiver of what became of a launcher's request, told on the caller's thread before the request
// returns. The launcher does not own it.
class LauncherDelegate
{
public:
    enum ResultValue
    {
        // The request failed, or this platform cannot make it.
        RESULT_FAILED = 0,
        // The message was sent; this platform never knows that much.
        RESULT_SENT = 1,
        // The request was handed to the host's application.
        RESULT_LAUNCHED = 3
    };

    virtual void LauncherCompleted(ResultValue result) = 0;

protected:
    ~LauncherDelegate() = default;
};

} // namespace pf

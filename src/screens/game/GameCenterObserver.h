#pragma once

namespace zq
{

// What a screen hears of a login to the game's online service. Nothing in the game logs in, so no
// report is ever sent; a screen overrides those it would follow.
class GameCenterObserver
{
public:
    virtual ~GameCenterObserver() = default;
    virtual void GameCenterLoginSuccessful() {}
    virtual void GameCenterLoginFailed(const char*) {}
};

} // namespace zq

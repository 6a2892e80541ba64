#pragma once

namespace zq
{

// What a screen hears of a login to the game's online service. Nothing in the game logs in, so no
// report is ever sent; the screens that would follow a login keep the empty defaults.
class GameCenterObserver
{
public:
    virtual ~GameCenterObserver() = default;
    virtual void GameCenterLoginSuccessful() {}
    virtual void GameCenterLoginFailed(const char*) {}
};

} // namespace zq

#pragma once

#include "world/records/TutorialHandState.h"

#include "play/tutorial/Path.h"

namespace zq
{

// Moves the hand along a path, which it owns.
class Movestate final : public TutorialHandState
{
public:
    explicit Movestate(Path* path);
    ~Movestate() override;
    explicit Movestate(const Movestate&) = delete;
    Movestate& operator=(const Movestate&) = delete;
    void update(float dt, TutorialState& tutorial) override;

private:
    Path* m_path;
};

} // namespace zq

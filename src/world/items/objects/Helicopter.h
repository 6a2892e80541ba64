#pragma once

#include "world/base/Handle.h"
#include "world/items/GameItem.h"

#include <cstdint>

class b2Fixture;

namespace zq
{

// A radio-controlled helicopter.
struct Helicopter
{
    GameItem head;
    // It still carries its radio controller as a second body.
    uint8_t withRemote;
    Handle controller;
    // Engine running.
    uint8_t on;
    // Newtons.
    float thrust;
    // Its first decimal digit is shown.
    float counter;
    float rotorSpeed;
    float rotorAngle;
    float bladeSpeed;
    float bladeAngle;
    b2Fixture* mainRotorFixture;
    b2Fixture* tailFixture;
};

} // namespace zq

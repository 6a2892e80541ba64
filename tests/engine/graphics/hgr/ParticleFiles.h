#pragma once

#include "../img/ImageFixtures.h"
#include "hgr/ParticleSystemDescription.h"
#include "lang/Ptr.h"

#include <string>
#include <utility>
#include <vector>

namespace test
{

// The keys of a valid particle file in the writer's spelling, with their values, in file order.
using ParticleKeys = std::vector<std::pair<std::string, std::string>>;

inline ParticleKeys validParticleKeys()
{
    return {
        {"systemMaxEmissions", "4"},
        {"systemRate", "CONSTANT 2"},
        {"systemStopTime", "CONSTANT -1"},
        {"systemLifeTime", "CONSTANT -1"},
        {"emissionMaxParticles", "16"},
        {"emissionRate", "RANGE 1 3"},
        {"emissionStopTime", "CONSTANT -1"},
        {"emissionLifeTime", "CONSTANT 0"},
        {"emissionPosition", "POINT 0 0 0"},
        {"particleLifeTime", "CONSTANT 1.5"},
        {"particleStartVelocity", "SPHERE 0 1 0 0.5 1"},
        {"particleStartPosition", "BOX -1 -1 -1 1 1 1"},
        {"particleStartSize", "CONSTANT 0.5"},
        {"particleEndSize", "CONSTANT 2"},
        {"particleStartAlpha", "CONSTANT 1"},
        {"particleEndAlpha", "CONSTANT 0"},
        {"particleStartColor", "POINT 1 0.5 0.25"},
        {"particleEndColor", "POINT 0 0 1"},
        {"particleSpriteElasticity", "CONSTANT 0"},
        {"particleSpriteRotation", "RANGE 0 360"},
        {"particleSpriteStartRotationSpeed", "CONSTANT 90"},
        {"particleSpriteEndRotationSpeed", "CONSTANT 0"},
        {"gravity", "-9.8"},
        {"wind", "0.5 0 0"},
        {"textureFrameRate", "10"},
        {"textureFrames", "4"},
        {"textureAnimation", "LOOP"},
        {"textureView", "CAMERAUP"},
        {"emissionLimitKill", "OLDEST"},
        {"systemLimitKill", "NONE"},
        {"particleUpdateAlways", "false"},
        {"textureName", "smoke.png"},
        {"shaderName", "sprite-alpha"},
    };
}

// The keys with one value replaced, or the key left out when the value is null.
inline ParticleKeys withKey(ParticleKeys keys, const std::string& key, const char* value)
{
    for (auto it = keys.begin(); it != keys.end(); ++it)
    {
        if (it->first == key)
        {
            if (value)
            {
                it->second = value;
            }
            else
            {
                keys.erase(it);
            }
            return keys;
        }
    }
    if (value)
    {
        keys.emplace_back(key, value);
    }
    return keys;
}

inline std::string particleFile(const ParticleKeys& keys)
{
    std::string text = "-- a particle file\n";
    for (const auto& [key, value] : keys)
    {
        text += key + " = " + value + "\n";
    }
    return text;
}

// A valid file whose particles stand still, keep their size, never turn, never die and are born only when
// a test asks.
inline ParticleKeys stillParticleKeys()
{
    ParticleKeys keys = validParticleKeys();
    for (const auto& [key, value] :
         std::vector<std::pair<const char*, const char*>>{{"emissionRate", "CONSTANT 0"},
                                                          {"particleLifeTime", "CONSTANT -1"},
                                                          {"particleStartVelocity", "POINT 0 0 0"},
                                                          {"particleStartPosition", "POINT 0 0 0"},
                                                          {"particleEndSize", "CONSTANT 0.5"},
                                                          {"particleSpriteRotation", "CONSTANT 0"},
                                                          {"particleSpriteStartRotationSpeed", "CONSTANT 0"},
                                                          {"gravity", "0"},
                                                          {"wind", "0 0 0"}})
    {
        keys = withKey(keys, key, value);
    }
    return keys;
}

// The description the file of these keys reads as.
inline lang::Ptr<hgr::ParticleSystem::Description> describeParticles(const ParticleKeys& keys)
{
    lang::Ptr<hgr::ParticleSystem::Description> description = new hgr::ParticleSystem::Description();
    MemoryStream stream(particleFile(keys), "fx/test.txt");
    description->read(&stream);
    return description;
}

// Starts one emission that emits a single particle in a step of dt; no more follow.
inline void emitOneParticle(hgr::ParticleSystem& system, float dt)
{
    hgr::ParticleSystem::Description& d = *system.description();
    d.systemRate.setConstant(1.0f / dt);
    d.emissionRate.setConstant(1.0f / dt);
    system.update(dt);
    d.systemRate.setConstant(0.0f);
    d.emissionRate.setConstant(0.0f);
}

} // namespace test

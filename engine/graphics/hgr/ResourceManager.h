#pragma once

#include "lang/Object.h"
#include "lang/String.h"

namespace gr
{
class CubeTexture;
class Shader;
class Texture;
} // namespace gr

namespace hgr
{

class ParticleSystem;

// Where the 3D layer gets its shaders, textures, cube textures and particle systems by name, so that one
// resource loaded from the assets is shared by every node that names it. One manager is installed per
// process (hgr::Globals).
class ResourceManager : public lang::Object
{
public:
    ~ResourceManager() override;

    // A new shader, owned by the caller.
    virtual gr::Shader* getShader(const lang::String& name, int flags) = 0;
    // Kept by the manager.
    virtual gr::Texture* getTexture(const lang::String& name) = 0;
    virtual gr::CubeTexture* getCubeTexture(const lang::String& name) = 0;
    // The particle system of a particle file, its texture and shader looked for in the given folders
    // (beside the file when empty).
    virtual ParticleSystem* getParticleSystem(const lang::String& name, const lang::String& texturePath,
                                              const lang::String& shaderPath) = 0;

protected:
    ResourceManager() = default;
};

} // namespace hgr

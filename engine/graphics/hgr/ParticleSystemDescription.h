#pragma once

#include "gr/BaseTexture.h"
#include "gr/Shader.h"
#include "hgr/ParticleSystem.h"
#include "lang/Array.h"
#include "lang/Object.h"
#include "lang/Ptr.h"
#include "lang/String.h"
#include "math/Domain.h"
#include "math/float3.h"

namespace io
{
class InputStream;
class OutputStream;
class PropertyParser;
} // namespace io

namespace hgr
{

// The parameters of one particle effect, read from a particle file (property text of 35 keys) and
// shared by a particle system and all its copies: the limits, the domains every random quantity is
// drawn from, the texture and shader and the forces. It can write itself back as a commented template.
class ParticleSystem::Description : public lang::Object
{
public:
    // The longest value line the writer formats, its line feed and terminator included.
    static const int MAX_LINE = 2048;
    // Above this, a system's or an emission's vertices could not be numbered with 16 bits.
    static const int MAX_LIMIT = 10922;

    int systemMaxEmissions;
    // New emissions a second, drawn anew every update.
    math::Domain systemRate;
    // Seconds after the start delay after which no emission starts; negative: never.
    math::Domain systemStopTime;
    // Part of the format only: the simulation does not act on it.
    math::Domain systemLifeTime;
    int emissionMaxParticles;
    math::Domain emissionRate;
    math::Domain emissionStopTime;
    math::Domain emissionLifeTime;
    math::Domain emissionPosition;
    math::Domain particleLifeTime;
    math::Domain particleStartVelocity;
    math::Domain particleStartPosition;
    math::Domain particleStartSize;
    math::Domain particleEndSize;
    math::Domain particleStartAlpha;
    math::Domain particleEndAlpha;
    math::Domain particleStartColor;
    math::Domain particleEndColor;
    // CONSTANT 0 switches stretching off.
    math::Domain particleSpriteElasticity;
    // Degrees.
    math::Domain particleSpriteRotation;
    // Degrees a second.
    math::Domain particleSpriteStartRotationSpeed;
    math::Domain particleSpriteEndRotationSpeed;
    // Along the world's Y axis, metres a second squared.
    float gravity;
    // Added to every start velocity, in the system's own space.
    math::float3 wind;
    float textureFrameRate;
    // An n x n grid.
    int textureFrames;
    lang::String textureName;
    lang::String shaderName;
    lang::Ptr<gr::BaseTexture> texture;
    // Draws with texture as its "BASEMAP".
    lang::Ptr<gr::Shader> shader;
    AnimationType textureAnimation;
    ViewType textureView;
    KillType emissionLimitKill;
    KillType systemLimitKill;
    // Keeps updating while the system is not drawn.
    bool particleUpdateAlways;
    bool particleAlignedToUserNormal;
    math::float3 particleUserNormal;
    // Derived by every reset of a system: one frame cell's side in texture coordinates and each
    // frame's (u, v) offset.
    float frameCellSize;
    lang::Array<float> frameOffsets;

    Description();

    // Fills every field of the file from the stream. Throws io::IOException on the first error; the
    // fields read before it keep their new values.
    void read(io::InputStream* in);
    // Throws io::IOException, quoting name, on the first rule the values break.
    void check(const lang::String& name) const;
    // The commented template with the current values. Throws io::IOException for a texture or shader
    // name too long for a value line.
    void write(io::OutputStream* out) const;

    // ---- Reading one key, named in lower case

    static void read(const io::PropertyParser& parser, int& value, const char* key);
    static void read(const io::PropertyParser& parser, float& value, const char* key);
    static void read(const io::PropertyParser& parser, bool& value, const char* key);
    static void read(const io::PropertyParser& parser, lang::String& value, const char* key);
    static void read(const io::PropertyParser& parser, math::float3& value, const char* key);
    static void read(const io::PropertyParser& parser, math::Domain& value, const char* key);
    static void read(const io::PropertyParser& parser, KillType& value, const char* key);
    static void read(const io::PropertyParser& parser, AnimationType& value, const char* key);
    static void read(const io::PropertyParser& parser, ViewType& value, const char* key);
    // Leave the value when the key is absent.
    static void readOpt(const io::PropertyParser& parser, bool& value, const char* key);
    static void readOpt(const io::PropertyParser& parser, math::float3& value, const char* key);

    // ---- Writing

    static void write(io::OutputStream* out, const char* text);
    // An empty line, then the comment line.
    static void writeDescription(io::OutputStream* out, const char* comment);
    // The comment, then the value line "name = value".
    static void write(io::OutputStream* out, int value, const char* name, const char* comment);
    static void write(io::OutputStream* out, float value, const char* name, const char* comment);
    static void write(io::OutputStream* out, bool value, const char* name, const char* comment);
    static void write(io::OutputStream* out, const char* value, const char* name, const char* comment);
    static void write(io::OutputStream* out, const math::float3& value, const char* name,
                      const char* comment);
    static void write(io::OutputStream* out, const math::Domain& value, const char* name,
                      const char* comment);

private:
    // A banner of three lines around the title.
    static void writeSection(io::OutputStream* out, const char* title, bool first);
};

} // namespace hgr

/*
 * Turns the property text of a particle effect into a Description, tests its values and writes
 * them back as a commented template. read(InputStream*) takes in the whole stream, parses it once
 * and hands each key to the static read overload picked by the field's type. check() is a separate
 * step that read() does not run, so a caller has to make it after loading and before relying on
 * the limits. write() sends each field through an overload that formats it to text and ends in one
 * shared line writer, under names that differ from the read keys only in case.
 */
#include "hgr/ParticleSystemDescription.h"

#include "io/IOException.h"
#include "io/InputStream.h"
#include "io/OutputStream.h"
#include "io/PropertyParser.h"
#include "lang/ByteTempBuffer.h"
#include "lang/Character.h"
#include "lang/Float.h"
#include "lang/Format.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace hgr
{

namespace
{

// The longest domain type name a value may start with.
const int TYPE_NAME_SIZE = 256;

// Puts the key in {0} and the parser's name in {1}, so a pattern has to be worded in that order.
// Being noreturn, it lets callers use a tested value after the call without a return of their own.
[[noreturn]] void fail(const char* pattern, const char* key, const io::PropertyParser& parser)
{
    throw io::IOException(lang::Format(pattern, key, parser.name()));
}

// One blank-separated number of a value, continuing where the previous one stopped; false for no number
// or one out of the float range.
bool parseNumber(const char*& text, float* value)
{
    // The cast keeps bytes above 127 from becoming negative character codes where char is signed.
    while (lang::Character::isWhitespace(static_cast<unsigned char>(*text)))
    {
        ++text;
    }
    // The scan gives 0 without an error where no number stands.
    const char first = *text;
    // Lets through only a character that can start a number. A missing number, where first is the
    // terminator, and words such as "nan" or "inf" therefore give false.
    const bool number = first == '+' || first == '-' || first == '.' ||
                        lang::Character::isDigit(static_cast<unsigned char>(first));
    int error = 0;
    *value = lang::Float::parse(text, nullptr, &error);
    // Numbers are separated by blanks; the scan's end stops short of a number that ends the text.
    while (*text != 0 && !lang::Character::isWhitespace(static_cast<unsigned char>(*text)))
    {
        // The parse above gets no end pointer, so this walks over the whole token. With "1 2 3"
        // the first call stops at the blank before the 2, and the next call skips that blank.
        ++text;
    }
    // The finiteness test catches a number beyond float, such as 1e39, that came back as infinity.
    // On false, text has already moved on and *value is overwritten, so callers must use neither.
    return number && error == 0 && std::isfinite(*value);
}

// The value text of a key, or an error with the pattern when the key is missing.
const char* requireText(const io::PropertyParser& parser, const char* key, const char* pattern)
{
    const char* const text = parser.getString(key);
    // Only null counts as missing. An empty text passes on to the caller: the vector read rejects
    // it for lack of a number, while the name read takes it as it is.
    if (!text)
    {
        fail(pattern, key, parser);
    }
    return text;
}

// Builds the whole line before sending it, so a value that is too long throws without leaving a
// cut line in the stream.
void writeLine(io::OutputStream* out, const char* name, const char* value)
{
    char line[ParticleSystem::Description::MAX_LINE];
    const int length = std::snprintf(line, sizeof(line), "%s = %s\n", name, value);
    // snprintf returns the length the full line would have had, so a result equal to the buffer
    // size already means a lost byte. For textureName, 11 bytes of name, 3 of " = " and the line
    // feed leave 2047 - 15 = 2032 bytes for the value.
    if (length < 0 || length >= static_cast<int>(sizeof(line)))
    {
        throw io::IOException(lang::Format("Value of {0} too long to write: {1} bytes", name,
                                           static_cast<int>(std::strlen(value))));
    }
    out->write(line, length);
}

// Bare text only: write() adds the dashes before and the line feed after each entry. The domain
// read hands the numbers to setParameter in the order they are typed, so the syntax lines have to
// follow the parameter order of math::Domain.
const char* const HEADER[] = {
    "",
    "Particle systems rest on domains: the source ranges of their random scalar, 2D and 3D values.",
    "A ParticleStartPosition domain of Sphere with radius 4 makes the particles start inside that sphere,",
    "and a ParticleStartVelocity domain of Point {-50,0,0} gives every particle a velocity of -50 along",
    "the X axis.",
    "",
    "Rain, for example, is made with a position Box above the sky, velocity Point(0,-1,0) and",
    "Gravity=-9.8; set ParticleSpriteElasticity above 0 (say 0.1) to stretch the bitmap along the",
    "movement.",
    "",
    "Domain syntax:",
    "CONSTANT x              -- CONSTANT -1 means infinity if only positive values are expected",
    "RANGE begin end",
    "POINT x y z",
    "SPHERE x y z inradius outradius",
    "LINE x1 y1 z1 x2 y2 z2",
    "BOX minx miny minz maxx maxy maxz",
    "CYLINDER x1 y1 z1 x2 y2 z2 inradius outradius",
    "DISK ox oy oz nx ny nz inradius outradius",
    "RECTANGLE ox oy oz ux uy uz vx vy vz",
    "TRIANGLE vx0 vy0 vz0 vx1 vy1 vz1 vx2 vy2 vz2",
    "",
    ".. where:",
    "inradius    = min radius in which particles are born",
    "outradius   = max radius in which particles are born",
    "x1 y1 z1    = start Point coordinates",
    "x2 y2 z2    = end Point coordinates",
    "ox oy oz    = origin coordinates",
    "nx ny nz    = plane normal coordinates",
    "ux uy uz    = vector from origin to 'horizontal' edge",
    "vx vy vz    = vector from origin to 'vertical' edge",
    "vx0 vy0 vz0 = first vertex of Triangle",
    "vx1 vy1 vz1 = second vertex of Triangle",
    "vx2 vy2 vz2 = third vertex of Triangle",
};

} // namespace

// The limits start at 0 and the two texture enums at their NOT_SET values, all of which check()
// rejects, so a description that was never filled in does not pass. KILL_NONE, by contrast, is a
// usable choice.
ParticleSystem::Description::Description()
    : systemMaxEmissions(0), emissionMaxParticles(0), gravity(0.0f), textureFrameRate(0.0f), textureFrames(0),
      textureAnimation(ANIMATION_NOT_SET), textureView(VIEW_NOT_SET), emissionLimitKill(KILL_NONE),
      systemLimitKill(KILL_NONE), particleUpdateAlways(false), particleAlignedToUserNormal(false),
      particleUserNormal(0.0f, 1.0f, 0.0f), frameCellSize(0.0f)
{
}

// ---- Reading

void ParticleSystem::Description::read(io::InputStream* in)
{
    const lang::String name = in->toString();
    // Asked once, before reading, so the stream must report all its remaining bytes here; whatever
    // it could deliver beyond this count is not read.
    const int length = in->available();
    if (length < 0)
    {
        throw io::IOException(lang::Format("Failed to read particle system {0}", name));
    }
    // One byte more than the data, for the terminator that makes it a C string.
    const lang::ByteTempBuffer buffer(length + 1);
    int got = 0;
    // A stream may deliver its data in pieces, so the rest is asked for until all is there: for
    // 100 bytes, reads of 60 and 40 take got to 60 and then 100. A count of 0 or less ends the
    // loop early.
    for (int count = 0; got < length && (count = in->read(buffer.data() + got, length - got)) > 0;)
    {
        got += count;
    }
    // The stream ended or failed before the announced length. Without this test a cut text would
    // be parsed as if it were the whole file.
    if (got < length)
    {
        throw io::IOException(lang::Format("Failed to read particle system {0}", name));
    }
    buffer.data()[length] = 0;
    const io::PropertyParser parser(lang::String(buffer.data()), name);

    // The order of these calls decides which bad key is reported first. The order of lines in the
    // file plays no part, as each value is looked up by its key.
    read(parser, systemMaxEmissions, "systemmaxemissions");
    read(parser, systemRate, "systemrate");
    read(parser, systemStopTime, "systemstoptime");
    read(parser, systemLifeTime, "systemlifetime");
    read(parser, emissionMaxParticles, "emissionmaxparticles");
    read(parser, emissionRate, "emissionrate");
    read(parser, emissionStopTime, "emissionstoptime");
    read(parser, emissionLifeTime, "emissionlifetime");
    read(parser, emissionPosition, "emissionposition");
    // The defaults of the two optional keys are set first because readOpt leaves a field alone
    // when its key is absent; a Description read a second time would otherwise keep the old file's
    // value.
    particleAlignedToUserNormal = false;
    readOpt(parser, particleAlignedToUserNormal, "particlealignedtousernormal");
    particleUserNormal = math::float3(0.0f, 1.0f, 0.0f);
    readOpt(parser, particleUserNormal, "particleusernormal");
    read(parser, particleLifeTime, "particlelifetime");
    read(parser, particleStartVelocity, "particlestartvelocity");
    read(parser, particleStartPosition, "particlestartposition");
    read(parser, particleStartSize, "particlestartsize");
    read(parser, particleEndSize, "particleendsize");
    read(parser, particleStartAlpha, "particlestartalpha");
    read(parser, particleEndAlpha, "particleendalpha");
    read(parser, particleStartColor, "particlestartcolor");
    read(parser, particleEndColor, "particleendcolor");
    read(parser, particleSpriteElasticity, "particlespriteelasticity");
    read(parser, particleSpriteRotation, "particlespriterotation");
    read(parser, particleSpriteStartRotationSpeed, "particlespritestartrotationspeed");
    read(parser, particleSpriteEndRotationSpeed, "particlespriteendrotationspeed");
    read(parser, gravity, "gravity");
    read(parser, wind, "wind");
    read(parser, textureFrameRate, "textureframerate");
    read(parser, textureFrames, "textureframes");
    read(parser, textureAnimation, "textureanimation");
    read(parser, textureView, "textureview");
    read(parser, emissionLimitKill, "emissionlimitkill");
    read(parser, systemLimitKill, "systemlimitkill");
    read(parser, particleUpdateAlways, "particleupdatealways");
    // Only the names are filled in. The texture and shader pointers and the derived frame data
    // stay as they were, even when the names change.
    read(parser, textureName, "texturename");
    read(parser, shaderName, "shadername");
}

// Has no range test of its own; the three int fields, both limits and textureFrames, are bounded
// later by check().
void ParticleSystem::Description::read(const io::PropertyParser& parser, int& value, const char* key)
{
    value = parser.getInt(key);
}

void ParticleSystem::Description::read(const io::PropertyParser& parser, float& value, const char* key)
{
    const float number = parser.getFloat(key);
    // Tested before the assignment, so a number that is not finite throws and leaves the field at
    // its old value.
    if (!std::isfinite(number))
    {
        fail("Failed to parse number {0} from \"{1}\"", key, parser);
    }
    value = number;
}

void ParticleSystem::Description::read(const io::PropertyParser& parser, bool& value, const char* key)
{
    value = parser.getBoolean(key);
}

void ParticleSystem::Description::read(const io::PropertyParser& parser, lang::String& value, const char* key)
{
    value = requireText(parser, key, "Failed to read name {0} from {1}");
}

// Gathers the numbers in a local array, so value changes only when all three are good. "0 1 0"
// gives (0, 1, 0), "0 1" fails at the third number, and text after the third is ignored.
void ParticleSystem::Description::read(const io::PropertyParser& parser, math::float3& value, const char* key)
{
    // Serves both a missing key and a bad number, so the message does not tell the two apart.
    static const char* const PATTERN = "Failed to parse 3-vector {0} in file {1}";
    const char* text = requireText(parser, key, PATTERN);
    float numbers[3];
    for (float& number : numbers)
    {
        if (!parseNumber(text, &number))
        {
            fail(PATTERN, key, parser);
        }
    }
    value = math::float3(numbers[0], numbers[1], numbers[2]);
}

// Reads a type word, then as many numbers as that type has parameters. By the syntax in HEADER,
// "Sphere 0 0 0 1 4" becomes SPHERE with parameters 0 to 4 set to 0, 0, 0, 1 and 4; text after the
// last parameter is ignored.
void ParticleSystem::Description::read(const io::PropertyParser& parser, math::Domain& value, const char* key)
{
    static const char* const EMPTY = "Failed to value domain type string from variable {0} in file {1}";
    const char* text = requireText(parser, key, EMPTY);
    char typeName[TYPE_NAME_SIZE];
    // Also moves text past the type word, so that parseNumber starts at the first parameter.
    if (lang::String::scanString(text, typeName, TYPE_NAME_SIZE, &text) == 0)
    {
        fail(EMPTY, key, parser);
    }
    for (char* c = typeName; *c; ++c)
    {
        if (*c >= 'a' && *c <= 'z')
        {
            *c = static_cast<char>(*c - 'a' + 'A');
        }
    }
    const math::Domain::DomainType type = math::Domain::toDomainType(typeName);
    // DOMAINTYPE_COUNT is the answer for an unknown word. It is no real type and must not reach
    // setType or getParameterCount.
    if (type == math::Domain::DOMAINTYPE_COUNT)
    {
        fail("Invalid value domain type string in variable {0} in file {1}", key, parser);
    }
    // Starts afresh so that no parameter of the former type survives. From here on value is
    // changed even if a later number fails.
    value = math::Domain();
    value.setType(type);
    for (int i = 0; i < math::Domain::getParameterCount(type); ++i)
    {
        float number = 0.0f;
        // Also fails when the text ends too early, as in "POINT 1 2", where the third parameter is
        // missing.
        if (!parseNumber(text, &number))
        {
            fail("Failed to parse value domain {0} in file {1}", key, parser);
        }
        value.setParameter(i, number);
    }
}

void ParticleSystem::Description::read(const io::PropertyParser& parser, KillType& value, const char* key)
{
    const char* const text = parser.getString(key);
    // Null is replaced first, so toKillType is not handed a null pointer. The field is assigned
    // before the test, so after a failure it holds KILL_NOT_SET, which check() rejects too.
    value = toKillType(text ? text : "");
    if (value == KILL_NOT_SET)
    {
        fail("Failed to read KillType {0} from {1}", key, parser);
    }
}

void ParticleSystem::Description::read(const io::PropertyParser& parser, AnimationType& value,
                                       const char* key)
{
    const char* const text = parser.getString(key);
    value = toAnimationType(text ? text : "");
    // As with KillType, the field already holds ANIMATION_NOT_SET when this throws.
    if (value == ANIMATION_NOT_SET)
    {
        fail("Failed to read AnimationType {0} from {1}", key, parser);
    }
}

void ParticleSystem::Description::read(const io::PropertyParser& parser, ViewType& value, const char* key)
{
    const char* const text = parser.getString(key);
    value = toViewType(text ? text : "");
    // A failure leaves VIEW_NOT_SET behind, which check() turns down as well.
    if (value == VIEW_NOT_SET)
    {
        fail("Failed to read ViewType {0} from {1}", key, parser);
    }
}

void ParticleSystem::Description::readOpt(const io::PropertyParser& parser, bool& value, const char* key)
{
    if (parser.hasKey(key))
    {
        read(parser, value, key);
    }
}

void ParticleSystem::Description::readOpt(const io::PropertyParser& parser, math::float3& value,
                                          const char* key)
{
    // Only absence is tolerated: a key that is present with a malformed vector still throws from
    // read().
    if (parser.hasKey(key))
    {
        read(parser, value, key);
    }
}

// ---- Checking

namespace
{

// Both ends are included: 1 and MAX_LIMIT pass, 0 and 10923 throw.
void checkLimit(int value, const char* key, const lang::String& name)
{
    if (value < 1 || value > ParticleSystem::Description::MAX_LIMIT)
    {
        throw io::IOException(lang::Format("Invalid value in \"{0}\": {1}={2} (out-of-range, max is {3})",
                                           name, key, value, ParticleSystem::Description::MAX_LIMIT));
    }
}

void checkKill(ParticleSystem::KillType kill, const char* key, const lang::String& name)
{
    // Relies on the order of the enum: KILL_NONE first and KILL_NOT_SET behind the last usable
    // value. A new kill type has to go between them or it is rejected here.
    if (kill < ParticleSystem::KILL_NONE || kill >= ParticleSystem::KILL_NOT_SET)
    {
        // Two blanks before "in", as the message has always read.
        throw io::IOException(lang::Format("Invalid value  in \"{0}\": {1} invalid", name, key));
    }
}

} // namespace

// Changes nothing, and uses name only for its messages. Domains such as size, colour or life time
// are not examined; the sprite domains are looked at only to see whether they are switched off.
void ParticleSystem::Description::check(const lang::String& name) const
{
    checkLimit(systemMaxEmissions, "SystemMaxEmissions", name);
    checkKill(systemLimitKill, "systemLimitKill", name);
    checkLimit(emissionMaxParticles, "MaxParticles", name);
    checkKill(emissionLimitKill, "emissionLimitKill", name);
    // Off means exactly a CONSTANT domain of 0. RANGE 0 0 yields nothing but zeros yet counts as
    // on, so as elasticity it clashes with a rotation of CONSTANT 45.
    const auto isConstantZero = [](const math::Domain& domain)
    { return domain.type() == math::Domain::CONSTANT && domain.getParameter(0) == 0.0f; };
    const bool stretching = !isConstantZero(particleSpriteElasticity);
    // Either an initial angle or a start speed is enough to count as rotating.
    const bool rotating =
        !isConstantZero(particleSpriteRotation) || !isConstantZero(particleSpriteStartRotationSpeed);
    // Stretching takes the sprite's up direction from its velocity, as the textureView text in
    // write() tells the user, so a rotation cannot be combined with it.
    if (stretching && rotating)
    {
        throw io::IOException(lang::Format(
            "Invalid combination in \"{0}\": Sprite rotation and elasticity are mutually exclusive", name));
    }
    if (stretching && particleAlignedToUserNormal)
    {
        throw io::IOException(lang::Format("Invalid combination in \"{0}\": particleAlignedToUserNormal and "
                                           "elasticity are mutually exclusive",
                                           name));
    }
    // Written as a negated range test so that NaN, for which both comparisons are false, throws as
    // well. The ends 0 and 100 pass.
    if (!(textureFrameRate >= 0.0f && textureFrameRate <= 100.0f))
    {
        throw io::IOException(lang::Format(
            "Invalid value in \"{0}\": textureFrameRate={1} (out-of-range 0-100)", name, textureFrameRate));
    }
    // Takes the root to the nearest integer, since a plain cast would turn a root just below 4
    // into 3. For 16 frames side is 4 and 4 * 4 matches; for 15 the root 3.87 also gives 4, and 16
    // differs from 15, so it throws.
    const int side = static_cast<int>(std::sqrt(static_cast<double>(textureFrames)) + 0.5);
    if (textureFrames < 1 || side * side != textureFrames)
    {
        throw io::IOException(lang::Format(
            "Invalid value in \"{0}\": TextureFrames={1} (not square of integer)", name, textureFrames));
    }
    // Depends on enum order like checkKill: ANIMATION_LOOP has to stay first and ANIMATION_NOT_SET
    // after the last usable value. The view test below works the same way.
    if (textureAnimation < ANIMATION_LOOP || textureAnimation >= ANIMATION_NOT_SET)
    {
        throw io::IOException(lang::Format("Invalid value  in \"{0}\": textureAnimation invalid", name));
    }
    if (textureView < VIEW_CAMERAUP || textureView >= VIEW_NOT_SET)
    {
        throw io::IOException(lang::Format("Invalid value  in \"{0}\": particleView invalid", name));
    }
}

// ---- Writing

void ParticleSystem::Description::write(io::OutputStream* out) const
{
    // Covers the same 35 keys as read(), in an order meant for a human reader. A required key
    // added to read() has to be written below too, or a written file could not be read back.
    for (const char* const line : HEADER)
    {
        write(out, "-- ");
        write(out, line);
        write(out, " \n");
    }
    write(out, "--\n\n");

    writeSection(out, "System properties", true);
    write(out, systemMaxEmissions, "systemMaxEmissions", "Maximum number of simultaneous emissions");
    // Enums go out as words through toString. Passed directly, one would convert to int and pick
    // the int overload, putting a number where read() looks for a word.
    write(out, toString(systemLimitKill), "systemLimitKill",
          "How emission limit is maintained, kill: NONE, OLDEST, RANDOM");
    write(out, systemRate, "systemRate", "Number of new emissions / second");
    write(out, systemStopTime, "systemStopTime", "Time after no more new emissions are launched");
    write(out, systemLifeTime, "systemLifeTime", "Lifetime of the whole system");

    writeSection(out, "Particle emission properties", false);
    write(out, emissionMaxParticles, "emissionMaxParticles", "Maximum number of particles simultanously");
    write(out, toString(emissionLimitKill), "emissionLimitKill",
          "How max particle limit is maintained: kill NONE, OLDEST, RANDOM");
    write(out, emissionRate, "emissionRate", "Number of new particles / second in one emission");
    write(out, emissionStopTime, "emissionStopTime", "Time after no more new particles are emitted");
    write(out, emissionLifeTime, "emissionLifeTime", "Lifetime of particle emitter");
    write(out, emissionPosition, "emissionPosition", "Pivot point for the emissions");

    writeSection(out, "Particle properties", false);
    write(out, particleLifeTime, "particleLifeTime", "Particle life time in seconds");
    // This key and the next are optional on reading but are written every time.
    write(out, particleAlignedToUserNormal, "particleAlignedToUserNormal",
          "If true then particles are aligned by user normal specified by the application instead of the "
          "camera");
    write(
        out, particleUserNormal, "particleUserNormal",
        "If particle is aligned to user normal, this is the default value if normal is not specified by the "
        "application");
    write(
        out, particleUpdateAlways, "particleUpdateAlways",
        "If true then particles are updated even though they are not visible. Note: Normally this should be "
        "set to false");
    write(out, particleStartPosition, "particleStartPosition", "Volume in which the particles are born");
    write(
        out, particleStartVelocity, "particleStartVelocity",
        "Domain for velocity vector values. This works the same way as with position, but instead of "
        "randomizing initial positions for the particles this time velocity vectors are randomized so that "
        "the length and direction of the velocity is randomized from the specified domain when the velocity "
        "vector is considered to start at origin.");
    write(out, particleStartSize, "particleStartSize", "Start size of particle");
    write(out, particleEndSize, "particleEndSize", "Life time end size of particle");
    write(out, particleStartAlpha, "particleStartAlpha", "Start opacity of particle");
    write(out, particleEndAlpha, "particleEndAlpha", "End opacity of particle");
    write(out, particleStartColor, "particleStartColor", "Start color (R,G,B in range 0-1) of particle");
    write(out, particleEndColor, "particleEndColor", "End color (R,G,B in range 0-1) of particle");
    write(
        out, particleSpriteElasticity, "particleSpriteElasticity",
        "Particle sprite elasticity wrt particle velocity, set Constant(0) to disable (note that elasticity "
        "and rotation are mutually exclusive)");
    write(out, particleSpriteRotation, "particleSpriteRotation",
          "Particle sprite initial rotation (degrees) (note that elasticity and rotation are mutually "
          "exclusive)");
    write(out, particleSpriteStartRotationSpeed, "particleSpriteStartRotationSpeed",
          "Particle sprite initial rotation speed (degrees/sec)");
    write(out, particleSpriteEndRotationSpeed, "particleSpriteEndRotationSpeed",
          "Particle sprite end rotation speed (degrees/sec)");

    writeSection(out, "Particle bitmap animation", false);
    write(
        out, toString(textureView), "textureView",
        "View mode: CAMERAUP, WORLDUP. View mode defines are particles rotated when camera rotates along "
        "Z-axis. If view mode is WORLDUP, then particle 'up' direction is the same as world Y-axis. If view "
        "mode is CAMERAUP, then particle 'up' direction is the same as camera Y-axis. Note: View mode does "
        "not affect if ParticleSpriteElasticity is set as it particle sprite elasticity defines the 'up' "
        "direction based on particle velocity");
    // A name too long for the line throws from here, when the header and the earlier sections are
    // already in the stream.
    write(out, textureName.c_str(), "textureName", "Texture bitmap file name");
    write(out, toString(textureAnimation), "textureAnimation",
          "Method of selecting which frame to display: LOOP plays back animation in Constant frame rate "
          "(TextureFramerate). LIFE starts from first frame and gradually animates until end-of-life. RANDOM "
          "selects random frame in interval defined by TextureFramerate");
    write(out, shaderName.c_str(), "shaderName", "Shader name used to render particles");
    write(out, textureFrameRate, "textureFrameRate", "Playback rate if TextureAnimation is LOOP");
    write(out, textureFrames, "textureFrames", "Number of frames embedded to texture (nxn grid)");

    writeSection(out, "Forces affecting particles", false);
    write(out, gravity, "gravity", "Gravity affecting particles (m/s^2)");
    write(out, wind, "wind", "Wind affecting particles (m/s)");
}

// Builds the banner from the title's length: "System properties" has 17 characters, the dashes and
// blanks around it add 6, so all three lines are 23 wide.
void ParticleSystem::Description::writeSection(io::OutputStream* out, const char* title, bool first)
{
    const lang::String titleLine = lang::String("-- ") + title + " --";
    lang::String rule;
    // Made of dashes alone, so each rule starts with the same "--" as the comment lines.
    rule.append(titleLine.length(), '-');
    // The first banner needs no separating line feed, because the header text before it already
    // ends in an empty line.
    if (!first)
    {
        write(out, "\n");
    }
    write(out, rule.c_str());
    write(out, "\n");
    write(out, titleLine.c_str());
    write(out, "\n");
    write(out, rule.c_str());
    write(out, "\n");
}

// Sends the bare characters, without terminator or line feed; callers add their own line ends.
void ParticleSystem::Description::write(io::OutputStream* out, const char* text)
{
    out->write(text, static_cast<int>(std::strlen(text)));
}

// The comment has to be a single line, as only its start gets the dashes.
void ParticleSystem::Description::writeDescription(io::OutputStream* out, const char* comment)
{
    write(out, "\n-- ");
    write(out, comment);
    write(out, "\n");
}

void ParticleSystem::Description::write(io::OutputStream* out, int value, const char* name,
                                        const char* comment)
{
    // Enough for the longest 32-bit value, "-2147483648", with 11 characters and the terminator.
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    write(out, text, name, comment);
}

void ParticleSystem::Description::write(io::OutputStream* out, float value, const char* name,
                                        const char* comment)
{
    char text[32];
    // %g keeps six significant digits, so a value may come back slightly changed: 0.1234567 is
    // written as 0.123457.
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    write(out, text, name, comment);
}

void ParticleSystem::Description::write(io::OutputStream* out, bool value, const char* name,
                                        const char* comment)
{
    write(out, value ? "true" : "false", name, comment);
}

// The other typed overloads format their value and end here. The comment goes out before the value
// line is built, so it is already in the stream if writeLine throws.
void ParticleSystem::Description::write(io::OutputStream* out, const char* value, const char* name,
                                        const char* comment)
{
    writeDescription(out, comment);
    writeLine(out, name, value);
}

void ParticleSystem::Description::write(io::OutputStream* out, const math::float3& value, const char* name,
                                        const char* comment)
{
    // Three blank-separated numbers, the form the float3 read expects. A float takes at most 12
    // characters in %g, as in "-1.17549e-38", so 3 * 12 plus two blanks and the terminator need 39
    // bytes.
    char text[96];
    std::snprintf(text, sizeof(text), "%g %g %g", static_cast<double>(value.x), static_cast<double>(value.y),
                  static_cast<double>(value.z));
    write(out, text, name, comment);
}

void ParticleSystem::Description::write(io::OutputStream* out, const math::Domain& value, const char* name,
                                        const char* comment)
{
    char text[MAX_LINE];
    // The word from toString() stands where the domain read looks for the type name. The blank
    // left after the last number does no harm, since that read stops at the last parameter.
    int length = std::snprintf(text, sizeof(text), "%s ", value.toString());
    for (int i = 0; i < math::Domain::getParameterCount(value.type()); ++i)
    {
        // length counts the characters so far, so each call starts on the terminator of the one
        // before. The longest shapes in HEADER have nine parameters, at most 9 * 13 = 117
        // characters, which keeps the remaining size well above zero.
        length += std::snprintf(text + length, sizeof(text) - static_cast<size_t>(length), "%g ",
                                static_cast<double>(value.getParameter(i)));
    }
    write(out, text, name, comment);
}

} // namespace hgr

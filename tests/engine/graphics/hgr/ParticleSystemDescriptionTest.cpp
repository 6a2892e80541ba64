/*
 * Takes a particle system description through reading, checking and writing. The tests build key
 * and value lists from a valid set, change single keys, turn the list into file text and read it
 * from memory; errors are compared by their message. Reading and checking are separate steps:
 * read() refuses what it cannot parse, check() refuses values that parse but break a range or
 * exclude each other. The round trip test reads the written output back and compares the fields of
 * both descriptions as text.
 */
#include "hgr/ParticleSystemDescription.h"

#include "../img/ImageFixtures.h"
#include "ParticleFiles.h"
#include "io/IOException.h"
#include "support/ErrorMessage.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using Description = hgr::ParticleSystem::Description;
using hgr::ParticleSystem;
using test::withKey;

// Serves as the stream's name and as the argument of check(), so it turns up in the expected
// messages of both.
const char* const FILE_NAME = "fx/test.txt";

// A stream that announces more bytes than it holds.
class ShortStream : public io::InputStream
{
public:
    ShortStream(const std::string& bytes, const char* name) : m_bytes(bytes, name) {}
    int read(void* data, int size) override { return m_bytes.read(data, size); }
    bool seek(int offset, SeekMode mode) override { return m_bytes.seek(offset, mode); }
    // Ten more than the bytes left, so a reader that asks for this many gets fewer than it was
    // promised.
    int available() const override { return m_bytes.available() + 10; }
    lang::String toString() const override { return m_bytes.toString(); }

private:
    test::MemoryStream m_bytes;
};

// Goes through the text form, so each test runs the parser as for a real file. A description can
// be read into again; some tests below do so and expect the values of the last file.
void read(Description& description, const test::ParticleKeys& keys)
{
    test::MemoryStream stream(test::particleFile(keys), FILE_NAME);
    description.read(&stream);
}

std::string readError(const test::ParticleKeys& keys)
{
    Description description;
    return test::errorOf<io::IOException>([&] { read(description, keys); });
}

// The count follows from the type, so a RANGE prints two numbers and a SPHERE five. std::to_string
// writes six decimals, which is why the expected texts look like "RANGE 1.000000 3.000000".
std::string domainText(const math::Domain& domain)
{
    std::string text = domain.toString();
    for (int i = 0; i < math::Domain::getParameterCount(domain.type()); ++i)
    {
        text += " " + std::to_string(domain.getParameter(i));
    }
    return text;
}

// Every field of the file as text, for comparing two descriptions.
std::string fields(const Description& d)
{
    std::string text;
    // The line break after each part keeps neighbouring values from running together, such as 1
    // and 23 against 12 and 3.
    const auto add = [&text](const std::string& part) { text += part + "\n"; };
    add(std::to_string(d.systemMaxEmissions) + " " + std::to_string(d.emissionMaxParticles) + " " +
        std::to_string(d.textureFrames));
    // Pointers avoid copying the domains. A domain left out here would go unnoticed when the
    // written file is compared with its source, so a new one belongs in this list too.
    for (const math::Domain* domain : {&d.systemRate,
                                       &d.systemStopTime,
                                       &d.systemLifeTime,
                                       &d.emissionRate,
                                       &d.emissionStopTime,
                                       &d.emissionLifeTime,
                                       &d.emissionPosition,
                                       &d.particleLifeTime,
                                       &d.particleStartVelocity,
                                       &d.particleStartPosition,
                                       &d.particleStartSize,
                                       &d.particleEndSize,
                                       &d.particleStartAlpha,
                                       &d.particleEndAlpha,
                                       &d.particleStartColor,
                                       &d.particleEndColor,
                                       &d.particleSpriteElasticity,
                                       &d.particleSpriteRotation,
                                       &d.particleSpriteStartRotationSpeed,
                                       &d.particleSpriteEndRotationSpeed})
    {
        add(domainText(*domain));
    }
    add(std::to_string(d.gravity) + " " + std::to_string(d.textureFrameRate));
    for (const math::float3* v : {&d.wind, &d.particleUserNormal})
    {
        add(std::to_string(v->x) + " " + std::to_string(v->y) + " " + std::to_string(v->z));
    }
    add(std::to_string(d.textureAnimation) + " " + std::to_string(d.textureView) + " " +
        std::to_string(d.emissionLimitKill) + " " + std::to_string(d.systemLimitKill) + " " +
        std::to_string(d.particleUpdateAlways) + " " + std::to_string(d.particleAlignedToUserNormal));
    add(std::string(d.textureName.c_str()) + " " + d.shaderName.c_str());
    return text;
}

// ---- Reading

TEST(ParticleSystemDescription, StartsEmptyWithTheEnumerationsNotSet)
{
    const Description description;
    EXPECT_EQ(description.systemMaxEmissions, 0);
    EXPECT_EQ(description.systemRate.type(), math::Domain::NONE);
    EXPECT_EQ(description.textureAnimation, ParticleSystem::ANIMATION_NOT_SET);
    EXPECT_EQ(description.textureView, ParticleSystem::VIEW_NOT_SET);
    // The kill mode starts with a usable value, unlike the animation and view modes above, which
    // must be set before check() accepts them.
    EXPECT_EQ(description.emissionLimitKill, ParticleSystem::KILL_NONE);
    EXPECT_EQ(description.texture.ptr(), nullptr);
    EXPECT_EQ(description.frameOffsets.size(), 0);
}

TEST(ParticleSystemDescription, ReadsEveryKeyOfTheFile)
{
    Description d;
    read(d, withKey(withKey(test::validParticleKeys(), "particleAlignedToUserNormal", "yes"),
                    "particleUserNormal", "0 0 1 and more"));
    EXPECT_EQ(d.systemMaxEmissions, 4);
    EXPECT_EQ(d.emissionMaxParticles, 16);
    EXPECT_EQ(domainText(d.emissionRate), "RANGE 1.000000 3.000000");
    EXPECT_EQ(domainText(d.particleStartVelocity), "SPHERE 0.000000 1.000000 0.000000 0.500000 1.000000");
    EXPECT_EQ(domainText(d.particleStartPosition),
              "BOX -1.000000 -1.000000 -1.000000 1.000000 1.000000 1.000000");
    EXPECT_FLOAT_EQ(d.gravity, -9.8f);
    EXPECT_EQ(d.wind, math::float3(0.5f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(d.textureFrameRate, 10.0f);
    EXPECT_EQ(d.textureFrames, 4);
    EXPECT_EQ(d.textureAnimation, ParticleSystem::ANIMATION_LOOP);
    EXPECT_EQ(d.textureView, ParticleSystem::VIEW_CAMERAUP);
    EXPECT_EQ(d.emissionLimitKill, ParticleSystem::KILL_OLDEST);
    EXPECT_EQ(d.systemLimitKill, ParticleSystem::KILL_NONE);
    EXPECT_FALSE(d.particleUpdateAlways);
    EXPECT_TRUE(d.particleAlignedToUserNormal);
    EXPECT_EQ(d.particleUserNormal, math::float3(0, 0, 1)) << "text after the third number is ignored";
    EXPECT_EQ(d.textureName, "smoke.png");
    EXPECT_EQ(d.shaderName, "sprite-alpha");
    EXPECT_NO_THROW(d.check(FILE_NAME));
}

TEST(ParticleSystemDescription, OptionalKeysKeepTheirDefaults)
{
    Description d;
    // Set to the opposite of the defaults first: the test passes only if read() itself writes
    // false and (0, 1, 0) when the keys are absent.
    d.particleAlignedToUserNormal = true;
    d.particleUserNormal = math::float3(1, 0, 0);
    read(d, test::validParticleKeys());
    EXPECT_FALSE(d.particleAlignedToUserNormal);
    EXPECT_EQ(d.particleUserNormal, math::float3(0, 1, 0));
}

TEST(ParticleSystemDescription, DomainNamesTakeAnyCaseAndExtraNumbersAreIgnored)
{
    Description d;
    // withKey() compares names exactly, so the upper-case key is appended beside systemLifeTime.
    // The parser ignores case and the later line wins, which yields the POINT.
    read(d, withKey(withKey(withKey(test::validParticleKeys(), "systemRate", "range 2 5"), "systemStopTime",
                            "CONSTANT 3 7"),
                    "SYSTEMLIFETIME", "Point 1 2 3"));
    EXPECT_EQ(domainText(d.systemRate), "RANGE 2.000000 5.000000");
    // CONSTANT takes one number; the 7 is dropped.
    EXPECT_EQ(domainText(d.systemStopTime), "CONSTANT 3.000000");
    EXPECT_EQ(domainText(d.systemLifeTime), "POINT 1.000000 2.000000 3.000000") << "keys in any case too";
}

TEST(ParticleSystemDescription, RefusesMissingAndMalformedValuesNamingKeyAndFile)
{
    // A null value removes the key; another replaces the valid one, or adds the key where the
    // valid set lacks it, as with particleUserNormal.
    struct Case
    {
        const char* key;
        const char* value;
        const char* message;
    };
    // Mode names must match in upper case, unlike domain names: oldest is refused where OLDEST
    // reads. A SPHERE with four numbers is one short, 1e39 exceeds the range of float, and nan is
    // not taken as a number. The key appears in lower case in the messages, and a missing mode
    // gives the same message as an unknown one.
    const Case cases[] = {
        {"textureView", "worldup", "Failed to read ViewType textureview from fx/test.txt"},
        {"textureView", nullptr, "Failed to read ViewType textureview from fx/test.txt"},
        {"textureAnimation", "FRAMES", "Failed to read AnimationType textureanimation from fx/test.txt"},
        {"emissionLimitKill", "oldest", "Failed to read KillType emissionlimitkill from fx/test.txt"},
        {"emissionPosition", "SPHERE 0 0 0 1",
         "Failed to parse value domain emissionposition in file fx/test.txt"},
        {"particleStartSize", "CONSTANT 1e39",
         "Failed to parse value domain particlestartsize in file fx/test.txt"},
        {"systemRate", "FOO 1",
         "Invalid value domain type string in variable systemrate in file fx/test.txt"},
        {"particleEndColor", nullptr,
         "Failed to value domain type string from variable particleendcolor in file fx/test.txt"},
        {"wind", "1 2", "Failed to parse 3-vector wind in file fx/test.txt"},
        {"wind", nullptr, "Failed to parse 3-vector wind in file fx/test.txt"},
        {"particleUserNormal", "0 nan 1", "Failed to parse 3-vector particleusernormal in file fx/test.txt"},
        {"textureName", nullptr, "Failed to read name texturename from fx/test.txt"},
        {"shaderName", nullptr, "Failed to read name shadername from fx/test.txt"},
        {"systemMaxEmissions", "4.5",
         "Failed to parse integer systemmaxemissions from \"fx/test.txt\" (number is not integer)"},
        {"gravity", nullptr, "Failed to parse number, no key gravity in \"fx/test.txt\""},
        {"gravity", "1e39", "Failed to parse number gravity from \"fx/test.txt\""},
        {"particleUpdateAlways", "maybe",
         "Failed to parse boolean particleupdatealways from \"fx/test.txt\""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(readError(withKey(test::validParticleKeys(), c.key, c.value)), c.message)
            << c.key << " = " << (c.value ? c.value : "(missing)");
    }
    // An empty value takes the next line as its value (the parser joins them), so the empty one goes last.
    EXPECT_EQ(readError(withKey(withKey(test::validParticleKeys(), "systemRate", nullptr), "systemRate", "")),
              "Failed to value domain type string from variable systemrate in file fx/test.txt");
    // rfind() with position 0 can match at the start only, so this compares the beginning of the
    // message and leaves the rest open.
    const std::string unparsable = readError({{"systemMaxEmissions", "4"}, {"just words", ""}});
    EXPECT_EQ(unparsable.rfind("Missing \"", 0), 0u) << unparsable;
}

TEST(ParticleSystemDescription, KeepsWhatWasReadBeforeAnError)
{
    Description d;
    // read() fills the fields as it goes and does not roll back: gravity comes after the end
    // rotation speed and before textureFrames, so the first is set and the second still 0.
    EXPECT_THROW(read(d, withKey(test::validParticleKeys(), "gravity", "down")), io::IOException);
    EXPECT_EQ(d.systemMaxEmissions, 4);
    EXPECT_EQ(d.particleSpriteEndRotationSpeed.type(), math::Domain::CONSTANT);
    EXPECT_EQ(d.textureFrames, 0) << "read after the faulty key";
}

TEST(ParticleSystemDescription, RefusesAStreamThatEndsEarly)
{
    Description d;
    // The text is complete and valid, so the sole reason to fail is the shortfall of ten bytes
    // against available().
    ShortStream stream(test::particleFile(test::validParticleKeys()), FILE_NAME);
    EXPECT_EQ(test::errorOf<io::IOException>([&] { d.read(&stream); }),
              "Failed to read particle system fx/test.txt");
}

// ---- Checking

TEST(ParticleSystemDescription, CheckRefusesTheFirstBrokenRule)
{
    struct Case
    {
        const char* key;
        const char* value;
        const char* message;
    };
    // What errorOf() returns when nothing is thrown, so passing and failing cases share one
    // comparison.
    const char* const PASSES = "no error";
    // Limits are tried on both sides: 10922 passes, 10923 and 0 do not. The frames must form a
    // square grid, so 9 = 3 * 3 passes, 8 does not, and 0 is refused as well. The last case breaks
    // a combination, because the valid set turns its sprites with a range of 0 to 360 and a start
    // speed of 90.
    const Case cases[] = {
        {"systemMaxEmissions", "10922", PASSES},
        {"systemMaxEmissions", "10923",
         "Invalid value in \"fx/test.txt\": SystemMaxEmissions=10923 (out-of-range, "
         "max is 10922)"},
        {"systemMaxEmissions", "0",
         "Invalid value in \"fx/test.txt\": SystemMaxEmissions=0 (out-of-range, max is 10922)"},
        {"emissionMaxParticles", "10922", PASSES},
        {"emissionMaxParticles", "10923",
         "Invalid value in \"fx/test.txt\": MaxParticles=10923 (out-of-range, max is 10922)"},
        {"emissionMaxParticles", "0",
         "Invalid value in \"fx/test.txt\": MaxParticles=0 (out-of-range, max is 10922)"},
        {"textureFrames", "1", PASSES},
        {"textureFrames", "9", PASSES},
        {"textureFrames", "16", PASSES},
        {"textureFrames", "64", PASSES},
        {"textureFrames", "0", "Invalid value in \"fx/test.txt\": TextureFrames=0 (not square of integer)"},
        {"textureFrames", "2", "Invalid value in \"fx/test.txt\": TextureFrames=2 (not square of integer)"},
        {"textureFrames", "8", "Invalid value in \"fx/test.txt\": TextureFrames=8 (not square of integer)"},
        {"textureFrameRate", "100", PASSES},
        {"textureFrameRate", "0", PASSES},
        {"textureFrameRate", "100.5",
         "Invalid value in \"fx/test.txt\": textureFrameRate=100.5 (out-of-range 0-100)"},
        {"textureFrameRate", "-1",
         "Invalid value in \"fx/test.txt\": textureFrameRate=-1 (out-of-range 0-100)"},
        // Stretching with rotation: the end rotation speed does not count, a range of zeros does.
        {"particleSpriteElasticity", "CONSTANT 0.1",
         "Invalid combination in \"fx/test.txt\": Sprite rotation and elasticity are mutually exclusive"},
    };
    for (const Case& c : cases)
    {
        Description d;
        // Outside errorOf(), so a value that does not even parse would fail the test here rather
        // than count as a refusal by check().
        read(d, withKey(test::validParticleKeys(), c.key, c.value));
        EXPECT_EQ(test::errorOf<io::IOException>([&] { d.check(FILE_NAME); }), c.message)
            << c.key << " = " << c.value;
    }
}

TEST(ParticleSystemDescription, CheckKeepsStretchingApartFromRotationAndTheUserNormal)
{
    // Elasticity is accepted once the rotation and its start speed are constant 0. The end speed
    // of 90 stays in to show that it is not considered.
    test::ParticleKeys stretched =
        withKey(test::validParticleKeys(), "particleSpriteElasticity", "CONSTANT 0.1");
    stretched = withKey(stretched, "particleSpriteRotation", "CONSTANT 0");
    stretched = withKey(stretched, "particleSpriteStartRotationSpeed", "CONSTANT 0");
    stretched = withKey(stretched, "particleSpriteEndRotationSpeed", "CONSTANT 90");
    Description d;
    read(d, stretched);
    EXPECT_NO_THROW(d.check(FILE_NAME));

    // A range of zeros never turns anything, yet it is refused: the kind of domain counts, not
    // just the values it can give.
    read(d, withKey(stretched, "particleSpriteRotation", "RANGE 0 0"));
    EXPECT_EQ(
        test::errorOf<io::IOException>([&] { d.check(FILE_NAME); }),
        "Invalid combination in \"fx/test.txt\": Sprite rotation and elasticity are mutually exclusive");

    // Starts again from the accepted set, so the user normal is the sole conflict.
    read(d, withKey(stretched, "particleAlignedToUserNormal", "true"));
    EXPECT_EQ(
        test::errorOf<io::IOException>([&] { d.check(FILE_NAME); }),
        "Invalid combination in \"fx/test.txt\": particleAlignedToUserNormal and elasticity are mutually "
        "exclusive");
}

TEST(ParticleSystemDescription, CheckRefusesEnumerationsNotSet)
{
    Description d;
    read(d, test::validParticleKeys());
    // Assigned directly, as read() refuses a file without a valid mode.
    d.systemLimitKill = ParticleSystem::KILL_NOT_SET;
    EXPECT_EQ(test::errorOf<io::IOException>([&] { d.check(FILE_NAME); }),
              "Invalid value  in \"fx/test.txt\": systemLimitKill invalid");
    // Each mode is made valid again before the next is cleared, so that one broken field at a time
    // decides the message.
    d.systemLimitKill = ParticleSystem::KILL_RANDOM;
    d.emissionLimitKill = ParticleSystem::KILL_NOT_SET;
    EXPECT_EQ(test::errorOf<io::IOException>([&] { d.check(FILE_NAME); }),
              "Invalid value  in \"fx/test.txt\": emissionLimitKill invalid");
    d.emissionLimitKill = ParticleSystem::KILL_NONE;
    d.textureAnimation = ParticleSystem::ANIMATION_NOT_SET;
    EXPECT_EQ(test::errorOf<io::IOException>([&] { d.check(FILE_NAME); }),
              "Invalid value  in \"fx/test.txt\": textureAnimation invalid");
    d.textureAnimation = ParticleSystem::ANIMATION_RANDOM;
    d.textureView = ParticleSystem::VIEW_NOT_SET;
    EXPECT_EQ(test::errorOf<io::IOException>([&] { d.check(FILE_NAME); }),
              "Invalid value  in \"fx/test.txt\": particleView invalid");
}

// ---- Writing

TEST(ParticleSystemDescription, WrittenTemplateReadsBackTheSameValues)
{
    Description original;
    // Both optional keys get values other than their defaults, so losing them in writing would
    // show. 0.25, -1 and 3 are exact in binary and survive the trip through decimal text.
    read(original, withKey(withKey(test::validParticleKeys(), "particleAlignedToUserNormal", "true"),
                           "particleUserNormal", "0.25 -1 3"));
    test::RecordingOutputStream out;
    original.write(&out);

    test::MemoryStream written(out.bytes, "written.txt");
    Description copy;
    copy.read(&written);
    EXPECT_EQ(fields(copy), fields(original));

    // The header, the first banner and an entry, as the template lays them out.
    const std::string& text = out.bytes;
    EXPECT_EQ(text.rfind("--  \n-- Particle systems rest on domains", 0), 0u) << text.substr(0, 80);
    EXPECT_NE(
        text.find("\n-- CONSTANT x              -- CONSTANT -1 means infinity if only positive values are "
                  "expected \n"),
        std::string::npos);
    EXPECT_NE(text.find("vx2 vy2 vz2 = third vertex of Triangle \n--\n\n-----------------------\n"
                        "-- System properties --\n-----------------------\n"
                        "\n-- Maximum number of simultaneous emissions\nsystemMaxEmissions = 4\n"),
              std::string::npos);
    // A domain puts a space after each number, so its line ends in one; the vector and flag lines
    // below do not.
    EXPECT_NE(text.find("\nsystemRate = CONSTANT 2 \n"), std::string::npos);
    EXPECT_NE(text.find("\n\n--------------------------------\n-- Forces affecting particles --\n"),
              std::string::npos);
    EXPECT_NE(text.find("\nparticleUserNormal = 0.25 -1 3\n"), std::string::npos);
    EXPECT_NE(text.find("\nparticleAlignedToUserNormal = true\n"), std::string::npos);
    // The 15 characters are the whole last entry with its line break: wind is written last.
    EXPECT_EQ(text.substr(text.size() - 15), "wind = 0.5 0 0\n");
}

TEST(ParticleSystemDescription, RefusesToWriteANameLongerThanAValueLine)
{
    Description d;
    read(d, test::validParticleKeys());
    d.textureName = std::string(2100, 'n').c_str();
    test::RecordingOutputStream out;
    const std::string message = test::errorOf<io::IOException>([&] { d.write(&out); });
    EXPECT_EQ(message, "Value of textureName too long to write: 2100 bytes");
    // A run of 100 letters would also reveal a name that was cut off instead of refused.
    EXPECT_EQ(out.bytes.find(std::string(100, 'n')), std::string::npos) << "nothing of it was written";
}

} // namespace

#pragma once

#include "engine/core/io/AssetHostFixture.h"
#include "engine/graphics/gr/FakeContext.h"
#include "game/Anchor.h"
#include "game/ResourceFileWriter.h"
#include "gr/Image.h"
#include "gr/Texture.h"

#include <string>
#include <vector>

namespace gametest
{

// One call of an image's draw operations: where the quad went, and with which texture coordinates (the
// textured form) or source rectangle (the other), and the 2D state's pivot at that moment.
struct Draw
{
    std::string image;
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
    bool textured = false;
    float u[4] = {0, 0, 0, 0};
    float v[4] = {0, 0, 0, 0};
    int srcX = 0;
    int srcY = 0;
    int srcW = 0;
    int srcH = 0;
    float pivotX = 0;
    float pivotY = 0;
};

// A rendering context whose images record their draws in one log. An image file is the text
// "WIDTH HEIGHT [untextured]"; a textured image lives in the smallest power-of-two texture that holds it.
class RecordingContext : public test::FakeContext
{
public:
    RecordingContext() : FakeContext(480, 320, ORIENTATION_0) {}

    using gr::Context::createImage;
    gr::Image* createImage(io::InputStream& stream, const lang::String& name) override;

    std::vector<Draw> draws;
    // The names of the images created, in order.
    std::vector<std::string> images;
};

// A real host serving a fresh asset folder, a recording context, and the files the tests write into it.
class ResourceTest : public test::AssetHostFixture
{
protected:
    // Writes the writer's file (or its legacy form) as the named asset and returns the name.
    std::string put(const std::string& name, const game::ResourceFileWriter& writer, bool legacy = false);
    // Writes raw bytes as the named asset.
    std::string putBytes(const std::string& name, const std::string& bytes);
    void putImage(const std::string& name, int width, int height, bool textured = true);

    RecordingContext context;
};

// The bytes of a writer's file, or of its legacy form.
std::string bytesOf(const game::ResourceFileWriter& writer, bool legacy = false);
// A big-endian number of the given width, as the files hold it.
std::string bigEndian(long long value, int bytes);

const game::Anchor TOP_LEFT = {game::Anchor::TOP, game::Anchor::LEFT};
const game::Anchor AT_PIVOT = {game::Anchor::VPIVOT, game::Anchor::HPIVOT};

} // namespace gametest

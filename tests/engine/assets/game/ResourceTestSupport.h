#pragma once

#include "RecordingContext.h"
#include "common/ResourceFileWriter.h"
#include "engine/core/io/AssetHostFixture.h"
#include "game/Anchor.h"
#include "game/SpriteSheetChunk.h"
#include "game/TextChunk.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace gametest
{

// A real host serving a fresh asset folder, a recording context, and the files the tests write into it.
class ResourceTest : public test::AssetHostFixture
{
protected:
    // Writes the writer's file (or its legacy form) as the named asset and returns the name.
    std::string put(const std::string& name, const tools::ResourceFileWriter& writer, bool legacy = false);
    // Writes raw bytes as the named asset.
    std::string putBytes(const std::string& name, const std::string& bytes);
    void putImage(const std::string& name, int width, int height, bool textured = true);

    RecordingContext context;
};

// A sprite record and a sheet body over the named image, as the writer takes them.
game::SpriteSheetChunk::Sprite spriteRecord(const char* name, int x, int y, int w, int h, int px, int py);
game::SpriteSheetChunk sheetChunk(const char* image,
                                  std::initializer_list<game::SpriteSheetChunk::Sprite> sprites);

// A text chunk of the locales and IDs with one group of texts per locale, each in the IDs' order.
game::TextChunk textChunk(const std::vector<std::string>& locales, const std::vector<std::string>& ids,
                          const std::vector<std::vector<std::string>>& groups);

// The bytes of a writer's file, or of its legacy form.
std::string bytesOf(const tools::ResourceFileWriter& writer, bool legacy = false);
// A big-endian number of the given width, as the files hold it.
std::string bigEndian(long long value, int bytes);

const game::Anchor TOP_LEFT = {game::Anchor::TOP, game::Anchor::LEFT};
const game::Anchor AT_PIVOT = {game::Anchor::VPIVOT, game::Anchor::HPIVOT};

} // namespace gametest

// The sprite-sheet reader as the game meets a sheet asset: the input is the resource file, and every image
// it names is a 200 x 100 picture in a 256 x 128 texture. Every sprite of an accepted sheet belongs to it,
// carries the texture coordinates of its rectangle, and draws once with every anchor, at the place the
// anchor's offsets give.

#include "ResourceFuzz.h"
#include "game/SpriteSheet.h"
#include "lang/HashtableIterator.h"
#include "lang/Throwable.h"
#include "support/FuzzTarget.h"
#include "support/require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gametest::RecordingContext& context = fuzz::ResourceFuzz::prepare(data, size);
    lang::Ptr<game::SpriteSheet> sheet;
    try
    {
        sheet = new game::SpriteSheet(&context, fuzz::ResourceFuzz::File);
    }
    catch (const lang::Throwable&)
    {
        return 0;
    }
    fuzz::require((sheet->getImage() != nullptr) == !context.images.empty(),
                  "the sheet keeps the image it loaded");
    for (lang::HashtableIterator<lang::String, lang::Ptr<game::Sprite>> it(sheet->getSprites());
         it != lang::HashtableIterator<lang::String, lang::Ptr<game::Sprite>>(); ++it)
    {
        const game::Sprite* const sprite = it.value().ptr();
        fuzz::require(sprite->getSheet() == sheet.ptr(), "a sprite belongs to its sheet");
        fuzz::require(sheet->getSprite(it.key()) == sprite, "a sprite is found by its name");
        const math::float2* const coordinates = sprite->getTexCoords();
        fuzz::require(coordinates[0].x == static_cast<float>(sprite->getPositionInSheetX()) / 256.0f &&
                          coordinates[3].y ==
                              static_cast<float>(sprite->getPositionInSheetY() + sprite->getHeight()) /
                                  128.0f,
                      "texture coordinates come from the rectangle and the texture");
        for (const game::Anchor& anchor : fuzz::ResourceFuzz::everyAnchor())
        {
            context.draws.clear();
            sprite->draw(&context, 100.0f, 50.0f, anchor);
            fuzz::require(context.draws.size() == 1, "a sprite draws one quad");
            const gametest::Draw& draw = context.draws[0];
            fuzz::require(draw.x == 100.0f - static_cast<float>(anchor.horizontalOffset(
                                                 sprite->getWidth(), sprite->getPivotX())) &&
                              draw.y == 50.0f - static_cast<float>(anchor.verticalOffset(
                                                    sprite->getHeight(), sprite->getPivotY())),
                          "the anchor places the sprite by its size and pivot");
            fuzz::ResourceFuzz::requireFiniteDraws(context);
        }
    }
    return 0;
}

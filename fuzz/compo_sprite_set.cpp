// The composite-sprite reader as the game meets a composite asset: the input is the resource file, and the
// loaded sprites it may name are every name of one or two bytes, whose sizes and pivots come from those
// bytes. Every composite sprite of an accepted set has a box that holds each of its parts, and drawn with
// its top-left corner at the origin every part lies inside that box.

#include "ResourceFuzz.h"
#include "game/CompoSpriteSet.h"
#include "game/SpriteProvider.h"
#include "game/SpriteSheet.h"
#include "lang/HashtableIterator.h"
#include "lang/Throwable.h"
#include "math/truncate.h"
#include "support/FuzzTarget.h"
#include "support/require.h"

namespace
{

// Makes a sprite for any short name on first request.
class ShortNames : public game::SpriteProvider
{
public:
    explicit ShortNames(game::SpriteSheet* sheet) : m_sheet(sheet) {}

    game::Sprite* getSprite(const lang::String& name) override
    {
        if (name.length() == 0 || name.length() > 2)
        {
            return nullptr;
        }
        game::Sprite* const known = m_sheet->getSprite(name);
        if (known)
        {
            return known;
        }
        const int first = static_cast<unsigned char>(name.charAt(0));
        const int second = static_cast<unsigned char>(name.charAt(name.length() - 1));
        return m_sheet->createSprite(name, 0, 0, first % 40, second % 40, first % 9 - 4, second % 9 - 4);
    }

private:
    game::SpriteSheet* m_sheet;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gametest::RecordingContext& context = fuzz::ResourceFuzz::prepare(data, size);
    const lang::Ptr<game::SpriteSheet> sheet =
        new game::SpriteSheet(context.createImage(lang::String("parts.png")));
    ShortNames provider(sheet.ptr());
    lang::Ptr<game::CompoSpriteSet> set;
    try
    {
        set = new game::CompoSpriteSet(fuzz::ResourceFuzz::File, &provider);
    }
    catch (const lang::Throwable&)
    {
        return 0;
    }
    const game::Anchor topLeft = {game::Anchor::TOP, game::Anchor::LEFT};
    for (lang::HashtableIterator<lang::String, lang::Ptr<game::CompoSprite>> it(set->getCompoSprites());
         it != lang::HashtableIterator<lang::String, lang::Ptr<game::CompoSprite>>(); ++it)
    {
        game::CompoSprite* const composite = it.value().ptr();
        fuzz::require(set->getCompoSprite(it.key()) == composite, "a composite sprite is found by its name");
        if (composite->getSpriteCount() == 0)
        {
            fuzz::require(composite->getWidth() == 0 && composite->getHeight() == 0 &&
                              composite->getPivotX() == 0 && composite->getPivotY() == 0,
                          "a composite sprite without parts has a zero box");
        }
        for (int i = 0; i < composite->getSpriteCount(); ++i)
        {
            const game::CompoSprite::Entry* const part = composite->getSpriteEntry(i);
            fuzz::require(part->sprite == provider.getSprite(part->name), "a part is the provider's sprite");
            const long long left =
                math::truncateToInt(part->x) - part->sprite->getPivotX() + composite->getPivotX();
            const long long top =
                math::truncateToInt(part->y) - part->sprite->getPivotY() + composite->getPivotY();
            fuzz::require(left >= 0 && top >= 0 && left + part->sprite->getWidth() <= composite->getWidth() &&
                              top + part->sprite->getHeight() <= composite->getHeight(),
                          "the box holds every part");
        }
        for (const game::Anchor& anchor : fuzz::ResourceFuzz::everyAnchor())
        {
            context.draws.clear();
            composite->draw(&context, 0.0f, 0.0f, anchor);
            fuzz::require(static_cast<int>(context.draws.size()) == composite->getSpriteCount(),
                          "every part draws once");
            fuzz::ResourceFuzz::requireFiniteDraws(context);
        }
        context.draws.clear();
        composite->draw(&context, 0.0f, 0.0f, topLeft);
        for (const gametest::Draw& draw : context.draws)
        {
            fuzz::require(draw.x >= 0 && draw.y >= 0 &&
                              draw.x + draw.w <= static_cast<float>(composite->getWidth()) &&
                              draw.y + draw.h <= static_cast<float>(composite->getHeight()),
                          "drawn from its top-left corner, every part lies inside the box");
        }
    }
    return 0;
}

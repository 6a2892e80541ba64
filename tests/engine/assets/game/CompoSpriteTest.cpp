/*
 * Tests composite sprites: named groups of sprites placed at offsets around a common origin and
 * drawn as one. The fixture makes a sheet with two sprites, write stores composite records in a
 * file, and load reads them back, with SheetProvider turning part names into sprites of the sheet.
 * The tests check the box computed around the parts and the draws recorded by the context, both
 * with and without rotation. Others compare the file versions, edit a composite in memory and try
 * files that must fail.
 */
#include "ResourceTestSupport.h"

#include "game/CompoSpriteChunk.h"
#include "game/CompoSpriteSet.h"
#include "game/ResourceFile.h"
#include "game/SpriteProvider.h"
#include "game/SpriteSheet.h"
#include "gr/RenderState2D.h"
#include "lang/Exception.h"
#include "support/ErrorMessage.h"

#include <gtest/gtest.h>

namespace
{

using game::Anchor;

// Finds the sprites of one sheet.
class SheetProvider : public game::SpriteProvider
{
public:
    explicit SheetProvider(const game::SpriteSheet* sheet) : m_sheet(sheet) {}
    game::Sprite* getSprite(const lang::String& name) override { return m_sheet->getSprite(name); }

private:
    // A plain pointer that keeps nothing alive; the fixture's sheet must outlast the lookups.
    const game::SpriteSheet* m_sheet;
};

game::CompoSpriteChunk::Part part(const char* sprite, int x, int y)
{
    game::CompoSpriteChunk::Part result;
    result.sprite = sprite;
    // The file's offsets are 16-bit, so values outside -32768 to 32767 would not survive the cast.
    result.x = static_cast<short>(x);
    result.y = static_cast<short>(y);
    return result;
}

game::CompoSpriteChunk::Record composite(const char* name,
                                         std::initializer_list<game::CompoSpriteChunk::Part> parts)
{
    game::CompoSpriteChunk::Record record;
    record.name = name;
    for (const game::CompoSpriteChunk::Part& p : parts)
    {
        record.parts.add(p);
    }
    return record;
}

// A sheet with A (10 x 10, pivot (5, 5)) and B (4 x 6, pivot (0, 0)), and the composite files over it.
class CompoSpriteTest : public gametest::ResourceTest
{
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        putImage("ui/parts.png", 64, 64);
        sheet = new game::SpriteSheet(context.createImage(lang::String("ui/parts.png")));
        sheet->createSprite("A", 0, 0, 10, 10, 5, 5);
        sheet->createSprite("B", 16, 0, 4, 6, 0, 0);
        // The provider starts out with a null sheet and must be pointed at the real one before
        // load is called.
        provider = SheetProvider(sheet.ptr());
    }

    std::string write(std::initializer_list<game::CompoSpriteChunk::Record> records, int version = 1)
    {
        game::CompoSpriteChunk chunk;
        for (const game::CompoSpriteChunk::Record& r : records)
        {
            chunk.records.add(r);
        }
        tools::ResourceFileWriter writer;
        writer.add(chunk, version);
        // The path is the same for each call, so a set has to be loaded before the next one is
        // written.
        return put("ui/compo.dat", writer);
    }

    lang::Ptr<game::CompoSpriteSet> load(const std::string& path)
    {
        // The parts are resolved while the set is constructed, so a name that is not found is
        // thrown from here.
        return new game::CompoSpriteSet(path.c_str(), &provider);
    }

    lang::Ptr<game::SpriteSheet> sheet;
    SheetProvider provider{nullptr};
};

TEST_F(CompoSpriteTest, BoxCoversEveryPartAndTheAnchorRefersToIt)
{
    const lang::Ptr<game::CompoSpriteSet> set =
        load(write({composite("AB", {part("A", 0, 0), part("B", 10, -8)})}));
    const game::CompoSprite* const ab = set->getCompoSprite("AB");
    ASSERT_NE(ab, nullptr);
    // A covers -5 to 5 both ways, because its pivot lies on its offset. B covers 10 to 14 across
    // and -8 to -2 down. The box is therefore 14 + 5 = 19 by 5 + 8 = 13, and the origin lies (5,
    // 8) inside it.
    EXPECT_EQ(ab->getWidth(), 19);
    EXPECT_EQ(ab->getHeight(), 13);
    EXPECT_EQ(ab->getPivotX(), 5);
    EXPECT_EQ(ab->getPivotY(), 8);

    struct Case
    {
        Anchor anchor;
        float ax;
        float ay;
        float bx;
        float by;
    };
    // The anchor places the box and the parts keep their distances. With TOP and LEFT the box
    // starts at (100, 100), and A lies 8 - 5 = 3 lower. The centre rounds halves down: 100 - 9 =
    // 91 across and 100 - 6 = 94 down, which is B's top.
    const Case cases[] = {
        {{Anchor::TOP, Anchor::LEFT}, 100, 103, 115, 100},
        // A's pivot lies on the point itself.
        {{Anchor::VPIVOT, Anchor::HPIVOT}, 95, 95, 110, 92},
        {{Anchor::BASELINE, Anchor::HPIVOT}, 95, 95, 110, 92},
        {{Anchor::BOTTOM, Anchor::RIGHT}, 81, 90, 96, 87},
        {{Anchor::VCENTER, Anchor::HCENTER}, 91, 97, 106, 94},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.anchor.vertical << "," << c.anchor.horizontal);
        context.draws.clear();
        ab->draw(&context, 100, 100, c.anchor);
        ASSERT_EQ(context.draws.size(), 2u);
        EXPECT_EQ(context.draws[0].x, c.ax);
        EXPECT_EQ(context.draws[0].y, c.ay);
        EXPECT_EQ(context.draws[1].x, c.bx);
        EXPECT_EQ(context.draws[1].y, c.by);
    }
}

TEST_F(CompoSpriteTest, RotatedStateTurnsOffsetsAboutTheOriginAndEachPartAboutItsPivot)
{
    const lang::Ptr<game::CompoSpriteSet> set =
        load(write({composite("AB", {part("A", 10, 0), part("B", 0, 4)})}));
    gr::RenderState2D& state = context.getRenderState2D();
    // A quarter turn: the four terms are the cosine 0 and the sine 1 with its signs, set along
    // with the angle so that they agree. An offset (x, y) becomes (-y, x).
    state.rotationAngle = 1.5707964f;
    state.rotationA = 0.0f;
    state.rotationB = 1.0f;
    state.rotationC = -1.0f;
    state.rotationD = 0.0f;
    // Differs from the pivots of both parts, so the checks can tell a restored value from one left
    // by the last part.
    state.pivot = math::float2(7, 9);
    set->getCompoSprite("AB")->draw(&context, 50, 60, gametest::AT_PIVOT);
    ASSERT_EQ(context.draws.size(), 2u);
    // A's pivot at (x, y + 10), its top-left 5 up and left of it; the state's pivot is A's meanwhile.
    EXPECT_EQ(context.draws[0].x, 45);
    EXPECT_EQ(context.draws[0].y, 65);
    EXPECT_EQ(context.draws[0].pivotX, 5);
    EXPECT_EQ(context.draws[0].pivotY, 5);
    // B's offset (0, 4) turns into (-4, 0), which gives (46, 60). Its own pivot is (0, 0), so that
    // is its top-left too.
    EXPECT_EQ(context.draws[1].x, 46);
    EXPECT_EQ(context.draws[1].y, 60);
    EXPECT_EQ(context.draws[1].pivotX, 0);
    EXPECT_EQ(state.pivot.x, 7);
    EXPECT_EQ(state.pivot.y, 9);
}

TEST_F(CompoSpriteTest, UnrotatedDrawingLeavesTheState)
{
    const lang::Ptr<game::CompoSpriteSet> set = load(write({composite("A", {part("A", 10, 0)})}));
    context.getRenderState2D().pivot = math::float2(7, 9);
    set->getCompoSprite("A")->draw(&context, 0, 0, gametest::AT_PIVOT);
    ASSERT_EQ(context.draws.size(), 1u);
    // Without rotation the part's pivot is not put into the state, so the draw still sees 7. The
    // position is 0 + 10 - 5 = 5.
    EXPECT_EQ(context.draws[0].pivotX, 7);
    EXPECT_EQ(context.draws[0].x, 5);
}

TEST_F(CompoSpriteTest, VersionTwoRecordEqualsItsVersionOneForm)
{
    game::CompoSpriteChunk::Record first = composite("AB", {part("A", 0, 0), part("B", 10, -8)});
    game::CompoSpriteChunk::Extra extra;
    extra.name = "glow";
    extra.a = 3;
    extra.b = -4;
    first.extras.add(extra);
    // Extras are stored in version 2 but must not affect the sprite. With two of them before the
    // next record, a wrong length for either would spoil the reading of B.
    first.extras.add(extra);
    const lang::Ptr<game::CompoSpriteSet> two = load(write({first, composite("B", {part("B", 1, 2)})}, 2));
    const lang::Ptr<game::CompoSpriteSet> one = load(
        write({composite("AB", {part("A", 0, 0), part("B", 10, -8)}), composite("B", {part("B", 1, 2)})}, 1));
    for (const char* name : {"AB", "B"})
    {
        SCOPED_TRACE(name);
        game::CompoSprite* const a = two->getCompoSprite(name);
        game::CompoSprite* const b = one->getCompoSprite(name);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->getWidth(), b->getWidth());
        EXPECT_EQ(a->getHeight(), b->getHeight());
        EXPECT_EQ(a->getPivotX(), b->getPivotX());
        EXPECT_EQ(a->getPivotY(), b->getPivotY());
        ASSERT_EQ(a->getSpriteCount(), b->getSpriteCount());
        for (int i = 0; i < a->getSpriteCount(); ++i)
        {
            EXPECT_EQ(a->getSpriteEntry(i)->name, b->getSpriteEntry(i)->name);
            // Compares pointers: both sets got their sprites from the same sheet, so equal names
            // must lead to the same object.
            EXPECT_EQ(a->getSpriteEntry(i)->sprite, b->getSpriteEntry(i)->sprite);
            EXPECT_EQ(a->getSpriteEntry(i)->x, b->getSpriteEntry(i)->x);
            EXPECT_EQ(a->getSpriteEntry(i)->y, b->getSpriteEntry(i)->y);
        }
    }
}

TEST_F(CompoSpriteTest, RecordsWithoutPartsAreFiledAndLaterNamesWin)
{
    const lang::Ptr<game::CompoSpriteSet> set =
        load(write({composite("empty", {}), composite("twice", {part("A", 0, 0)}),
                    composite("twice", {part("B", 0, 0)})}));
    game::CompoSprite* const empty = set->getCompoSprite("empty");
    // A record without parts is still found by its name, unlike an unknown name, which gives null.
    // Its box is zero, not the inverted one an unfinished minimum and maximum would leave.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getSpriteCount(), 0);
    EXPECT_EQ(empty->getWidth(), 0);
    EXPECT_EQ(empty->getHeight(), 0);
    EXPECT_EQ(empty->getPivotX(), 0);
    EXPECT_EQ(empty->getPivotY(), 0);
    empty->draw(&context, 10, 10, gametest::TOP_LEFT);
    EXPECT_TRUE(context.draws.empty());
    EXPECT_EQ(set->getCompoSprite("twice")->getSpriteEntry(0)->name, lang::String("B"));
    // Three records give two entries, since the second "twice" replaces the first.
    EXPECT_EQ(set->getCompoSprites().size(), 2);
}

TEST_F(CompoSpriteTest, PartsAreInsertedAndRemovedWithTheBoxRecomputed)
{
    const lang::Ptr<game::CompoSprite> sprite = new game::CompoSprite();
    sprite->addSprite(0, "B", 10, -8, sheet->getSprite("B"));
    // Inserting at index 0 moves B to index 1. The box is the same 19 wide as in the loaded
    // composite, whatever the order of insertion.
    sprite->addSprite(0, "A", 0, 0, sheet->getSprite("A"));
    EXPECT_EQ(sprite->getSpriteEntry(0)->name, lang::String("A"));
    EXPECT_EQ(sprite->getWidth(), 19);
    // An index past the end gives null.
    EXPECT_EQ(sprite->getSpriteEntry(2), nullptr);
    sprite->removeSprite(0);
    EXPECT_EQ(sprite->getSpriteCount(), 1);
    EXPECT_EQ(sprite->getWidth(), 4);
    // With B alone the box starts at 10, so the origin lies outside it, 10 to the left, and the
    // pivot is negative.
    EXPECT_EQ(sprite->getPivotX(), -10);
    EXPECT_EQ(sprite->getPivotY(), 8);
    // Offsets are truncated toward zero.
    sprite->addSprite(1, "A", -2.75f, 1.5f, sheet->getSprite("A"));
    // The offset -2.75 becomes -2, so A starts at -2 - 5 = -7 and the pivot is 7. Rounding down
    // would give 8.
    EXPECT_EQ(sprite->getPivotX(), 7);
    // An index out of range is ignored. The two real parts then go from the back, so that index 0
    // is still valid for the second removal.
    sprite->removeSprite(5);
    sprite->removeSprite(1);
    sprite->removeSprite(0);
    EXPECT_EQ(sprite->getWidth(), 0);
    EXPECT_EQ(sprite->getPivotY(), 0);

    game::CompoSpriteSet set;
    set.add("s", sprite.ptr());
    EXPECT_EQ(set.getCompoSprite("s"), sprite.ptr());
    set.removeSprite("s");
    EXPECT_EQ(set.getCompoSprite("s"), nullptr);
    // The set shares the sprite while it holds it and gives its reference back on removal, which
    // leaves the one held here.
    EXPECT_EQ(sprite->referenceCount(), 1);
}

TEST_F(CompoSpriteTest, FilesTheReaderRefuses)
{
    // The first record is good, but a missing part in the second fails the whole load.
    const std::string missing =
        write({composite("ok", {part("A", 0, 0)}), composite("bad", {part("A", 0, 0), part("X", 1, 1)})});
    EXPECT_EQ(test::errorOf<lang::Exception>([&] { load(missing); }),
              "Sprite \"X\" not loaded while loading ui/compo.dat");
    // Without a provider no name can be found, so the first part of the first record is the one
    // reported.
    EXPECT_EQ(test::errorOf<lang::Exception>(
                  [&]
                  { lang::Ptr<game::CompoSpriteSet>(new game::CompoSpriteSet(missing.c_str(), nullptr)); }),
              "Sprite \"A\" not loaded while loading ui/compo.dat");

    // A composite file has no legacy layout.
    game::CompoSpriteChunk chunk;
    chunk.records.add(composite("ok", {part("A", 0, 0)}));
    tools::ResourceFileWriter writer;
    writer.add(chunk, 1);
    const std::string legacy = put("ui/legacy.dat", writer, true);
    EXPECT_EQ(test::errorOf<lang::Exception>([&] { load(legacy); }), "Malformed LU4M file: ui/legacy.dat");

    // A chunk of version 3 is skipped whole.
    tools::ResourceFileWriter skipped;
    // The body is two bytes that form no record, so the load succeeds only if the chunk is passed
    // over by its length. The version 2 chunk after it must still be read.
    skipped.add(game::ResourceFile::TAG_COMP, 3, "\x7f\x7f", 2);
    skipped.add(chunk, 2);
    EXPECT_NE(load(put("ui/v3.dat", skipped))->getCompoSprite("ok"), nullptr);
}

} // namespace

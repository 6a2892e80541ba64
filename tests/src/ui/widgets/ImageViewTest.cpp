/*
 * Draws image views on a recording context and compares the recorded rectangles with ones worked
 * out by hand for each draw mode. Pictures come from sprite sheets, from a composite set or from
 * files loaded later, and a view looks up a picture it could not find again when it is drawn. The
 * remaining tests cover what settings do to size and mode, how a language change swaps the
 * picture, and a checkbox that shows one picture per state.
 */
#include "ui/widgets/ImageView.h"

#include "../UiResourceFixture.h"
#include "game/CompoSpriteChunk.h"
#include "gr/RenderState2D.h"
#include "shell/GameParams.h"
#include "ui/scenes/Event.h"
#include "ui/widgets/Checkbox.h"
#include "ui/widgets/CheckboxDelegate.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using gametest::spriteRecord;

// Exact comparison works here because the expected coordinates are whole numbers, which a float
// holds without error.
struct Quad
{
    float x, y, w, h;
    bool operator==(const Quad& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

// GoogleTest uses this operator to print the rectangles of a failed comparison; without it the
// message would show raw bytes.
std::ostream& operator<<(std::ostream& out, const Quad& q)
{
    return out << "(" << q.x << ", " << q.y << ", " << q.w << ", " << q.h << ")";
}

// Image views over a sheet of a 50 x 50 sprite "Pic", drawn on the recording context.
class ImageViewTest : public uitest::UiResourceFixture
{
protected:
    void SetUp() override
    {
        UiResourceFixture::SetUp();
        proxy->CreateSpriteSheet(
            putSheet(true, "PICS", 128, 128,
                     {spriteRecord("Pic", 0, 0, 50, 50, 5, 7), spriteRecord("part", 64, 0, 10, 10, 0, 0)})
                .c_str(),
            true);
    }

    // Clears the recorded draws first, so the result holds this draw alone. The records stay in
    // the context afterwards, and the tile test reads their clips from there.
    std::vector<Quad> draw(UI::ImageView& view)
    {
        context.draws.clear();
        view.Draw(&context, view.GetFrame());
        std::vector<Quad> quads;
        for (const gametest::Draw& d : context.draws)
        {
            quads.push_back({d.x, d.y, d.w, d.h});
        }
        return quads;
    }

    // Writes a set with one composite, "BADGE", whose single part is the 10 x 10 sprite of the
    // sheet loaded in set-up, and has the proxy load it.
    void putComposite()
    {
        game::CompoSpriteChunk chunk;
        game::CompoSpriteChunk::Record record;
        record.name = "BADGE";
        game::CompoSpriteChunk::Part part;
        part.sprite = "part";
        part.x = 3;
        record.parts.add(part);
        chunk.records.add(record);
        tools::ResourceFileWriter writer;
        writer.add(chunk, 1);
        put(assetPath(true, "BADGES.dat"), writer);
        proxy->CreateCompoSpriteSet("BADGES.dat", true);
    }
};

TEST_F(ImageViewTest, DrawModesPlaceTheSpriteInTheFrame)
{
    struct Case
    {
        UI::ImageViewDrawMode mode;
        float width;
        Quad expected;
    };
    // For the 50 x 50 sprite in 200 x 100, fitting takes the smaller ratio, 100 / 50 = 2, giving
    // 100 x 100 at x = (200 - 100) / 2 = 50. Filling takes the larger, 4, giving 200 x 200 at y =
    // (100 - 200) / 2 = -50. At width 201 the centred x is 75.5 and becomes 76.
    const Case cases[] = {{UI::DRAW_MODE_FIT, 200, {50, 0, 100, 100}},
                          {UI::DRAW_MODE_FILL, 200, {0, -50, 200, 200}},
                          {UI::DRAW_MODE_CENTER, 200, {75, 25, 50, 50}},
                          {UI::DRAW_MODE_SCALE, 200, {0, 0, 200, 100}},
                          {UI::DRAW_MODE_CENTER, 201, {76, 25, 50, 50}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        UI::ImageView view;
        view.Init(UIRect{0, 0, c.width, 100});
        view.SetImage("Pic", false);
        view.SetDrawMode(c.mode);
        // The view reports the sprite's pivot, but the rectangles above are not shifted by it.
        EXPECT_EQ(view.GetPivot().x, 5);
        EXPECT_EQ(view.GetPivot().y, 7);
        EXPECT_EQ(draw(view), std::vector<Quad>{c.expected});
    }
}

TEST_F(ImageViewTest, APictureWithoutPixelsIsOnlyEverStretched)
{
    // The text gives width and height. With a size of 0 there is no ratio to fit or fill by, and a
    // tile step would never advance, so these modes must draw nothing. The plain stretch mode is
    // left out as it does not need the picture's size.
    data.write("empty", "0 0");
    ASSERT_TRUE(proxy->LoadSpriteFromDocs("empty"));
    for (const UI::ImageViewDrawMode mode :
         {UI::DRAW_MODE_FIT, UI::DRAW_MODE_FILL, UI::DRAW_MODE_TILE, UI::DRAW_MODE_CENTER})
    {
        UI::ImageView view;
        view.Init(UIRect{0, 0, 200, 100});
        view.SetImage("empty", false);
        view.SetDrawMode(mode);
        EXPECT_TRUE(draw(view).empty()) << mode;
    }
}

TEST_F(ImageViewTest, TilesAreClippedToTheFrameAndTheClipIsRestored)
{
    UI::ImageView view;
    view.Init(UIRect{0, 0, 120, 50});
    view.SetImage("Pic", false);
    view.SetDrawMode(UI::DRAW_MODE_TILE);
    gr::RenderState2D& state = context.getRenderState2D();
    const gr::Rect before(1, 2, 300, 400);
    state.clipRect = before;
    state.translation = math::float2(10.5f, 20.0f);
    // Three tiles are needed as 120 / 50 is more than two. The last reaches to 150, past the
    // frame, and is drawn at full size; the clip cuts it off.
    EXPECT_EQ(draw(view), (std::vector<Quad>{{0, 0, 50, 50}, {50, 0, 50, 50}, {100, 0, 50, 50}}));
    for (const gametest::Draw& d : context.draws)
    {
        // The clip is the frame moved by the translation and widened to whole pixels: 10.5 goes
        // down to 10 and 10.5 + 120 = 130.5 up to 131, so no partly covered pixel column is lost.
        EXPECT_EQ(d.clip, gr::Rect(10, 20, 131, 70));
    }
    EXPECT_EQ(state.clipRect, before);
}

TEST_F(ImageViewTest, ACompositeSpriteIsDrawnAtItsOwnSizeWhateverTheMode)
{
    putComposite();
    UI::ImageView view;
    view.Init(UIRect{0, 0, 200, 100});
    view.SetDrawMode(UI::DRAW_MODE_FIT);
    view.SetImage("BADGE", false);
    EXPECT_EQ(view.GetImageSize().width, 10);
    // Fitting would have given 100 x 100 at x = 50. The composite keeps its 10 x 10 and starts at
    // the frame's corner, although its part was placed at x = 3.
    EXPECT_EQ(draw(view), (std::vector<Quad>{{0, 0, 10, 10}}));
}

TEST_F(ImageViewTest, APictureLoadedAfterSetImageAppearsAtTheNextDraw)
{
    UI::ImageView view;
    view.Init(UIRect{0, 0, 200, 100});
    view.SetDrawMode(UI::DRAW_MODE_CENTER);
    view.SetImage("thumb", false);
    // The name is unknown at this point; the view keeps it and draws nothing instead of failing.
    EXPECT_TRUE(view.IsPending());
    EXPECT_TRUE(draw(view).empty());
    data.write("thumb", "20 10");
    ASSERT_TRUE(proxy->LoadSpriteFromDocs("thumb"));
    // The draw itself finds the picture, with no second SetImage: (200 - 20) / 2 = 90 and (100 -
    // 10) / 2 = 45.
    EXPECT_EQ(draw(view), (std::vector<Quad>{{90, 45, 20, 10}}));
    EXPECT_FALSE(view.IsPending());

    // A released picture disappears; an empty name clears the picture.
    proxy->ReleaseSprite("thumb");
    EXPECT_TRUE(draw(view).empty());
    view.SetImage("Pic", false);
    view.SetImage("", false);
    // Size and pivot go back to 0 with the picture, so nothing of "Pic" is left for a later
    // layout.
    EXPECT_EQ(view.GetImageSize().width, 0);
    EXPECT_EQ(view.GetPivot().x, 0);
    EXPECT_TRUE(draw(view).empty());
}

TEST_F(ImageViewTest, ALocalizedPictureFollowsTheLanguage)
{
    putTexts({"en_EN", "de_DE"}, {"X"}, {{"x"}, {"x"}});
    // The two sprites differ in width, 30 and 40, so the width alone tells which language was
    // picked.
    proxy->CreateSpriteSheet(
        putSheet(true, "TITLES", 128, 128,
                 {spriteRecord("Title_DE", 0, 0, 30, 10, 0, 0), spriteRecord("Title_EN", 0, 0, 40, 10, 0, 0)})
            .c_str(),
        true);
    setDeviceLocale("de", "DE");
    proxy->LoadLocalization();
    UI::ImageView view;
    view.Init(UIRect{0, 0, 100, 100});
    view.SetImage("Title", true);
    EXPECT_EQ(view.GetImageSize().width, 30);
    setDeviceLocale("en", "US");
    proxy->LoadLocalization();
    // The view is told after the texts are reloaded, since the lookup depends on the language in
    // force by then. The device's en_US selects the English picture although the texts list en_EN.
    view.UpdateLocale();
    EXPECT_EQ(view.GetImageSize().width, 40);
}

TEST_F(ImageViewTest, SettingsSizeTheFrameToThePictureOrCoverTheScreen)
{
    Containers::DataDictionary image;
    image.AddValueString("Image", "Pic");
    image.AddValueBool("AutoResize", true);
    image.AddValueString("DrawMode", "CENTER");
    UI::ImageView sized;
    sized.Init(&image);
    EXPECT_EQ(sized.GetSize().width, 50);
    EXPECT_EQ(sized.GetSize().height, 50);
    EXPECT_EQ(sized.GetDrawMode(), UI::DRAW_MODE_CENTER);

    Containers::DataDictionary background;
    background.AddValueString("Background", "Pic");
    background.AddValueBool("AutoResize", true);
    background.AddValueString("DrawMode", "CENTER");
    UI::ImageView screen;
    screen.Init(&background);
    EXPECT_EQ(screen.GetSize().width, float(zq::GameParams::NativeScreenWidth));
    EXPECT_EQ(screen.GetSize().height, float(zq::GameParams::NativeScreenHeight));
    // A background overrules its other settings: it covers the screen despite AutoResize and fills
    // it despite CENTER.
    EXPECT_EQ(screen.GetDrawMode(), UI::DRAW_MODE_FILL);

    Containers::DataDictionary unknown;
    unknown.AddValueString("Image", "Pic");
    unknown.AddValueString("DrawMode", "fit");
    UI::ImageView kept;
    kept.Init(&unknown);
    // The lower-case "fit" is not taken for the fit mode, and the view ends up stretching its
    // picture.
    EXPECT_EQ(kept.GetDrawMode(), UI::DRAW_MODE_SCALE);
}

// Keeps the id of each toggle in order, so a missing or doubled report shows up as well as a wrong
// id.
class CountingDelegate : public UI::CheckboxDelegate
{
public:
    void CheckboxToggled(int viewId) override { ids.push_back(viewId); }
    std::vector<int> ids;
};

TEST_F(ImageViewTest, ACheckboxShowsThePictureOfItsStateAfterTheNextUpdate)
{
    proxy->CreateSpriteSheet(
        putSheet(true, "BOXES", 128, 128,
                 {spriteRecord("On", 0, 0, 30, 30, 0, 0), spriteRecord("Off", 0, 0, 20, 20, 0, 0)})
            .c_str(),
        true);
    UI::Checkbox box;
    CountingDelegate delegate;
    box.SetDelegate(&delegate);
    box.SetImageForState("On", true);
    box.SetImageForState("Off", false);
    // The box starts unchecked, so the picture set for that state shows without an update.
    EXPECT_EQ(box.GetImageName(), "Off");
    const UI::Event tap{};
    box.TouchesFinishedInside(tap);
    EXPECT_TRUE(box.IsChecked());
    // The tap changes the state at once, but the picture follows only in Update; code reading the
    // image name in between still gets the old one.
    EXPECT_EQ(box.GetImageName(), "Off");
    box.Update(0.1f);
    EXPECT_EQ(box.GetImageName(), "On");
    box.TouchesFinishedInside(tap);
    box.Update(0.1f);
    EXPECT_FALSE(box.IsChecked());
    EXPECT_EQ(box.GetImageName(), "Off");
    // Both toggles report, the one that checks the box and the one that clears it.
    EXPECT_EQ(delegate.ids, (std::vector<int>{box.GetID(), box.GetID()}));
}

} // namespace

/*
 * Measures both chapter-completion views for every chapter at each screen size. The texts, the
 * item card and the Next button must lie on screen without overlapping, and the item tiles must
 * lie apart on the card with their icons inside them. SetUp gathers the two views; the test then
 * sets the chapter in the game state, shows the view and reads the resulting frames.
 */
#include "src/screens/ScreenSizeFixture.h"

#include "screens/menus/ChapterComplete3StarsScene.h"
#include "screens/menus/ChapterCompleteScene.h"
#include "world/progress/LocationInfoUtils.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace screentest
{
namespace
{

// Both chapter-completion screens of every chapter at each screen size, over the menus' buttons.
class ChapterCompletionLayout : public ScreenSizeFixture
{
protected:
    void SetUp() override
    {
        ScreenSizeFixture::SetUp();
        // The buttons' sheet stays loaded from the menus on.
        UI::ResourceProxy::Instance()->CreateSpriteSheet("MENU_MENU_COMMON.dat", false);
        UI::ResourceProxy::Instance()->Load(UI::ResourceProxy::LOAD_CHAPTER_COMPLETE);
        UI::SceneManager* const scenes = UI::SceneManager::Instance();
        auto* const completed =
            dynamic_cast<UI::ChapterCompleteScene*>(scenes->GetScene("ChapterCompleteScene"));
        auto* const stars =
            dynamic_cast<UI::ChapterComplete3StarsScene*>(scenes->GetScene("ChapterComplete3StarsScene"));
        ASSERT_NE(completed, nullptr);
        ASSERT_NE(stars, nullptr);
        // The views belong to their scenes; the assertions above stop the setup before a missing
        // scene could be used here.
        views = {&completed->GetCompletionView(), &stars->GetCompletionView()};
    }

    std::vector<UI::ChapterCompletionView*> views;
};

TEST_P(ChapterCompletionLayout, TextsCardAndNextLieOnScreenApartWithTheItemsOnTheCard)
{
    for (UI::ChapterCompletionView* const view : views)
    {
        for (int chapter = 0; chapter < zq::LocationInfoUtils::ChapterCount; ++chapter)
        {
            SCOPED_TRACE(std::string(view->GetName().c_str()) + " of chapter " + std::to_string(chapter));
            // The chapter has to be set before Show, which fills the card for the chapter that is
            // current at that moment.
            state->location.index = chapter;
            view->Show(true);
            const UI::View* const parts[] = {UI::FindViewByName(view, "LabelCongratulations"),
                                             UI::FindViewByName(view, "LabelUnlockedItems"),
                                             &view->GetUnlockedItems(),
                                             UI::FindViewByName(view, "ButtonNext")};
            for (const UI::View* const part : parts)
            {
                ASSERT_NE(part, nullptr);
                const UIRect frame = OnScreen(*part);
                // A part without area could pass the checks for place and overlap while showing
                // nothing, so its size is checked first.
                EXPECT_GT(frame.width * frame.height, 0.0f) << part->GetViewName().c_str();
                EXPECT_TRUE(Inside(frame, Screen())) << part->GetViewName().c_str();
                for (const UI::View* const other : parts)
                {
                    // A part is not compared with itself; every other pair is compared in both
                    // directions.
                    EXPECT_TRUE(other == part || Apart(frame, OnScreen(*other)))
                        << part->GetViewName().c_str() << " and " << other->GetViewName().c_str();
                }
                if (const auto* const label = dynamic_cast<const UI::LabelView*>(part))
                {
                    EXPECT_TRUE(TextFits(*label)) << label->GetViewName().c_str();
                }
            }

            // The same rows at every size: two for a chapter's items but the last one's two, one for a
            // bonus.
            const UIRect card = OnScreen(view->GetUnlockedItems());
            ASSERT_GT(view->GetItemCount(), 0);
            // Rows are counted as distinct heights: tiles at 10, 10 and 60 make two rows. Heights
            // are compared exactly, so the tiles of a row must share the very same value.
            std::set<float> rows;
            for (int i = 0; i < view->GetItemCount(); ++i)
            {
                rows.insert(view->GetItemTile(i).GetPosition().y);
            }
            EXPECT_EQ(rows.size(), view->GetItemCount() > 2 ? 2u : 1u);
            for (int i = 0; i < view->GetItemCount(); ++i)
            {
                const UIRect tile = OnScreen(view->GetItemTile(i));
                EXPECT_GT(tile.width, 0.0f) << "the tile's art is loaded";
                EXPECT_TRUE(Inside(tile, card)) << i;
                EXPECT_TRUE(Inside(OnScreen(view->GetItemIcon(i)), tile)) << i;
                // Comparing with earlier tiles alone takes each pair once: tile 2 is held against
                // 0 and 1.
                for (int j = 0; j < i; ++j)
                {
                    EXPECT_TRUE(Apart(tile, OnScreen(view->GetItemTile(j)))) << i << " and " << j;
                }
            }
        }
    }
}

// Every test of the fixture runs once for each entry in ScreenSizes, under the name SizeName gives
// it.
INSTANTIATE_TEST_SUITE_P(AtEachScreenSize, ChapterCompletionLayout, testing::ValuesIn(ScreenSizes), SizeName);

} // namespace
} // namespace screentest

/*
 * Tests the credits screen: its automatic scrolling and wrap-around, the legal links, the way back
 * to the menu and the labels made from the settings. SetUp pushes the scene over the main menu but
 * runs no frames after it, so each test starts at the moment of the push and lets the time pass
 * itself. The panel's content offset, which starts at 5, tells where the scroll stands.
 */
#include "src/screens/MenuScreenFixture.h"

#include "screens/menus/CreditsScene.h"

namespace
{

using Lines = std::vector<std::string>;

class CreditsSceneTest : public screentest::MenuScreenFixture
{
protected:
    void SetUp() override
    {
        MenuScreenFixture::SetUp();
        credits = dynamic_cast<UI::CreditsScene*>(UI::SceneManager::Instance()->GetScene("CreditsScene"));
        ASSERT_NE(credits, nullptr);
        UI::SceneManager::Instance()->SetRootScene("MainMenuScene");
        frames(40);
        UI::SceneManager::Instance()->PushScene("CreditsScene");
    }

    void TearDown() override
    {
        // The flag is static and outlives the test, so it is put back for the tests that follow.
        zq::DeviceParams::IsTablet = false;
        MenuScreenFixture::TearDown();
    }

    UI::CreditsView& view() { return credits->GetCreditsView(); }
    float offset() { return view().GetPanel().GetContentOffset().y; }

    UI::CreditsScene* credits = nullptr;
};

TEST_F(CreditsSceneTest, TheBackButtonSlidesInAndThenThePanelScrolls6Point5PercentOfTheHeightASecond)
{
    EXPECT_EQ(offset(), 5.0f);
    frames(40);
    EXPECT_TRUE(view().IsAutoScrolling());
    const UIRect back = view().GetBackButton().GetFrame();
    EXPECT_NEAR(back.x + back.width / 2, 60, 8);
    EXPECT_NEAR(back.y + back.height / 2, 60, 8);
    const float start = offset();
    frames(120);
    // 120 frames are 2 seconds, so the panel moves 768 * 0.065 * 2 = 99.84.
    EXPECT_NEAR(offset() - start, 768 * 0.065f * 2, 0.5f);
}

TEST_F(CreditsSceneTest, ThePanelStartsOverAtOffset5PastTheEndAndJumpsToTheEndAboveTheTop)
{
    frames(40);
    UI::ScrollView& panel = view().GetPanel();
    // The scroll runs between 5 and 5 short of the furthest offset, which is the content's height
    // less the panel's.
    const float end = panel.GetContentSize().height - panel.GetSize().height - 5;
    EXPECT_GT(panel.GetContentSize().height, 1.2f * 768) << "1.2 screens below the footer";
    panel.SetContentOffset({0, end + 0.5f}, false);
    frames(1);
    // The exact value shows that the frame which wraps does not scroll on as well.
    EXPECT_EQ(offset(), 5.0f);
    panel.SetContentOffset({0, 4.0f}, false);
    frames(1);
    EXPECT_EQ(offset(), end);
}

TEST_F(CreditsSceneTest, TheLegalLinksGoThroughTheRedirectServiceWithTheEditionOfTheDevice)
{
    frames(40);
    view().ButtonPressed(view().GetEulaButton().GetID());
    // Switched between two presses of the same button, which shows that the address is built at
    // the press: a=full becomes a=HD.
    zq::DeviceParams::IsTablet = true;
    view().ButtonPressed(view().GetEulaButton().GetID());
    view().ButtonPressed(view().GetPrivacyButton().GetID());
    EXPECT_EQ(
        test::hostLog("openURL"),
        (Lines{
            "openURL "
            "http://127.0.0.1:8642/link/redirect/"
            "?d=android&p=svx&a=full&v=1.0.4&t=eula&r=game&c=androidmarket",
            "openURL "
            "http://127.0.0.1:8642/link/redirect/?d=android&p=svx&a=HD&v=1.0.4&t=eula&r=game&c=androidmarket",
            "openURL "
            "http://127.0.0.1:8642/link/redirect/"
            "?d=android&p=svx&a=HD&v=1.0.4&t=privacypolicy&r=game&c=androidmarket"}));
}

TEST_F(CreditsSceneTest, TheBackButtonSlidesOutRewindsAndReturnsToTheMenu)
{
    frames(120);
    EXPECT_GT(offset(), 50.0f);
    // No frames run with the tap, so the ten that follow are the first of the slide.
    tap(60, 60, 0);
    frames(10);
    EXPECT_EQ(stack(), (Lines{"MainMenuScene", "CreditsScene"})) << "the button still slides out";
    ASSERT_TRUE(framesUntilStackOf(1));
    // Rewound on leaving, so the next showing can begin at the top.
    EXPECT_EQ(offset(), 5.0f);
    EXPECT_FALSE(view().IsAutoScrolling());
}

TEST_F(CreditsSceneTest, EverySectionOfTheSettingsGetsItsLabels)
{
    std::vector<std::string> names;
    for (const lang::Ptr<UI::OutlineLabelView>& label : view().GetSectionLabels())
    {
        names.push_back(label->GetViewName().c_str());
    }
    // Seven pairs of title and text, then the platform port's label, which has no title: 15 in
    // order.
    EXPECT_EQ(names, (Lines{"LabelTitleCredits", "LabelCredits", "LabelTitleProgrammers", "LabelProgrammers",
                            "LabelTitleArtists", "LabelArtists", "LabelTitleLevelDesigners",
                            "LabelLevelDesigners", "LabelTitleMusicAndSound", "LabelMusicAndSound",
                            "LabelTitlePhysicsPoweredBy", "LabelPhysicsPoweredBy", "LabelTitleOpenSource",
                            "LabelOpenSource", "LabelPlatformPort"}));
    const lang::Array<UI::View*>& content = view().GetPanel().GetContentView().GetSubviews();
    // The footer is the panel's last subview, after the labels.
    EXPECT_EQ(content[content.size() - 1]->GetViewName(), "ImageFooter");
}

} // namespace

/*
 * Runs gallery scenes inside the scene manager over a recording context, with time driven by
 * Update and touches sent by hand. SetUp reads the layout, registers its two scenes and makes Home
 * the root, so a test begins with Home active and Mover's animation at its start. A tap goes to
 * the manager, which finds the widget; its name lands in the shared recorder and its command is
 * carried out.
 */
#include "GalleryScene.h"

#include "GalleryLayout.h"
#include "GalleryObserver.h"
#include "src/ui/UiRecorders.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

// Box is 100 x 50 in the middle of the screen. Mover has no X and so starts at 0, at y 500, and
// moves to x 100 in one second. Next is empty, so nothing in it can take a tap.
const char* const Layout =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>Scenes</key><dict>"
    "<key>Home</key><dict>"
    "<key>Box</key><dict><key>Class</key><string>View</string><key>W</key><integer>100</integer>"
    "<key>H</key><integer>50</integer><key>Anchor</key><dict><key>H</key><dict><key>Self</key>"
    "<string>HCENTER</string></dict><key>V</key><dict><key>Self</key><string>VCENTER</string></dict></dict>"
    "<key>OnTap</key><string>push Next</string>"
    "<key>Subviews</key><dict><key>Inner</key><dict><key>Class</key><string>View</string>"
    "<key>W</key><integer>10</integer><key>H</key><integer>10</integer>"
    "<key>Visible</key><false/></dict></dict></dict>"
    "<key>Mover</key><dict><key>Class</key><string>View</string><key>Y</key><integer>500</integer>"
    "<key>W</key><integer>20</integer><key>H</key><integer>20</integer><key>OnTap</key><string>hide "
    "Box</string>"
    "<key>Animate</key><dict><key>X</key><real>100</real><key>Duration</key><real>1</real></dict></dict>"
    "</dict><key>Next</key><dict/></dict></dict></plist>";

// Keeps the names of tapped views in order and drops the other notices.
struct Recorder : gallery::GalleryObserver
{
    void StackChanged(const lang::Array<lang::String>&) override {}
    void Tapped(const lang::String& view) override { taps.push_back(view.c_str()); }
    void Reported(const char*, const lang::String&) override {}
    void PageTurned(const lang::String&, int) override {}
    void TextTyped(const lang::String&, const lang::String&) override {}
    std::vector<std::string> taps;
};

// The two scenes of the layout registered with the scene manager over a recording context, Home rooted.
class GallerySceneTest : public uitest::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        auto* dictionary = new Containers::DataDictionary();
        // A failed assertion ends SetUp, and the test body is then skipped, so no test runs
        // without a layout.
        ASSERT_TRUE(dictionary->FromString(Layout));
        lang::String error;
        layout.reset(gallery::GalleryLayout::Read(dictionary, "XML/Test.xml", error));
        ASSERT_TRUE(layout) << error.c_str();
        context = new uitest::RecordingContext(Width, Height);
        manager = UI::SceneManager::Instance();
        manager->Init(context.ptr());
        for (int i = 0; i < 2; ++i)
        {
            auto* scene =
                new gallery::GalleryScene(layout->GetSceneNames()[i], layout->GetWidgets(i), recorder);
            scene->Init(context.ptr(), nullptr);
            manager->RegisterScene(*scene);
        }
        home = manager->GetScene("Home");
        manager->SetRootScene("Home");
        // No time passes in either update, so the scene change can settle while Mover's animation
        // has used none of its second.
        manager->Update(0.0f);
        manager->Update(0.0f);
    }

    void tap(float x, float y)
    {
        const UI::Event touch = uitest::touch(1, x, y);
        manager->TouchesStarted(touch);
        manager->TouchesFinished(touch);
    }

    Recorder recorder;
    std::unique_ptr<gallery::GalleryLayout> layout;
    lang::Ptr<uitest::RecordingContext> context;
    UI::SceneManager* manager = nullptr;
    UI::Scene* home = nullptr;
};

TEST_F(GallerySceneTest, WidgetsAreBuiltNamedConfiguredAndLaidOut)
{
    const UI::View* box = home->FindView("Box");
    ASSERT_NE(box, nullptr);
    // On a screen of 800 x 600 the box lies at (800 - 100) / 2 = 350 and (600 - 50) / 2 = 275.
    EXPECT_FLOAT_EQ(box->GetPosition().x, 350.0f);
    EXPECT_FLOAT_EQ(box->GetPosition().y, 275.0f);
    const UI::View* inner = home->FindView("Inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetParentView(), box);
    EXPECT_FALSE(inner->IsVisible());
    EXPECT_EQ(box->GetParentScene(), home);
}

TEST_F(GallerySceneTest, AnimationsStartWhenTheSceneComesInAndStopWhenItGoes)
{
    const UI::View* mover = home->FindView("Mover");
    manager->Update(0.5f);
    EXPECT_FLOAT_EQ(mover->GetPosition().x, 50.0f);
    EXPECT_FLOAT_EQ(mover->GetPosition().y, 500.0f) << "what the animation leaves out stays";
    manager->PushScene("Next");
    manager->Update(0.25f);
    EXPECT_FLOAT_EQ(mover->GetPosition().x, 75.0f) << "the animator runs before the transition";
    // The first update after the push still moved Mover, from 50 to 75. This one would bring it to
    // 100 if the animation had not stopped with its scene.
    manager->Update(0.25f);
    EXPECT_FLOAT_EQ(mover->GetPosition().x, 75.0f);
}

TEST_F(GallerySceneTest, TapsAreReportedAndDoWhatTheWidgetSays)
{
    // Mover covers (0, 500) to (20, 520), and its tap hides Box. The later taps at (400, 300) go
    // to the centre of Box.
    tap(10.0f, 510.0f);
    EXPECT_FALSE(home->FindView("Box")->IsVisible());
    tap(400.0f, 300.0f);
    EXPECT_EQ(recorder.taps, (std::vector<std::string>{"Mover"})) << "the hidden box takes no tap";
    home->FindView("Box")->SetVisible(true);
    tap(400.0f, 300.0f);
    EXPECT_EQ(recorder.taps, (std::vector<std::string>{"Mover", "Box"}));
    EXPECT_EQ(manager->GetActiveScene()->GetName(), "Next");
}

// DeInit takes the widgets away, so Box is looked up anew instead of through an earlier pointer.
// AboutToActivate builds them and lays them out without waiting for an update.
TEST_F(GallerySceneTest, ASceneInitialisedAgainBuildsItsWidgetsAgain)
{
    home->DeInit();
    EXPECT_EQ(home->FindView("Box"), nullptr);
    home->AboutToActivate();
    ASSERT_NE(home->FindView("Box"), nullptr);
    EXPECT_FLOAT_EQ(home->FindView("Box")->GetPosition().x, 350.0f);
}

} // namespace

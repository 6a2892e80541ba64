/*
 * Checks that a toggle button flips its value on a press before it tells the delegate, and that
 * its image follows both the value and the button's state. The image is read after an Update
 * following each change.
 */
#include "ui/widgets/ToggleButton.h"

#include "ButtonFixture.h"

#include <gtest/gtest.h>

namespace
{

// Reads the value when the press is reported.
class CheckReader : public UI::ButtonDelegate
{
public:
    // Keeps a reference, so the toggle has to outlive the reader.
    explicit CheckReader(const UI::ToggleButton& toggle) : m_toggle(toggle) {}
    void ButtonPressed(int) override { seen.push_back(m_toggle.IsChecked()); }

    std::vector<bool> seen;

private:
    const UI::ToggleButton& m_toggle;
};

using ToggleButtonTest = uitest::ButtonFixture;

TEST_F(ToggleButtonTest, APressFlipsTheValueBeforeTheDelegateReadsItAndTheImagesFollow)
{
    const auto keys = uitest::settings("<key>ImageStateNormalOn</key><string>Btn</string>"
                                       "<key>ImageStateNormalOff</key><string>Bg</string>");
    UI::ToggleButton toggle;
    toggle.Init(keys.get());
    CheckReader reader(toggle);
    toggle.SetDelegate(&reader);
    scene.GetView()->AddSubview(toggle);
    toggle.Update(0);
    EXPECT_STREQ("Btn", toggle.GetImageView().GetImageName().c_str()) << "On shows while unchecked";

    toggle.TouchesStarted(uitest::touch(1, 10, 10));
    toggle.Update(0);
    EXPECT_STREQ("", toggle.GetImageView().GetImageName().c_str()) << "no highlighted image was given";
    toggle.TouchesFinishedInside(uitest::touch(1, 10, 10));
    step(toggle, 0.2f);
    // A single entry that is already true shows that the press was reported once and after the
    // flip.
    EXPECT_EQ(std::vector<bool>{true}, reader.seen);
    toggle.Update(0);
    EXPECT_STREQ("Bg", toggle.GetImageView().GetImageName().c_str());

    toggle.SetState(UI::Button::STATE_DISABLED);
    toggle.Update(0);
    EXPECT_STREQ("Bg", toggle.GetImageView().GetImageName().c_str()) << "Normal fills Disabled";
    // The value can change while the button is disabled, and the image follows it there too.
    toggle.SetChecked(false);
    toggle.Update(0);
    EXPECT_STREQ("Btn", toggle.GetImageView().GetImageName().c_str());
}

TEST_F(ToggleButtonTest, WithoutToggleKeysTheButtonsImagesShowUntilTheFirstChange)
{
    const auto keys = uitest::settings("<key>ImageStateNormal</key><string>Btn</string>");
    UI::ToggleButton toggle;
    toggle.Init(keys.get());
    toggle.Update(0);
    EXPECT_STREQ("Btn", toggle.GetImageView().GetImageName().c_str());
    // From this change on the toggle's own images count. None were given, so the name becomes
    // empty although the plain button image was set.
    toggle.SetChecked(true);
    toggle.Update(0);
    EXPECT_STREQ("", toggle.GetImageView().GetImageName().c_str());
}

} // namespace

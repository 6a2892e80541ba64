/*
 * Drives the loading dialog from settings written by the test, checking its layout, its spinner
 * and its key handling. The texts and the "Dialogs" settings are stored as assets and loaded
 * through the proxy before the dialog's Init reads them. A second case loads settings without the
 * dialog's entry and expects it to keep working with empty parts.
 */
#include "ui/dialogs/LoadingDialog.h"

#include "../UiRecorders.h"
#include "DialogFixture.h"
#include "framework/App.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// The "Dialogs" settings' "LoadingDialog" entry: a normal panel 200 high with a spinner and a message
// padded by 10 on each side.
class LoadingDialogTest : public uitest::DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        putTexts({"en_EN"}, {"WAIT"}, {{"Please wait a moment"}});
        proxy->LoadLocalization();
    }

    // Wraps the entry in the "Dialogs" dictionary, stores it under "Common" and loads it, so it
    // has to run before Init.
    void putDialogs(const std::string& entry)
    {
        putSettings(true, "Dialogs", *uitest::settings("<key>Dialogs</key><dict>" + entry + "</dict>"));
        proxy->LoadSettings("Dialogs", true);
    }
};

TEST_F(LoadingDialogTest, ItSpinsWhileShownAndTakesEveryKey)
{
    putDialogs("<key>LoadingDialog</key><dict><key>Background</key><dict><key>H</key><integer>200</integer>" +
               image("ImageTop", "Top") + image("ImageMiddle", "Mid") + image("ImageBottom", "Bottom") +
               "<key>ActivityIndicator</key><dict>" + image("ImageIndicator", "Spin") +
               "</dict><key>Message</key><dict><key>Font</key><string>DIALOG</string>"
               "<key>H</key><integer>40</integer><key>Wrapping</key><true/>"
               "<key>Padding</key><dict><key>Left</key><integer>10</integer><key>Right</key><integer>10</"
               "integer></dict>"
               "</dict></dict></dict>");
    UI::LoadingDialog dialog;
    dialog.Init(uitest::settings("<key>Message</key><string>WAIT</string>").get());
    EXPECT_STREQ("Please wait a moment", dialog.GetMessage().GetText().c_str());
    EXPECT_FLOAT_EQ(80, dialog.GetMessage().GetSize().width) << "the panel's width within the padding";
    EXPECT_EQ(&dialog.GetBackground(), dialog.GetSubviews()[0]) << "the invisible background is not added";
    // The panel's three pieces take places 0 to 2, so the indicator comes after them.
    EXPECT_EQ(&dialog.GetIndicator(), dialog.GetBackground().GetSubviews()[4]);

    dialog.Show();
    EXPECT_TRUE(dialog.IsVisible());
    EXPECT_TRUE(dialog.GetIndicator().IsSpinning());
    // An ordinary letter is in the list because this dialog takes it too, unlike a message dialog,
    // which lets 'a' pass.
    const int codes[] = {framework::App::KEY_BACK, framework::App::ESCAPE, 'a'};
    for (const int code : codes)
    {
        EXPECT_TRUE(dialog.KeyDown(uitest::key(code))) << code;
    }
    dialog.Hide();
    EXPECT_FALSE(dialog.IsVisible());
    EXPECT_FALSE(dialog.GetIndicator().IsSpinning());
}

TEST_F(LoadingDialogTest, AMissingEntryLeavesAnEmptyDialog)
{
    // Another dialog's entry keeps the "Dialogs" dictionary present and filled, so only the lookup
    // of "LoadingDialog" finds nothing.
    putDialogs("<key>LegalDialog</key><dict/>");
    UI::LoadingDialog dialog;
    dialog.Init(uitest::settings("<key>Message</key><string>WAIT</string>").get());
    EXPECT_STREQ("", dialog.GetBackground().GetTop().GetImageName().c_str());
    dialog.Show();
    dialog.Update(0.5f);
    EXPECT_TRUE(dialog.KeyDown(uitest::key(framework::App::KEY_BACK)));
}

} // namespace

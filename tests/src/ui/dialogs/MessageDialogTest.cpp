/*
 * Runs message and information dialogs through their buttons, the back and escape keys and their
 * layout rules. SetUp writes one "Dialogs" file with four entries; a dialog's DialogType names the
 * entry it is built from, while its own settings give the texts by id. A press takes effect after
 * the button's release zoom and ends in a delegate call or, with no delegate set, in the dialog
 * hiding itself. The screen height and the animator are shared between tests, so TearDown restores
 * the one and deletes the other.
 */
#include "ui/dialogs/MessageDialog.h"

#include "../UiRecorders.h"
#include "DialogFixture.h"
#include "framework/App.h"
#include "shell/GameParams.h"
#include "ui/dialogs/InfoDialog.h"
#include "ui/dialogs/InfoDialogDelegate.h"
#include "ui/dialogs/MessageDialogDelegate.h"
#include "ui/scenes/Animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Serves both dialog kinds with one log. The calls are kept as text with the id, so a test can
// compare their order, kind and sender in one step.
class RecordingDialogDelegate : public UI::MessageDialogDelegate, public UI::InfoDialogDelegate
{
public:
    void MessageConfirmed(int id) override { calls.push_back("confirmed " + std::to_string(id)); }
    void MessageCanceled(int id) override { calls.push_back("canceled " + std::to_string(id)); }

    std::vector<std::string> calls;
};

// The "Dialogs" settings with a "Question" entry (a normal panel 300 high with a title and a message
// padded by 10 on each side, and all three buttons, each a 20 x 20 "Spin" labelled by its key), a
// "Scaled" one laid out for a panel half as wide as its art, a "Notice" and a "LegalDialog" information
// entry. The screen is 600 pixels high.
class MessageDialogTest : public uitest::DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        m_savedHeight = zq::GameParams::NativeScreenHeight;
        // A relative position is a percentage of this height, so the title's relative Y of 10
        // becomes 60 pixels.
        zq::GameParams::NativeScreenHeight = 600;
        putTexts({"en_EN"}, {"QUIT", "SURE", "YES", "NO", "OK", "LEGAL"},
                 {{"Quit", "Are you sure", "Yes", "No", "Ok", "All rights kept"}});
        proxy->LoadLocalization();
        const std::string message =
            "<key>Message</key><dict><key>Font</key><string>DIALOG</string>"
            "<key>Y</key><integer>86</integer><key>H</key><integer>40</integer>"
            "<key>Wrapping</key><true/><key>Padding</key><dict><key>Left</key>"
            "<integer>10</integer><key>Right</key><integer>10</integer></dict></dict>";
        const std::string info = "<key>Background</key><dict>" + panel(false) + message + "</dict>" +
                                 button("ConfirmButton", "OK");
        // "Question" holds both ConfirmButton and SingleConfirmButton, so the label shows which
        // one a dialog read: Yes or Ok. "Scaled" gives W 50 for art 100 wide, and "LegalDialog"
        // holds only the wide keys for its panel.
        putSettings(true, "Dialogs",
                    *uitest::settings(
                        "<key>Dialogs</key><dict><key>Question</key><dict><key>Background</key><dict>" +
                        panel(false) +
                        "<key>Title</key><dict><key>Font</key><string>DIALOG</string><key>Relative</key>"
                        "<dict><key>Y</key><integer>10</integer></dict><key>H</key><integer>30</integer>"
                        "</dict>" +
                        message + "</dict>" + button("ConfirmButton", "YES") + button("CancelButton", "NO") +
                        button("SingleConfirmButton", "OK") +
                        "</dict><key>Scaled</key><dict><key>Background</key>"
                        "<dict><key>W</key><integer>50</integer>" +
                        panel(false) +
                        "<key>Title</key><dict><key>Font</key><string>DIALOG</string><key>X</key><integer>5"
                        "</integer><key>Y</key><integer>4</integer><key>W</key><integer>40</integer><key>H"
                        "</key><integer>15</integer></dict>" +
                        message + "</dict>" + button("SingleConfirmButton", "OK") +
                        "</dict><key>Notice</key><dict>" + info +
                        "</dict><key>LegalDialog</key><dict><key>Background</key><dict>" + panel(true) +
                        message + "</dict>" + button("ConfirmButton", "OK") + "</dict></dict>"));
        proxy->LoadSettings("Dialogs", true);
    }

    void TearDown() override
    {
        zq::GameParams::NativeScreenHeight = m_savedHeight;
        delete UI::Animator::Instance();
        DialogFixture::TearDown();
    }

    static std::string button(const std::string& key, const std::string& text)
    {
        return "<key>" + key +
               "</key><dict><key>ImageStateNormal</key><string>Spin</string><key>TextFont</key>"
               "<string>DIALOG</string><key>TextStateNormal</key><string>" +
               text + "</string></dict>";
    }

    // The title and message are ids in the text table, not the texts themselves. The size of 400 x
    // 300 belongs to the dialog, whose panel stays 100 wide.
    static std::unique_ptr<Containers::DataDictionary> question()
    {
        return uitest::settings(
            "<key>DialogType</key><string>Question</string><key>Title</key><string>QUIT</"
            "string><key>Message</key><string>SURE</string><key>X</key><integer>50</integer>"
            "<key>W</key><integer>400</integer><key>H</key><integer>300</integer>");
    }

    // A finger down and up on the button, then the frames of its release zoom.
    static void tap(UI::Button& button)
    {
        button.TouchesStarted(uitest::touch(7, 1, 1));
        button.TouchesFinishedInside(uitest::touch(7, 1, 1));
        // 30 frames of 0.01 make 0.3 seconds. The button reports its press once the zoom has
        // ended, so without these frames the delegate would hear nothing.
        for (int frame = 0; frame < 30; ++frame)
        {
            UI::Animator::Instance()->Update(0.01f);
            button.Update(0.01f);
        }
    }

    RecordingDialogDelegate delegate;

private:
    int m_savedHeight = 0;
};

TEST_F(MessageDialogTest, OneButtonReadsTheSingleConfirmButtonAndTheBackKeyCancels)
{
    UI::MessageDialog dialog(true);
    dialog.Init(question().get());
    dialog.SetDelegate(&delegate);
    dialog.Update(0);
    EXPECT_STREQ("Ok", dialog.GetConfirmButton().GetLabel().GetText().c_str());
    ASSERT_EQ(3, dialog.GetSubviews().size()) << "no cancel button";
    // The cover lies at 0 although the dialog's X is 50, since a child's position is relative to
    // its parent.
    const UI::View& cover = *dialog.GetSubviews()[0];
    EXPECT_STREQ("InvisibleBackground", cover.GetViewName().c_str());
    EXPECT_FALSE(cover.IsInteractable());
    EXPECT_FLOAT_EQ(0, cover.GetPosition().x) << "the dialog's size, in its own coordinates";
    EXPECT_FLOAT_EQ(400, cover.GetSize().width);
    EXPECT_FLOAT_EQ(300, cover.GetSize().height);
    EXPECT_EQ(&dialog.GetConfirmButton(), dialog.GetSubviews()[2]);
    EXPECT_STREQ("Quit", dialog.GetTitle().GetText().c_str());
    EXPECT_STREQ("Are you sure", dialog.GetMessage().GetText().c_str());
    EXPECT_FLOAT_EQ(80, dialog.GetMessage().GetSize().width) << "the panel's width within the padding";

    // Back and escape both cancel and are taken; the letter is passed on by returning false. With
    // a delegate set the dialog does not hide itself, so it can report two cancels in a row.
    EXPECT_TRUE(dialog.KeyDown(uitest::key(framework::App::KEY_BACK)));
    EXPECT_TRUE(dialog.KeyDown(uitest::key(framework::App::ESCAPE)));
    EXPECT_FALSE(dialog.KeyDown(uitest::key('a')));
    const std::string id = std::to_string(dialog.GetID());
    EXPECT_EQ((std::vector<std::string>{"canceled " + id, "canceled " + id}), delegate.calls);
    EXPECT_TRUE(dialog.IsVisible()) << "the delegate decides";
}

TEST_F(MessageDialogTest, TwoButtonsConfirmAndCancelByTheDialogsId)
{
    UI::MessageDialog dialog(false);
    dialog.Init(question().get());
    dialog.SetDelegate(&delegate);
    ASSERT_EQ(4, dialog.GetSubviews().size());
    EXPECT_EQ(&dialog.GetCancelButton(), dialog.GetSubviews()[3]);
    dialog.Update(0);
    EXPECT_STREQ("Yes", dialog.GetConfirmButton().GetLabel().GetText().c_str());
    EXPECT_STREQ("No", dialog.GetCancelButton().GetLabel().GetText().c_str());
    const std::string id = std::to_string(dialog.GetID());

    tap(dialog.GetConfirmButton());
    tap(dialog.GetCancelButton());
    dialog.ButtonPressed(dialog.GetID());
    EXPECT_TRUE(dialog.KeyDown(uitest::key(framework::App::KEY_BACK)));
    // The id passed on is the dialog's, so one delegate can tell several dialogs apart. The back
    // key adds no second cancel here, unlike in the one-button dialog.
    EXPECT_EQ((std::vector<std::string>{"confirmed " + id, "canceled " + id, "confirmed " + id}),
              delegate.calls);
}

TEST_F(MessageDialogTest, AHeldButtonTakesTheBackKeyAlone)
{
    UI::MessageDialog dialog(false);
    dialog.Init(question().get());
    dialog.SetDelegate(&delegate);
    // The finger stays down, so the back key ends the press and goes no further: one key event
    // does not both release the button and cancel the dialog.
    dialog.GetCancelButton().TouchesStarted(uitest::touch(7, 1, 1));
    EXPECT_TRUE(dialog.KeyDown(uitest::key(framework::App::KEY_BACK)));
    EXPECT_EQ(UI::Button::STATE_NORMAL, dialog.GetCancelButton().GetState()) << "the press is cancelled";
    EXPECT_TRUE(delegate.calls.empty());
}

TEST_F(MessageDialogTest, WithoutADelegateItHidesAfterTheReleaseZoom)
{
    UI::MessageDialog dialog(true);
    dialog.Init(question().get());
    dialog.Show();
    UI::Button& button = dialog.GetConfirmButton();
    button.TouchesStarted(uitest::touch(7, 1, 1));
    // The release alone does not hide the dialog. The later tap() presses once more and runs the
    // frames, after which the button's report reaches the dialog and hides it.
    button.TouchesFinishedInside(uitest::touch(7, 1, 1));
    EXPECT_TRUE(dialog.IsVisible()) << "the release zoom runs";
    tap(button);
    EXPECT_FALSE(dialog.IsVisible());
    dialog.Show();
    EXPECT_TRUE(dialog.KeyDown(uitest::key(framework::App::KEY_BACK)));
    EXPECT_FALSE(dialog.IsVisible());
}

TEST_F(MessageDialogTest, ATitleTooCloseToTheMessageIsLifted)
{
    UI::MessageDialog dialog(true);
    dialog.Init(question().get());
    EXPECT_FLOAT_EQ(86, dialog.GetMessage().GetPosition().y);
    // The title spans 60 to 90 and the message starts at 86. Lifting the title by 14 puts its
    // bottom at 76, 10 pixels clear of the message.
    EXPECT_FLOAT_EQ(60 - 14, dialog.GetTitle().GetPosition().y)
        << "its bottom lay 4 px below the message's top";
    // The relative value moves along: 14 of 600 pixels are 2.33 percent, which leaves 7.67.
    EXPECT_FLOAT_EQ(10 - 14 * 100.0f / 600, dialog.GetTitle().GetRelativePosition().y);
}

TEST_F(MessageDialogTest, ALayoutForArtAtAnotherScaleIsPlacedAtTheArtsScale)
{
    UI::MessageDialog dialog(true);
    dialog.Init(uitest::settings("<key>DialogType</key><string>Scaled</string><key>Title</key><string>QUIT"
                                 "</string><key>Message</key><string>SURE</string><key>W</key><integer>400"
                                 "</integer><key>H</key><integer>700</integer>")
                    .get());
    const UI::DialogBackground& panel = dialog.GetBackground();
    // 100 of art over the entry's W of 50 gives 2, and the height follows as 300 * 2 = 600, within
    // the dialog's 700.
    EXPECT_FLOAT_EQ(2, panel.GetArtScale()) << "the art is 100 wide";
    EXPECT_FLOAT_EQ(100, panel.GetSize().width);
    EXPECT_FLOAT_EQ(600, panel.GetSize().height) << "its shape kept";
    // The ends keep their art's 40 and 50, so the middle alone takes up the added height.
    EXPECT_FLOAT_EQ(600 - 40 - 50, panel.GetMiddle().GetSize().height);
    const UI::OutlineLabelView& title = dialog.GetTitle();
    // Entry values times 2: the title's 5, 4, 40 and 15 become 10, 8, 80 and 30, and the message's
    // Y of 86 becomes 172. The title ends at 38, far above the message, so no lift applies.
    EXPECT_FLOAT_EQ(10, title.GetPosition().x);
    EXPECT_FLOAT_EQ(8, title.GetPosition().y);
    EXPECT_FLOAT_EQ(80, title.GetSize().width);
    EXPECT_FLOAT_EQ(30, title.GetSize().height);
    const UI::OutlineLabelView& message = dialog.GetMessage();
    EXPECT_FLOAT_EQ(172, message.GetPosition().y);
    EXPECT_FLOAT_EQ(80, message.GetSize().height);
    EXPECT_FLOAT_EQ(20, message.GetPadding().left);
    EXPECT_FLOAT_EQ(100 - 2 * 20, message.GetSize().width) << "the panel's width within the padding";
}

TEST_F(MessageDialogTest, AMissingTypeOrEntryLeavesAnEmptyDialog)
{
    // No type and an unknown type end the same way: the children are still created, without art,
    // and with no delegate the back key hides the dialog, so it can still be left.
    for (const char* const body : {"", "<key>DialogType</key><string>Unknown</string>"})
    {
        UI::MessageDialog dialog(false);
        dialog.Init(uitest::settings(body).get());
        EXPECT_STREQ("", dialog.GetBackground().GetTop().GetImageName().c_str()) << body;
        EXPECT_EQ(4, dialog.GetSubviews().size()) << body;
        EXPECT_TRUE(dialog.KeyDown(uitest::key(framework::App::KEY_BACK))) << body;
        EXPECT_FALSE(dialog.IsVisible()) << body;
    }
}

TEST_F(MessageDialogTest, InfoDialogsConfirmAndOnlyLegalOnesAreWide)
{
    // The padding takes 10 from each side: 100 - 20 = 80 for the normal panel, 200 - 20 = 180 for
    // the wide one.
    const struct
    {
        const char* type;
        bool wide;
        float messageWidth;
    } cases[] = {{"Notice", false, 80}, {"LegalDialog", true, 180}};
    for (const auto& c : cases)
    {
        UI::InfoDialog dialog;
        // Message is a dictionary here and not a plain id. Its Text is laid over the entry's own
        // keys, so the font and the padding set there remain.
        dialog.Init(uitest::settings(std::string("<key>DialogType</key><string>") + c.type +
                                     "</string><key>Message</key><dict><key>Text</key><string>LEGAL</string>"
                                     "</dict>")
                        .get());
        dialog.SetDelegate(&delegate);
        EXPECT_EQ(c.wide, dialog.GetBackground().IsWide()) << c.type;
        EXPECT_STREQ(c.wide ? "ImageTopWide" : "ImageTop",
                     dialog.GetBackground().GetTop().GetViewName().c_str());
        EXPECT_STREQ("All rights kept", dialog.GetMessage().GetText().c_str()) << c.type;
        EXPECT_STREQ("DIALOG", dialog.GetMessage().GetFontName().c_str()) << "the entry's keys stay";
        EXPECT_FLOAT_EQ(c.messageWidth, dialog.GetMessage().GetSize().width) << c.type;
        EXPECT_EQ(3, dialog.GetSubviews().size());

        tap(dialog.GetConfirmButton());
        // Escape reports a confirmation, as the button does; an information dialog has no cancel
        // button.
        EXPECT_TRUE(dialog.KeyDown(uitest::key(framework::App::ESCAPE)));
        const std::string id = std::to_string(dialog.GetID());
        EXPECT_EQ((std::vector<std::string>{"confirmed " + id, "confirmed " + id}), delegate.calls) << c.type;
        delegate.calls.clear();
        // Without a delegate the back key hides the dialog itself. SetMessage takes a text id, so
        // "OK" shows as "Ok".
        dialog.SetDelegate(nullptr);
        dialog.SetMessage("OK");
        EXPECT_STREQ("Ok", dialog.GetMessage().GetText().c_str());
        dialog.KeyDown(uitest::key(framework::App::KEY_BACK));
        EXPECT_FALSE(dialog.IsVisible());
    }
}

} // namespace

/*
 * Drives the level sharing form against a level server that runs inside the test process. The base
 * fixture starts that server on a second thread, saves an own level to disk and shows the form
 * over it. A test then presses buttons through the view's own handler and steps frames until user
 * input is enabled again, which is how the end of an upload is recognised. Results are read from
 * the form's views, from the files below the server's root, from the host log and from the game
 * state. Two derived fixtures reuse this set-up at other screen sizes and check geometry alone.
 */
#include "screens/editor/LevelSharingView.h"

#include "LevelServer.h"
#include "crypto/KeyStore.h"
#include "framework/App.h"
#include "lang/AESUtil.h"
#include "lang/Array.h"
#include "sharing/SharingManager.h"
#include "sharing/UploadOperation.h"
#include "src/screens/ScreenFixture.h"
#include "src/screens/ScreenLayout.h"
#include "support/HostLog.h"
#include "support/TempDir.h"
#include "ui/resources/Localization.h"
#include "ui/scenes/SceneManager.h"
#include "world/GamePhysicsUtils.h"
#include "world/GameStateUtils.h"
#include "world/LevelLayoutUtils.h"
#include "world/base/SequentialAllocator.h"
#include "world/progress/AppConfig.h"
#include "world/progress/LocationInfoUtils.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

using UI::LevelSharingView;

// The sharing screen over an own level "mine" titled "Cart" by "Ann", on the resource groups of the editor,
// with the stand-in level server in process as the level server.
class LevelSharingViewTest : public screentest::ScreenFixture
{
protected:
    // The screen the groups are loaded for.
    virtual screentest::ScreenSize screen() const { return {1024, 768}; }

    // The steps depend on each other: the screen size is chosen before the resource groups load,
    // the server runs before its address is published, and the level is named and saved before the
    // form is given the controller and shown.
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // The call is virtual, so a parameterized fixture gets its own size here. It also has to
        // come before the native width and height are read for the form's frame below.
        screentest::UseScreen(screen());
        // storedLevel() needs the file key from this store to decrypt what the server has written.
        crypto::KeyStore::load(
            test::TempDir::read(std::string(LU4M_SOURCE_DIR) + "/assets/config/keys.txt").c_str());
        // The tests take the address from BaseUrl() and never write one out, so none of them
        // depends on a fixed port.
        server = std::make_unique<tools::LevelServer>(serverRoot.path(), 0);
        // The thread works on members of this fixture through the captured pointer, so it has to
        // end before they are destroyed; TearDown() sees to that.
        serving = std::thread([this] { server->Serve(stop); });
        zq::AppConfig::Server = server->BaseUrl().c_str();
        for (const UI::ResourceProxy::LoadingGroup group :
             {UI::ResourceProxy::LOAD_COMMON, UI::ResourceProxy::LOAD_MENUS, UI::ResourceProxy::LOAD_GAME})
        {
            proxy->Load(group);
        }
        UI::Localization::Instance()->SetActiveLanguage("en_EN");
        // 4 << 20 is 4,194,304 bytes. The allocator was constructed on this array while it was
        // still empty, so it is handed the buffer again once the array has its size.
        scratchBytes.resize(4 << 20);
        scratch.SetBuffer(&scratchBytes);
        resources.scratch = &scratch;
        zq::GameStateUtils::CreateNewSandbox(*state, queue);
        ASSERT_TRUE(zq::LocationInfoUtils::AddLevel(state->location, "mine"));
        // Count minus one picks the last entry, which relies on the new level standing at the end
        // of the list.
        state->levelInfo.levelIndex = zq::LocationInfoUtils::GetLevelCount(state->location) - 1;
        // Both names go straight into the state while the form is not yet shown; the first test
        // expects to find them in its two fields.
        std::strcpy(state->levelInfo.title, "Cart");
        std::strcpy(state->settings.profiles[state->settings.activeProfile].name, "Ann");
        // An upload needs this file: the test that puts a folder in its place gets no request out
        // at all.
        ASSERT_TRUE(controller->saveSandboxLevelAndThumb());

        view.SetGame(controller.get());
        view.Init({0.0f, 0.0f, static_cast<float>(zq::GameParams::NativeScreenWidth),
                   static_cast<float>(zq::GameParams::NativeScreenHeight)});
        view.Show(true);
        // Cleared last, so that files read during set-up do not turn up in the tests that compare
        // the log entry by entry.
        test::clearHostLog();
    }

    void TearDown() override
    {
        // GoogleTest calls this after a failed ASSERT in SetUp() too. The server thread is started
        // ahead of the ASSERTs in this class, so there is still a thread to stop in that case.
        view.Hide(false);
        stop = true;
        // Waits until Serve() has returned. A std::thread that is destroyed while still joinable
        // terminates the whole program.
        serving.join();
        // The setting is static and would otherwise carry the address of a stopped server into the
        // next test.
        zq::AppConfig::Server = "";
        ScreenFixture::TearDown();
    }

    // Calls the handler directly and bypasses touch handling, so the press arrives even while user
    // input is disabled. The test of Back and Menu during an e-mail share depends on this.
    void press(const UI::Button& button) { view.ButtonPressed(button.GetID()); }

    // Frames of the screen until the condition holds, at most ten seconds; whether it held.
    template <class Condition> bool until(Condition condition)
    {
        // 500 rounds of 20 ms make the ten seconds. The condition is tested before the first
        // sleep, so one that already holds costs no time. The sleep gives the server's thread real
        // time, while the form is told that 1/60 s has passed in each round.
        for (int i = 0; i < 500 && !condition(); ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            view.Update(1.0f / 60.0f);
        }
        return condition();
    }

    bool settled()
    {
        // The form turns user input off for as long as an upload runs. If the press did not start
        // one, this returns true at once, so tests that care check the state right after the
        // press.
        return until([this] { return inputEnabled(); });
    }
    bool inputEnabled() const { return UI::SceneManager::Instance()->IsUserInteractionEnabled(); }
    // The entries keep their "openEmail " prefix, and they reach back to the last clearHostLog().
    std::vector<std::string> emails() const { return test::hostLog("openEmail "); }
    // The requests the server answered, one JSON line each.
    std::string requests() const
    {
        // A missing log counts as no requests, so a test can simply compare the result with an
        // empty string.
        const std::string log = serverRoot.file("requests.log");
        return std::filesystem::exists(log) ? test::TempDir::read(log) : std::string();
    }
    // The plain text of a level the server stored.
    std::string storedLevel(const std::string& uuid) const
    {
        const std::string file = test::TempDir::read(serverRoot.file("android/" + uuid + ".plist"));
        lang::Array<unsigned char> bytes;
        for (const char c : file)
        {
            // Plain char may be signed; the cast keeps byte values above 127 as they are for the
            // decryption.
            bytes.add(static_cast<unsigned char>(c));
        }
        lang::Array<unsigned char> plain;
        // The stored file is encrypted with a 256-bit key, so a title can be searched for only in
        // the decrypted text.
        lang::AESUtil(lang::AESUtil::KEY_LENGTH_256).decrypt(crypto::KeyStore::getFileKey(), bytes, plain);
        return std::string(plain.begin(), plain.end());
    }
    // Has to be written before the press, so that the server answers the upload with status 500.
    void failUploads() { serverRoot.write("faults.txt", "/upload.php 500\n"); }

    // Members are destroyed in reverse order: the form goes first and this directory last, after
    // the server that works in it.
    test::TempDir serverRoot;
    std::unique_ptr<tools::LevelServer> server;
    // Written by the test's thread and read by the server's, hence atomic.
    std::atomic<bool> stop{false};
    std::thread serving;
    lang::Array<uint8_t> scratchBytes;
    // Its initializer takes the address of scratchBytes, so it stays declared after that array.
    zq::SequentialAllocator scratch{&scratchBytes};
    LevelSharingView view;
};

// The expected places are the centres of the widgets at 1024 by 768, each with a tolerance of 8
// pixels.
TEST_F(LevelSharingViewTest, TheFormSitsWhereThePlayerLooksForIt)
{
    struct Place
    {
        const UI::View& view;
        float x;
        float y;
    };
    for (const Place& p : {Place{view.GetLevelNameField(), 512, 300}, Place{view.GetMyNameField(), 512, 400},
                           Place{view.GetEmailButton(), 412, 540}, Place{view.GetWebButton(), 612, 540},
                           Place{view.GetBackButton(), 60, 60}, Place{view.GetMenuButton(), 964, 60}})
    {
        const UIPoint at = p.view.GetGlobalPosition();
        // The global position is the top left corner, so half the size is added to get the centre.
        // Back, for example, lies at 12 with a width of 96: 12 + 48 = 60.
        EXPECT_NEAR(at.x + p.view.GetSize().width / 2, p.x, 8) << p.view.GetViewName().c_str();
        EXPECT_NEAR(at.y + p.view.GetSize().height / 2, p.y, 8) << p.view.GetViewName().c_str();
    }
    EXPECT_STREQ(view.GetLevelNameField().GetText().c_str(), "Cart");
    EXPECT_STREQ(view.GetMyNameField().GetText().c_str(), "Ann");
    EXPECT_FALSE(view.GetUploadDialog().IsVisible());
    EXPECT_FALSE(view.GetUploadFailed().IsVisible());
    EXPECT_EQ(view.GetWebButton().GetState(), UI::Button::STATE_NORMAL);
}

TEST_F(LevelSharingViewTest, TheWebPathUploadsPubliclyAndShowsItsOutcome)
{
    // Stands for typing: the new title is so far only in the field, and the press has to carry it
    // into the level that is uploaded.
    view.GetLevelNameField().inputChanged("Wheel");
    press(view.GetWebButton());
    // These checks run before any frame is stepped, so the dialog, the input lock and the public
    // flag have to be in place when the press returns.
    EXPECT_TRUE(view.GetUploadDialog().IsVisible());
    EXPECT_FALSE(inputEnabled());
    EXPECT_TRUE(state->levelInfo.sharedPublicly);
    EXPECT_EQ(view.GetWebButton().GetState(), UI::Button::STATE_DISABLED);
    EXPECT_EQ(events(), (std::vector<std::string>{"Share Level Web {}"}));

    ASSERT_TRUE(settled());
    EXPECT_FALSE(view.GetUploadDialog().IsVisible());
    EXPECT_TRUE(view.GetUploadCompleted().IsVisible());
    EXPECT_FALSE(view.GetUploadFailed().IsVisible());
    EXPECT_TRUE(state->levelInfo.sharedPublicly) << "a level is shared publicly once";
    // The server keeps the level under the address it answered, with the title the player typed.
    const std::string address = state->levelInfo.serverPath;
    // Since the state keeps no address after a web share, the identifier of the upload has to be
    // taken from the server's request log.
    EXPECT_TRUE(address.empty()) << "a web share keeps no address";
    const std::string asked = requests();
    const std::string marker = "\"url\":\"" + server->BaseUrl() + "/android/";
    const size_t at = asked.find(marker);
    ASSERT_NE(at, std::string::npos) << asked;
    // The identifier runs from the end of the marker to the next quote. With an address ending in
    // /android/abc" the result is abc, and storedLevel() adds the .plist ending itself.
    const std::string uuid =
        asked.substr(at + marker.size(), asked.find('"', at + marker.size()) - at - marker.size());
    EXPECT_NE(storedLevel(uuid).find("Wheel"), std::string::npos);
}

TEST_F(LevelSharingViewTest, AFailedWebUploadWithdrawsThePublicShare)
{
    failUploads();
    press(view.GetWebButton());
    ASSERT_TRUE(settled());
    EXPECT_FALSE(view.GetUploadDialog().IsVisible());
    EXPECT_TRUE(view.GetUploadFailed().IsVisible());
    EXPECT_FALSE(view.GetUploadCompleted().IsVisible());
    // The press had already set this flag, so a failure has to take it back. With the web button
    // normal again, the player can make another attempt.
    EXPECT_FALSE(state->levelInfo.sharedPublicly);
    EXPECT_EQ(view.GetWebButton().GetState(), UI::Button::STATE_NORMAL);
}

TEST_F(LevelSharingViewTest, AnUploadThatNeverStartsFailsAtOnce)
{
    // The controller cannot read the saved level, so no upload begins and no outcome would ever come.
    const std::filesystem::path level = std::filesystem::path(data.path()) / "Sandbox/mine.plist";
    std::filesystem::remove(level);
    // Creates a folder named mine.plist with another folder in it. Deleting the file alone would
    // not be enough, because a press also saves the level and could write it again; a folder
    // cannot be opened as a file.
    std::filesystem::create_directories(level / "blocked");
    press(view.GetWebButton());
    // No frames are stepped before these checks: the failure has to show as soon as the press
    // returns, and input must not stay locked.
    EXPECT_TRUE(inputEnabled());
    EXPECT_FALSE(view.GetUploadDialog().IsVisible());
    EXPECT_TRUE(view.GetUploadFailed().IsVisible());
    EXPECT_FALSE(state->levelInfo.sharedPublicly);
    // Gives a request sent by mistake time to reach the server's log; without the wait an empty
    // log would prove little.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(requests(), "") << "nothing was sent";
}

TEST_F(LevelSharingViewTest, TheEmailCarriesTheLevelsLinksAndItsEscapedTitle)
{
    // A title made of HTML's special characters shows whether it is escaped on its way into the
    // mail body.
    view.GetLevelNameField().inputChanged("<b>&");
    press(view.GetEmailButton());
    EXPECT_EQ(view.GetEmailState(), LevelSharingView::EmailUploading);
    EXPECT_FALSE(state->levelInfo.sharedPublicly);
    ASSERT_TRUE(settled());

    const std::string address = state->levelInfo.serverPath;
    const std::string base = server->BaseUrl() + "/android/";
    // rfind() with position 0 can match only at the start, so this is a prefix test. What follows
    // the prefix is the identifier used in both links.
    ASSERT_EQ(address.rfind(base, 0), 0u) << address;
    const std::string uuid = address.substr(base.size());
    const std::vector<std::string> sent = emails();
    ASSERT_EQ(sent.size(), 1u);
    const std::string& email = sent[0];
    const std::string host = server->BaseUrl().substr(std::strlen("http://"));
    EXPECT_EQ(email.rfind("openEmail |A contraption for you to solve|", 0), 0u) << email;
    EXPECT_NE(email.find("svemo://" + host + "/android/" + uuid + ".plist"), std::string::npos) << email;
    EXPECT_NE(email.find("http://" + host + "/info.php?uuid=" + uuid), std::string::npos) << email;
    EXPECT_NE(email.find("&lt;b&gt;&amp;"), std::string::npos) << email;
    EXPECT_EQ(email.find("<b><b>&"), std::string::npos) << email;
    // With English active one template is read, and the exact list also rules out a detour through
    // another language.
    EXPECT_EQ(test::hostLog("readFile Data/Common/Email"),
              (std::vector<std::string>{"readFile Data/Common/EmailLevelShareBodyAndroid_en.html"}));
    // The composer was opened: nothing more to show.
    EXPECT_EQ(view.GetEmailState(), LevelSharingView::EmailIdle);
    EXPECT_FALSE(view.GetUploadDialog().IsVisible());
    EXPECT_FALSE(view.GetUploadFailed().IsVisible());
    EXPECT_FALSE(view.GetUploadCompleted().IsVisible());
    EXPECT_FALSE(state->levelInfo.sharedPublicly) << "an e-mail share is not public";
}

TEST_F(LevelSharingViewTest, AFailedEmailUploadOpensNoComposer)
{
    failUploads();
    press(view.GetEmailButton());
    // Input has to come back after a failure as well, and the state has to return to idle, or the
    // form would stay locked.
    ASSERT_TRUE(settled());
    EXPECT_TRUE(emails().empty());
    EXPECT_TRUE(view.GetUploadFailed().IsVisible());
    EXPECT_EQ(view.GetEmailState(), LevelSharingView::EmailIdle);
}

TEST_F(LevelSharingViewTest, ALanguageWithoutATemplateWritesTheEnglishOneAndWithoutThatFails)
{
    const std::filesystem::path common = std::filesystem::path(assets.path()) / "Data/Common";
    // German stays the active language while its template is gone, which forces the fallback.
    std::filesystem::remove(common / "EmailLevelShareBodyAndroid_de.html");
    UI::Localization::Instance()->SetActiveLanguage("de_DE");
    press(view.GetEmailButton());
    ASSERT_TRUE(settled());
    EXPECT_EQ(emails().size(), 1u);
    // The log records attempts, including the one on the removed file, so the list proves the
    // order: first the active language, then English.
    EXPECT_EQ(test::hostLog("readFile Data/Common/Email"),
              (std::vector<std::string>{"readFile Data/Common/EmailLevelShareBodyAndroid_de.html",
                                        "readFile Data/Common/EmailLevelShareBodyAndroid_en.html"}));

    std::filesystem::remove(common / "EmailLevelShareBodyAndroid_en.html");
    // Drops the mail of the first share, so that emails() speaks for the second press alone.
    test::clearHostLog();
    press(view.GetEmailButton());
    ASSERT_TRUE(settled());
    EXPECT_TRUE(emails().empty());
    EXPECT_TRUE(view.GetUploadFailed().IsVisible());
}

TEST_F(LevelSharingViewTest, WithoutAnAccountNothingIsUploaded)
{
    // The question is answered with no before the press; the form then has to show its account
    // error without locking input or contacting the server.
    setAnswer("canOpenEmail", u"false");
    press(view.GetEmailButton());
    EXPECT_TRUE(view.GetEmailAccountError().IsVisible());
    EXPECT_EQ(view.GetEmailState(), LevelSharingView::EmailIdle);
    EXPECT_TRUE(inputEnabled());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(requests(), "");
}

TEST_F(LevelSharingViewTest, BackAndMenuWaitForTheEmailShare)
{
    UI::SceneManager& manager = *UI::SceneManager::Instance();
    press(view.GetEmailButton());
    // Taken after the share has begun, so the comparison covers just the two presses that follow.
    const size_t stackBefore = manager.GetSceneStack().size();
    press(view.GetBackButton());
    press(view.GetMenuButton());
    EXPECT_TRUE(view.IsVisible());
    EXPECT_EQ(manager.GetSceneStack().size(), stackBefore);
    ASSERT_TRUE(settled());
    // The same press that had no effect during the upload now closes the form, so it was the
    // running share that held it back.
    press(view.GetBackButton());
    EXPECT_FALSE(view.IsVisible());
}

TEST_F(LevelSharingViewTest, EveryPressSavesTheLevelUnderTheTitleInTheField)
{
    view.GetLevelNameField().inputChanged("Wheel");
    view.GetMyNameField().inputChanged("Bo");
    press(view.GetBackButton());
    EXPECT_FALSE(view.IsVisible());
    EXPECT_STREQ(state->levelInfo.title, "Wheel");
    EXPECT_STREQ(state->settings.profiles[state->settings.activeProfile].name, "Bo");
    // A second state filled from disk shows that the title was really saved and not merely changed
    // in memory.
    const auto reread = std::make_unique<zq::GameState>();
    ASSERT_TRUE(zq::LevelLayoutUtils::LoadLevel(reread.get(), "Sandbox/mine", -1, false));
    EXPECT_STREQ(reread->levelInfo.title, "Wheel");
    // The fixture knows nothing of this second state, so the world loaded with it is destroyed
    // here.
    zq::GamePhysicsUtils::DestroyWorld(reread->world);
}

TEST_F(LevelSharingViewTest, TheBackKeyPressesBackOnlyWhileItTakesPresses)
{
    UI::Event back;
    back.kind = UI::Event::KindKey;
    back.keyCode = framework::App::KEY_BACK;
    // The getter returns a const reference, but the button belongs to a form that is not const
    // itself, so changing it through the cast is well defined.
    const_cast<UI::Button&>(view.GetBackButton()).SetInteraction(false);
    // The key counts as handled in both cases. With interaction off it is consumed without closing
    // the form.
    EXPECT_TRUE(view.KeyDown(back)) << "swallowed";
    EXPECT_TRUE(view.IsVisible());
    const_cast<UI::Button&>(view.GetBackButton()).SetInteraction(true);
    EXPECT_TRUE(view.KeyDown(back));
    EXPECT_FALSE(view.IsVisible());
}

// The sharing screen at each screen size the game ships art for.
class LevelSharingLayoutTest : public LevelSharingViewTest,
                               public ::testing::WithParamInterface<screentest::ScreenSize>
{
protected:
    screentest::ScreenSize screen() const override { return GetParam(); }

    // The result is dereferenced unchecked, so the name has to exist in the form's view tree.
    const UI::View& part(const char* name) { return *UI::FindViewByName(&view, name); }
};

// The notepad in the middle with its parts inside and apart, its pieces joined end to end, and Back and
// the close button in the top corners beside it.
TEST_P(LevelSharingLayoutTest, TheNotepadAndItsButtonsFitTheScreenApart)
{
    using screentest::Apart;
    using screentest::Describe;
    using screentest::Inside;
    using screentest::OnScreen;
    const float width = static_cast<float>(zq::GameParams::NativeScreenWidth);
    const float height = static_cast<float>(zq::GameParams::NativeScreenHeight);
    const UIRect screenFrame{0.0f, 0.0f, width, height};
    const UIRect notepad = OnScreen(view.GetNotepad());
    const UIRect back = OnScreen(view.GetBackButton());
    const UIRect close = OnScreen(view.GetMenuButton());
    for (const UIRect& r : {notepad, back, close})
    {
        EXPECT_TRUE(Inside(r, screenFrame)) << Describe(r);
    }
    EXPECT_NEAR(notepad.x + notepad.width / 2.0f, width / 2.0f, 1.0f);
    EXPECT_TRUE(Apart(back, notepad)) << Describe(back) << " " << Describe(notepad);
    EXPECT_TRUE(Apart(close, notepad)) << Describe(close) << " " << Describe(notepad);
    // Back has to end left of the screen's middle and the close button to begin right of it, both
    // ending above the notepad's middle.
    EXPECT_LT(back.x + back.width, width / 2.0f);
    EXPECT_GT(close.x, width / 2.0f);
    EXPECT_LT(back.y + back.height, notepad.y + notepad.height / 2.0f);
    EXPECT_LT(close.y + close.height, notepad.y + notepad.height / 2.0f);

    const std::vector<const UI::View*> inside = {&view.GetLevelNameField(), &view.GetMyNameField(),
                                                 &view.GetEmailButton(),    &view.GetWebButton(),
                                                 &part("LabelBy"),          &part("SharingSticker")};
    for (size_t i = 0; i < inside.size(); ++i)
    {
        const UIRect a = OnScreen(*inside[i]);
        EXPECT_TRUE(Inside(a, notepad)) << inside[i]->GetName().c_str() << " " << Describe(a);
        // Starting at i + 1 compares each pair once and no part with itself; six parts give 15
        // pairs.
        for (size_t j = i + 1; j < inside.size(); ++j)
        {
            const UIRect b = OnScreen(*inside[j]);
            EXPECT_TRUE(Apart(a, b)) << inside[i]->GetName().c_str() << " " << Describe(a) << " and "
                                     << inside[j]->GetName().c_str() << " " << Describe(b);
        }
    }

    // Holds the lower edge of the piece before. Each piece has to start exactly there, so a gap or
    // an overlap of a single pixel fails, and the last edge has to meet the notepad's own. At 1024
    // by 768 that is 160 + 460 = 620.
    float joint = notepad.y;
    for (const char* piece : {"NotepadTop", "NotepadMiddleTop", "NotepadMiddleBottom", "NotepadBottom"})
    {
        const UIRect r = OnScreen(part(piece));
        EXPECT_EQ(r.y, joint) << piece;
        EXPECT_EQ(r.x, notepad.x) << piece;
        EXPECT_EQ(r.width, notepad.width) << piece;
        joint = r.y + r.height;
    }
    EXPECT_EQ(joint, notepad.y + notepad.height);
}

INSTANTIATE_TEST_SUITE_P(Screens, LevelSharingLayoutTest, ::testing::ValuesIn(screentest::ScreenSizes),
                         screentest::SizeName);

// At 1024 by 768 the design's pixels, and at twice that size twice them.
class LevelSharingDesignTest : public LevelSharingLayoutTest
{
};

TEST_P(LevelSharingDesignTest, ThePartsLieOnTheDesignsPixelsAtItsScale)
{
    // One factor serves both axes because both sizes have the same proportions. At 2048 by 1536 it
    // is 2, and the notepad's {232, 160, 560, 460} becomes {464, 320, 1120, 920}.
    const float k = static_cast<float>(GetParam().width) / 1024.0f;
    struct Place
    {
        const UI::View& view;
        UIRect design;
    };
    for (const Place& p :
         {Place{view.GetNotepad(), {232, 160, 560, 460}}, Place{view.GetBackButton(), {12, 12, 96, 96}},
          Place{view.GetMenuButton(), {928, 24, 72, 72}},
          Place{view.GetLevelNameField(), {288, 272, 448, 56}},
          Place{view.GetMyNameField(), {372, 372, 280, 56}},
          Place{view.GetEmailButton(), {322, 502, 180, 76}}, Place{view.GetWebButton(), {522, 502, 180, 76}}})
    {
        EXPECT_EQ(
            screentest::Describe(screentest::OnScreen(p.view)),
            screentest::Describe({p.design.x * k, p.design.y * k, p.design.width * k, p.design.height * k}))
            << p.view.GetName().c_str();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, LevelSharingDesignTest,
                         ::testing::Values(screentest::ScreenSize{1024, 768},
                                           screentest::ScreenSize{2048, 1536}),
                         screentest::SizeName);

} // namespace

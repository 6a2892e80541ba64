/*
 * Drives the level editor's controller against a headless GL surface, the fixture's data directory
 * and a loopback HTTP server, and checks what saving, sharing and changing the background leave
 * behind. Each test builds an OwnLevel, which registers a level named mine, then calls the
 * controller and looks at the Sandbox files, the HTTP requests or the static share flag. The asset
 * profile and thumbnail sizes are static, so the fixture keeps their values and puts them back
 * afterwards. Sharing needs a saved level, so the share test expects a refusal first and saves
 * before it tries again.
 */
#include "src/play/LevelPlay.h"

#include "engine/core/io/AppDataFixture.h"
#include "support/GlesContext.h"

#include "Containers/DataDictionary.h"
#include "crypto/KeyStore.h"
#include "img/ImageReader.h"
#include "io/ByteArrayInputStream.h"
#include "lang/Format.h"
#include "play/resources/GameResources.h"
#include "sharing/SharingManager.h"
#include "sharing/UploadOperation.h"
#include "shell/DeviceParams.h"
#include "src/sharing/SharingFixture.h"
#include "world/LevelLayoutUtils.h"
#include "world/SettingsUtils.h"
#include "world/progress/AppConfig.h"
#include "world/progress/LocationInfoUtils.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zq
{
namespace
{

// An own level "mine" of the editor on a screen of the given size, drawn into a headless surface of that
// size whose viewport the device holds, with scratch memory for the screenshots.
class OwnLevel
{
public:
    OwnLevel(int width, int height, const std::string& root) : surface(width, height), play(width, height)
    {
        // 4194304 bytes: a full 1024 x 768 picture at four bytes a pixel takes 3145728, so it
        // fits.
        play.scratchBytes.resize(4 << 20);
        play.scratch.SetBuffer(&play.scratchBytes);
        // Rect lists the upper y, the lower y, the left x and the right x, so the height comes
        // first and the width last.
        play.device.SetViewport(Rect{static_cast<float>(height), 0.0f, 0.0f, static_cast<float>(width)});
        play.NewLevel();
        std::filesystem::create_directories(root + "/Sandbox");
        // A constructor cannot use ASSERT, which returns from the function with a value, so a
        // failed add is reported and construction goes on.
        EXPECT_TRUE(LocationInfoUtils::AddLevel(play.state->location, "mine"));
        // The level just added is taken to be the last one: with a count of 1 the index is 0.
        play.state->levelInfo.levelIndex = LocationInfoUtils::GetLevelCount(play.state->location) - 1;
    }

    // Declared before play, so that it is built first and destroyed last and the surface outlives
    // whatever play holds.
    test::GlesContext surface;
    LevelPlay play;
};

class OwnLevels : public test::AppDataFixture
{
protected:
    void SetUp() override
    {
        AppDataFixture::SetUp();
        profile = DeviceParams::AssetProfile;
        levelThumb = DeviceParams::LevelThumbProfile;
        solutionThumb = DeviceParams::SolutionThumbProfile;
    }

    void TearDown() override
    {
        DeviceParams::AssetProfile = profile;
        DeviceParams::LevelThumbProfile = levelThumb;
        DeviceParams::SolutionThumbProfile = solutionThumb;
        AppDataFixture::TearDown();
    }

    // The width and height of a JPEG of the data directory; 0 x 0 when it cannot be read.
    std::pair<int, int> JpegSize(const std::string& name) const
    {
        // A missing file reaches the reader as zero bytes; what the reader throws then ends in the
        // same 0 x 0 as a damaged file, a size that matches no expected side.
        const std::string bytes = exists(name) ? content(name) : std::string();
        try
        {
            io::ByteArrayInputStream in(bytes.data(), static_cast<int>(bytes.size()));
            img::ImageReader reader(&in, io::FILEFORMAT_JPG);
            return {reader.surfaceWidth(), reader.surfaceHeight()};
        }
        catch (const lang::Throwable&)
        {
            return {0, 0};
        }
    }

    // The static values as they stood after the base set-up, held here until TearDown writes them
    // back. Without that, a profile selected by one test would carry over into the next.
    lang::String profile;
    int levelThumb = 0;
    int solutionThumb = 0;
};

// The side of the square shows twice, in the file name and in the decoded JPEG: 480 x 320 gives
// mine_65.jpg of 65 x 65, and 1024 x 768 gives mine_175.jpg of 175 x 175.
TEST_F(OwnLevels, TheThumbnailsSizeAndNameFollowTheAssetProfile)
{
    struct Case
    {
        int width;
        int height;
        const char* file;
        int side;
    };
    for (const Case& c :
         {Case{480, 320, "Sandbox/mine_65.jpg", 65}, Case{1024, 768, "Sandbox/mine_175.jpg", 175}})
    {
        selectAssetProfile(c.width, c.height);
        OwnLevel level(c.width, c.height, root());
        level.play.Add(ItemType::Book, Vec2{2.5f, 1.0f});
        ASSERT_TRUE(level.play.controller->saveSandboxLevelAndThumb()) << c.file;
        EXPECT_TRUE(exists("Sandbox/mine.plist")) << c.file;
        EXPECT_EQ(JpegSize(c.file), std::make_pair(c.side, c.side)) << c.file;
    }
}

// Two failures in a row on one level: first the memory for the screenshot is short, then the file
// cannot be written. The plist must exist after the first, which shows that a failed thumbnail
// does not undo the level's save.
TEST_F(OwnLevels, AThumbnailThatCannotBeTakenOrWrittenIsReported)
{
    selectAssetProfile(1024, 768);
    OwnLevel level(1024, 768, root());
    // 65536 bytes, less than even the finished 175 x 175 thumbnail needs at four bytes a pixel
    // (122500).
    level.play.scratchBytes.resize(1 << 16);
    EXPECT_FALSE(level.play.controller->saveSandboxLevelAndThumb()) << "no room for the screenshot";
    EXPECT_TRUE(exists("Sandbox/mine.plist")) << "the level itself is saved";
    EXPECT_FALSE(exists("Sandbox/mine_175.jpg"));

    level.play.scratchBytes.resize(4 << 20);
    // A directory takes the temporary name beside the thumbnail, and the entry inside keeps it
    // from being removed as an empty one.
    std::filesystem::create_directories(path("Sandbox/mine_175.jpg.tmp/blocked"));
    EXPECT_FALSE(level.play.controller->saveSandboxLevelAndThumb()) << "the thumbnail's file cannot be made";
    EXPECT_FALSE(exists("Sandbox/mine_175.jpg"));
}

// What the sharing manager tells of uploads: the begins, and the record of each upload's end.
class UploadReports : public SharingManagerDelegate
{
public:
    void LevelUploadBegins() override { ++begun; }
    void LevelUploadCompleted(const UploadOperation* operation) override
    {
        // Success and failure go into the same log, so that a wait for one end also returns when
        // the upload fails; the test then tells them apart by the url.
        ended.Add(operation->GetUploadLevelInfo());
    }
    void LevelUploadFailed(const UploadOperation* operation) override
    {
        ended.Add(operation->GetUploadLevelInfo());
    }

    // Atomic, so that the test may read it whichever thread the manager reports from.
    std::atomic<int> begun{0};
    test::ReportLog<UploadLevelInfo> ended;
};

// Follows one share from the refusal before a save to the upload's contents. The server answers
// the name check and the upload with fixed JSON, and the level text sent is then compared with the
// plist on disk: the billboard is missing from the first and still in the second.
TEST_F(OwnLevels, SharingUploadsTheSavedLevelWithoutBillboardsAndAScreenshot)
{
    test::LoopbackHttpServer server;
    const std::string keys = test::TempDir::read(std::string(LU4M_SOURCE_DIR) + "/assets/config/keys.txt");
    // Asserted before the server address and the delegate are set, so a failure here leaves
    // neither behind.
    ASSERT_TRUE(crypto::KeyStore::load(keys.c_str()));
    AppConfig::Server = server.url("").c_str();
    test::LoopbackHttpServer::Response names;
    names.body = "{\"title\":\"Mine\",\"author\":\"Ada\"}";
    server.respondTo("/goodname.php", names);
    test::LoopbackHttpServer::Response uploaded;
    uploaded.body = "{\"url\":\"" + server.url("/android/u1") + "\"}";
    server.respondTo("/upload.php", uploaded);
    UploadReports reports;
    SharingManager::Instance()->AddDelegate(&reports, SharingManager::DelegateUpload);

    OwnLevel level(1024, 768, root());
    level.play.Add(ItemType::Book, Vec2{2.5f, 1.0f});
    level.play.Add(ItemType::Billboard, Vec2{1.5f, 1.5f});
    SettingsUtils::SetPlayerName(level.play.state->settings, "Ada");
    EXPECT_FALSE(level.play.controller->shareLevel(true)) << "nothing saved yet";
    EXPECT_EQ(reports.begun, 0);

    ASSERT_TRUE(level.play.controller->saveSandboxLevelAndThumb());
    ASSERT_TRUE(level.play.controller->shareLevel(true));
    EXPECT_EQ(reports.begun, 1);
    // Blocks until the upload has ended, so the delegate has to stay registered up to this point.
    const std::vector<UploadLevelInfo> ended = reports.ended.WaitFor(1);
    // Unregistered before the next ASSERT: a failing one returns from the test, and the manager
    // would keep a pointer to a destroyed local.
    SharingManager::Instance()->RemoveDelegate(&reports, SharingManager::DelegateUpload);
    AppConfig::Server = "";
    ASSERT_EQ(ended.size(), 1u);
    const UploadLevelInfo& upload = ended[0];
    EXPECT_STREQ(upload.url.c_str(), server.url("/android/u1").c_str());
    EXPECT_STREQ(upload.playerId.c_str(), "android");
    EXPECT_STREQ(upload.author.c_str(), "Ada");
    EXPECT_TRUE(upload.isPublic);
    // The name check and then the upload, which is why the picture is looked for in request 1.
    ASSERT_EQ(server.requestCount(), 2);
    std::string picture;
    for (const test::FormPart& part : test::FormParts(server.requests()[1]))
    {
        // Keeps the data of the part named jpg; without such a part the string stays empty and the
        // check below fails.
        picture = part.name == "jpg" ? part.data : picture;
    }
    // rfind from position 0 can match only at the start, which makes it a prefix test for the two
    // bytes that open a JPEG.
    EXPECT_EQ(picture.rfind("\xff\xd8", 0), 0u) << "the screenshot goes as a JPEG";

    Containers::DataDictionary sent;
    ASSERT_TRUE(sent.FromString(upload.levelText));
    const int sentItems = sent.GetValueInteger("itemCount");
    int sentBillboards = 0;
    int sentBooks = 0;
    for (int i = 0; i < sentItems; ++i)
    {
        const Containers::DataDictionary* const item =
            sent.GetValueDictionary(lang::Format("itemInfos_{0}", i).format());
        // An entry that is missing counts as type -1, which is neither a billboard nor a book.
        const int type = item ? item->GetValueInteger("type") : -1;
        sentBillboards += type == ItemType::Billboard;
        sentBooks += type == ItemType::Book;
    }
    EXPECT_EQ(sentBillboards, 0);
    EXPECT_EQ(sentBooks, 1);

    const std::unique_ptr<LevelLayout> saved = std::make_unique<LevelLayout>();
    ASSERT_TRUE(LevelLayoutUtils::LoadPlist("Sandbox/mine.plist", *saved, 0, false));
    int billboards = 0;
    for (int i = 0; i < saved->itemCount; ++i)
    {
        billboards += saved->items[i].type == ItemType::Billboard;
    }
    EXPECT_EQ(billboards, 1) << "the saved file keeps its billboard";
    // Compared with the saved count instead of a fixed number, so the check holds whatever else a
    // new level contains.
    EXPECT_EQ(sentItems, saved->itemCount - 1);
}

TEST_F(OwnLevels, ANewBackgroundForbidsSharingUntilTheNextTest)
{
    OwnLevel level(1024, 768, root());
    // Set by hand in place of a real test run, so that sharing starts out allowed and the later
    // refusal comes from the background change.
    level.play.state->levelInfo.tested = 1;
    EXPECT_TRUE(GameScreenController::isShareAllowed());
    level.play.state->levelInfo.backgroundIndex = 2;
    level.play.controller->backgroundChanged(1);
    EXPECT_FALSE(GameScreenController::isShareAllowed());
    // The index comes from the level's own record, set to 2 before the call, and not from the
    // argument 1.
    EXPECT_EQ(level.play.resources.currentBackgroundIndex, 2);
}

} // namespace
} // namespace zq

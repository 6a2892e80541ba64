/*
 * Drives UploadOperation against a loopback HTTP server and checks both ends of each exchange: the
 * form parts the server received and the reports the delegate received. A test scripts the reply,
 * fills the operation with one of the Create calls, starts FilterLevelName or UploadLevel, and
 * waits on the delegate's log before it reads the recorded request. The accepted-names test chains
 * both steps: one operation checks the names, and a second takes them over and uploads them.
 */
#include "sharing/UploadOperation.h"

#include "Containers/DataDictionary.h"
#include "SharingFixture.h"
#include "lang/AESUtil.h"
#include "play/ImageData.h"
#include "sharing/LevelSharingProtocol.h"
#include "sharing/UploadOperationDelegate.h"
#include "support/ActivityFixture.h"
#include "world/levels/LevelLayout.h"

#include <cstring>
#include <memory>

namespace
{

using test::FormPart;
using test::LoopbackHttpServer;

// One delegate callback flattened into values: the kind is "names", "completed" or "failed", and a
// passed name check carries code 0.
struct Report
{
    std::string what;
    long code = 0;
    const UploadOperation* operation = nullptr;
};

// Callbacks only append to the log, so the expectations run in the test body after WaitFor.
// Reports accumulate over the delegate's life: when two operations share one delegate, the second
// one's report is at index 1.
class Delegate : public UploadOperationDelegate
{
public:
    void NameFilteringCompleted(const UploadOperation* operation) override
    {
        reports.Add({"names", 0, operation});
    }
    void UploadOperationCompleted(const UploadOperation* operation, long code) override
    {
        reports.Add({"completed", code, operation});
    }
    void UploadOperationFailed(const UploadOperation* operation, long code) override
    {
        reports.Add({"failed", code, operation});
    }

    test::ReportLog<Report> reports;
};

// Keeps the order in which the parts were sent, so comparing the result pins the order as well as
// the set of names.
std::vector<std::string> Names(const std::vector<FormPart>& parts)
{
    std::vector<std::string> names;
    for (const FormPart& part : parts)
        names.push_back(part.name);
    return names;
}

// Returns the first part of that name. The marker for an absent part differs from an empty string,
// because a solution upload does send an empty title.
std::string Field(const std::vector<FormPart>& parts, const std::string& name)
{
    for (const FormPart& part : parts)
        if (part.name == name)
            return part.data;
    return "<missing>";
}

class UploadOperationTest : public test::SharingFixtureOn<test::ActivityFixture>
{
protected:
    UploadOperationTest() : layout(new zq::LevelLayout())
    {
        // This title differs from the names the tests pass in, so a draft title that leaked into a
        // form or level would show.
        std::strcpy(layout->title, "Draft");
        std::strcpy(layout->authorName, "Me");
        // Four bytes per pixel, 527 * 333 * 4 = 701964 in all. The image only points into this
        // vector, which must therefore keep its storage while the image is in use.
        pixels.assign(527 * 333 * 4, 0x80);
        image.width = 527;
        image.height = 333;
        image.pixels = pixels.data();
        operation.SetDelegate(&delegate);
    }

    // The level text as it arrived enciphered in the "plist" part.
    static std::unique_ptr<Containers::DataDictionary> Deciphered(const std::string& bytes)
    {
        // Null means that either the decryption or the parsing failed; the caller asserts on it
        // before reading values.
        lang::Array<unsigned char> data;
        data.resize(static_cast<int>(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), data.begin());
        lang::Array<unsigned char> plain;
        if (!lang::AESUtil(lang::AESUtil::KEY_LENGTH_256)
                 .decrypt(crypto::KeyStore::getFileKey(), data, plain))
            return nullptr;
        std::unique_ptr<Containers::DataDictionary> level(new Containers::DataDictionary);
        lang::String text;
        // The length is passed along because the deciphered bytes are not a terminated string.
        text.assign(reinterpret_cast<const char*>(plain.data()), plain.size());
        return level->FromString(text) ? std::move(level) : nullptr;
    }

    std::unique_ptr<zq::LevelLayout> layout;
    std::vector<unsigned char> pixels;
    zq::ImageData image;
    Delegate delegate;
    // Declared after the delegate and so destroyed before it, which keeps the delegate pointer
    // valid for the operation's whole life.
    UploadOperation operation;
};

TEST_F(UploadOperationTest, NameCheckSendsTheSignedNames)
{
    server.respond(Reply(200, "{\"title\":\"My Level\",\"author\":\"Me\"}"));
    operation.CreateLevelOperation(image, *layout, "My Level", "android", "Me", false);
    operation.FilterLevelName();
    const std::vector<Report> reports = delegate.reports.WaitFor(1);
    ASSERT_EQ(1u, reports.size());
    EXPECT_EQ("names", reports[0].what);
    const LoopbackHttpServer::Request sent = server.requests().at(0);
    EXPECT_EQ("/goodname.php", LoopbackHttpServer::targetOf(sent));
    // A position of 0 means that the request head begins with the method.
    EXPECT_EQ(0u, sent.head.find("POST "));
    EXPECT_EQ("Splendy Vemo", LoopbackHttpServer::headerOf(sent, "User-Agent"));
    const std::vector<FormPart> parts = test::FormParts(sent);
    EXPECT_EQ((std::vector<std::string>{"title", "player_id", "version", "author", "hash"}), Names(parts));
    EXPECT_EQ("My Level", Field(parts, "title"));
    EXPECT_EQ("android", Field(parts, "player_id"));
    EXPECT_EQ("1.0.4", Field(parts, "version"));
    EXPECT_EQ("Me", Field(parts, "author"));
    // A literal digest pins the signature itself. The tests that compare with
    // LevelSharingProtocol::Hash would follow a change in that function without failing.
    EXPECT_EQ("3d37ecbcb7ccbba31eec64177dfd4ec394f9e2c3", Field(parts, "hash"));
}

TEST_F(UploadOperationTest, EmptyPlayerIdIsSentAsUnknown)
{
    server.respond(Reply(200, "{\"title\":\"My Level\",\"author\":\"Me\"}"));
    operation.CreateLevelOperation(image, *layout, "My Level", "", "Me", false);
    // The substitute is already in place after the Create call, before anything is sent.
    EXPECT_STREQ("___unknown___", operation.GetUploadLevelInfo().playerId.c_str());
    operation.FilterLevelName();
    ASSERT_EQ(1u, delegate.reports.WaitFor(1).size());
    const std::vector<FormPart> parts = test::FormParts(server.requests().at(0));
    EXPECT_EQ("___unknown___", Field(parts, "player_id"));
    // Only the player id differs from the previous test's input, so the different digest shows
    // that the substitute is what gets signed.
    EXPECT_EQ("2607db864cb8ce0ccacd6e4438cd2bd9ac5f342e", Field(parts, "hash"));
}

TEST_F(UploadOperationTest, AcceptedNamesAreCutAndUploadedInFormAndLevel)
{
    for (const bool isPublic : {false, true})
    {
        // Fresh objects hide the fixture's own, so the report indexes start at 0 again in each
        // pass.
        Delegate delegate;
        UploadOperation check;
        check.SetDelegate(&delegate);
        server.respondTo(
            "/goodname.php",
            Reply(200, "{\"title\":\"Thirty bytes of accepted title\",\"author\":\"Seventeen bytes!!\"}"));
        server.respondTo("/upload.php", Reply(200, "{\"url\":\"" + server.url("/android/u1") + "\"}"));
        check.CreateLevelOperation(image, *layout, "Mine", "android", "Me", isPublic);
        EXPECT_GT(check.GetUploadLevelInfo().levelThumbnail.size(), 0);
        check.FilterLevelName();
        ASSERT_EQ(1u, delegate.reports.WaitFor(1).size());
        // The server's names replace the ones passed in and are cut: the title from 30 bytes to
        // 19, the author from 17 to 11.
        EXPECT_STREQ("Thirty bytes of acc", check.GetUploadLevelInfo().title.c_str());
        EXPECT_STREQ("Seventeen b", check.GetUploadLevelInfo().author.c_str());

        UploadOperation upload;
        upload.SetDelegate(&delegate);
        upload.TransferLevelInfo(check);
        // The transfer takes the names out of the checked operation instead of copying them.
        EXPECT_EQ(0, check.GetUploadLevelInfo().title.length());
        // Read before the upload starts, because the thumbnail is expected to be gone once
        // UploadLevel returns.
        const int jpegBytes = upload.GetUploadLevelInfo().levelThumbnail.size();
        upload.UploadLevel();
        EXPECT_EQ(0, upload.GetUploadLevelInfo().levelThumbnail.size());
        const std::vector<Report> reports = delegate.reports.WaitFor(2);
        ASSERT_EQ(2u, reports.size());
        EXPECT_EQ("completed", reports[1].what);
        EXPECT_EQ(200, reports[1].code);
        EXPECT_EQ(server.url("/android/u1"), upload.GetUploadLevelInfo().url.c_str());

        // The name check was recorded first, so the last request is the upload in both passes.
        const LoopbackHttpServer::Request sent = server.requests().back();
        EXPECT_EQ("/upload.php", LoopbackHttpServer::targetOf(sent));
        const std::vector<FormPart> parts = test::FormParts(sent);
        std::vector<std::string> names{"title", "player_id", "version", "device_id",
                                       "hash",  "plist",     "jpg",     "author"};
        if (isPublic)
            names.push_back("public");
        EXPECT_EQ(names, Names(parts));
        EXPECT_EQ("Thirty bytes of acc", Field(parts, "title"));
        EXPECT_EQ("Seventeen b", Field(parts, "author"));
        EXPECT_EQ(isPublic ? "1" : "<missing>", Field(parts, "public"));
        EXPECT_EQ(40u, Field(parts, "device_id").size());
        // The signature covers the cut title, the same text that the title part carries.
        EXPECT_EQ(std::string(LevelSharingProtocol::Hash("android", "1.0.4", "Thirty bytes of acc").c_str()),
                  Field(parts, "hash"));
        // Guards the fixed indexes below: the level is part 5 and the picture part 6, counted from
        // 0.
        ASSERT_GE(parts.size(), 7u);
        EXPECT_EQ("level.plist", parts[5].fileName);
        EXPECT_EQ("application/octet-stream", parts[5].contentType);
        EXPECT_EQ("file.jpg", parts[6].fileName);
        EXPECT_EQ("image/jpeg", parts[6].contentType);
        EXPECT_EQ(static_cast<size_t>(jpegBytes), parts[6].data.size());
        // FF D8 is the marker that opens a JPEG stream.
        EXPECT_EQ(0, parts[6].data.compare(0, 2, "\xff\xd8"));
        const std::unique_ptr<Containers::DataDictionary> level = Deciphered(parts[5].data);
        ASSERT_TRUE(level);
        EXPECT_STREQ("Thirty bytes of acc", level->GetValueString("title").c_str());
        EXPECT_STREQ("Seventeen b", level->GetValueString("authorName").c_str());
    }
}

TEST_F(UploadOperationTest, RefusedRepliesFailWithTheirCode)
{
    // An error status is passed on as it is, such as 403 or 404. A 200 reply with unusable content
    // becomes 500, and a reply over the size limit, here with a text of 300 * 1024 = 307200 bytes,
    // gives 0. The 200 KB address points to the test server itself, so its length is the only
    // reason to refuse it.
    const struct
    {
        const char* what;
        LoopbackHttpServer::Response reply;
        bool nameCheck;
        long code;
    } cases[] = {
        {"name check not JSON", Reply(200, "<html>ok</html>"), true, 500},
        {"title a number", Reply(200, "{\"title\":5,\"author\":\"Me\"}"), true, 500},
        {"author missing", Reply(200, "{\"title\":\"T\"}"), true, 500},
        {"name check refused", Reply(403, "{}"), true, 403},
        {"upload without url", Reply(200, "{\"uri\":\"x\"}"), false, 500},
        {"upload url a number", Reply(200, "{\"url\":1}"), false, 500},
        // The address goes into the player's message: nothing but a bounded link to the level server.
        {"upload url a file", Reply(200, "{\"url\":\"file:///etc/passwd\"}"), false, 500},
        {"upload url a script", Reply(200, "{\"url\":\"javascript:alert(1)\"}"), false, 500},
        {"upload url elsewhere", Reply(200, "{\"url\":\"http://elsewhere.example/android/u1\"}"), false, 500},
        {"upload url of 200 KB",
         Reply(200, "{\"url\":\"" + server.url("/" + std::string(200000, 'u')) + "\"}"), false, 500},
        {"upload too large a reply", Reply(200, "{\"url\":\"" + std::string(300 << 10, 'u') + "\"}"), false,
         0},
        {"upload not found", Reply(404, ""), false, 404},
    };
    for (const auto& c : cases)
    {
        Delegate delegate;
        UploadOperation operation;
        operation.SetDelegate(&delegate);
        server.respond(c.reply);
        operation.CreateLevelOperation(image, *layout, "T", "android", "Me", false);
        // The upload cases skip the name check; UploadLevel needs only the Create call before it.
        if (c.nameCheck)
            operation.FilterLevelName();
        else
            operation.UploadLevel();
        const std::vector<Report> reports = delegate.reports.WaitFor(1);
        ASSERT_EQ(1u, reports.size()) << c.what;
        EXPECT_EQ("failed", reports[0].what) << c.what;
        EXPECT_EQ(c.code, reports[0].code) << c.what;
    }
}

TEST_F(UploadOperationTest, SolutionIsSignedWithItsLocation)
{
    server.respond(Reply(200, "{\"url\":\"" + server.url("/android/s1") + "\"}"));
    operation.CreateSolutionOperation(image, *layout, "classroom", "snip_snap", 12345, "android");
    operation.UploadLevel();
    ASSERT_EQ(1u, delegate.reports.WaitFor(1).size());
    const std::vector<FormPart> parts = test::FormParts(server.requests().at(0));
    EXPECT_EQ((std::vector<std::string>{"title", "player_id", "version", "device_id", "hash", "plist", "jpg",
                                        "solution", "location_slug", "level_slug", "score"}),
              Names(parts));
    // A solution has no title of its own, so the location "classroom" takes the title's place in
    // the signature.
    EXPECT_EQ("", Field(parts, "title"));
    EXPECT_EQ(std::string(LevelSharingProtocol::Hash("android", "1.0.4", "classroom").c_str()),
              Field(parts, "hash"));
    EXPECT_EQ("1", Field(parts, "solution"));
    EXPECT_EQ("snip_snap", Field(parts, "level_slug"));
    EXPECT_EQ("12345", Field(parts, "score"));
}

} // namespace

/*
 * Each test runs the level-share program in a shell against a level server of its own, then judges
 * it by exit code, by the JSON lines it prints, by the files left in the data directory and by the
 * server's request log. The server is steered through files written into its root: faults.txt
 * names a path and the status or body to answer it with. Output and errors hold just the latest
 * run, while requests.log grows over the whole test, so a check that nothing was asked compares
 * the log before and after.
 */
#include "ImageFixtures.h"
#include "support/LevelServerProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{

const std::string ChapterLevel = std::string(LU4M_CHAPTER_LEVELS_DIR) + "/00_Classroom/classroom_snip_snap.plist";

// The stand-in level server as a child process, over a fresh root, and level-share pointed at it.
class LevelShareTool : public ::testing::Test
{
protected:
    // A fatal assertion in SetUp keeps the test body from running, so no test goes on with an
    // empty address.
    void SetUp() override
    {
        ASSERT_TRUE(server.running()) << server.base;
        base = server.base;
        servers = server.servers;
    }

    // Returns the exit code, or -1 when the process did not exit normally. The tests expect 0 for
    // success, 1 for a refused or failed transfer and 2 for an upload without its arguments. The
    // arguments reach the shell unquoted, so a space or a shell character in one would split or
    // change the command.
    int share(const std::string& arguments)
    {
        const std::string command = "LU4M_SERVERS=" + servers + " " + std::string(LU4M_BIN_DIR) +
                                    "/level-share --data-dir " + data.path() + " " + arguments;
        // The two streams go to separate files so that counting the lines of output counts reports
        // alone. Each run truncates both files, so nothing of an earlier run is read again.
        const int status =
            std::system((command + " >" + temp.file("out.txt") + " 2>" + temp.file("err.txt")).c_str());
        output = test::TempDir::read(temp.file("out.txt"));
        errors = test::TempDir::read(temp.file("err.txt"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The files under a folder of the data directory; none when it is missing.
    std::vector<std::string> filesIn(const std::string& folder) const
    {
        std::vector<std::string> names;
        // Iterating a missing directory would throw, and several tests remove the folder before
        // the run.
        if (std::filesystem::is_directory(data.file(folder)))
            for (const auto& entry : std::filesystem::directory_iterator(data.file(folder)))
                names.push_back(entry.path().filename().string());
        return names;
    }

    // A final newline adds no empty line, so the size is the number of reports. Empty text gives
    // an empty vector, on which the tests' at(0) throws and fails the test instead of reading past
    // the end.
    std::vector<std::string> lines(const std::string& text) const
    {
        std::vector<std::string> all;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            all.push_back(line);
        return all;
    }

    // The value of a string member of a JSON line, as the tools print it.
    static std::string member(const std::string& line, const std::string& name)
    {
        // The key includes the opening quote of the value, so numbers and booleans are not found.
        // In {"report":"X"} the key is 10 characters long and found at 1, the value starts at 11,
        // the next quote is at 12, and one character is taken. Escapes are not undone: a value
        // ends at its first quote. A missing member gives an empty string.
        const std::string key = "\"" + name + "\":\"";
        const size_t at = line.find(key);
        return at == std::string::npos ? "" : line.substr(at + key.size(), line.find('"', at + key.size()) - at - key.size());
    }

    // Members are built in the order they are declared, so the server has to stand before the
    // reference to its root.
    test::LevelServerProcess server{std::string(LU4M_CHAPTER_LEVELS_DIR) + "/03_Treehouse"};
    test::TempDir& root = server.root;
    test::TempDir data;
    test::TempDir temp;
    std::string base;
    std::string servers;
    std::string output;
    std::string errors;
};

TEST_F(LevelShareTool, UploadedLevelComesBackByteForByte)
{
    ASSERT_EQ(0, share("upload " + ChapterLevel + " --title Snip --author Ann --public")) << output << errors;
    const std::vector<std::string> reports = lines(output);
    // The upload makes two requests but prints one report.
    ASSERT_EQ(1u, reports.size()) << "the name check is not told: " << output;
    EXPECT_EQ("LevelUploadCompleted", member(reports[0], "report"));
    const std::string url = member(reports[0], "url");
    ASSERT_EQ(0u, url.find(base + "/android/")) << url;
    // The link carries no extension; the last part of its path is the name under which both the
    // server and the data directory file the level.
    const std::string uuid = url.substr(url.rfind('/') + 1);

    const std::vector<std::string> logged = lines(test::TempDir::read(root.file("requests.log")));
    // The name check comes first in the log and the upload second, which is why the form's parts
    // are looked for in entry 1.
    ASSERT_EQ(2u, logged.size());
    EXPECT_NE(std::string::npos, logged[1].find("\"parts\":[\"title\",\"player_id\",\"version\",\"device_id\",\"hash\","
                                                "\"plist\",\"jpg\",\"author\",\"public\"]"))
        << logged[1];
    EXPECT_NE(std::string::npos, logged[1].find("\"hashValid\":true")) << logged[1];

    ASSERT_EQ(0, share("download " + url + ".plist")) << output << errors;
    const std::string stored = member(lines(output).at(0), "file");
    EXPECT_EQ(data.file("Downloaded/" + uuid + ".plist"), stored);
    const std::string served = test::TempDir::read(root.file("android/" + uuid + ".plist"));
    // Without this, two empty reads would compare equal below and pass.
    EXPECT_FALSE(served.empty());
    EXPECT_EQ(served, test::TempDir::read(stored));
    // A JPEG starts with the bytes FF D8. Finding them at 0 shows that the thumbnail was fetched
    // along with the level, though only the level's link was given.
    EXPECT_EQ(0u, test::TempDir::read(data.file("Downloaded/" + uuid + "_175.jpg")).find("\xff\xd8"));

    // Stored once: the same link again is refused before anything is asked.
    const size_t asked = lines(test::TempDir::read(root.file("requests.log"))).size();
    EXPECT_EQ(1, share("download " + url + ".plist"));
    EXPECT_EQ("ErrorAlreadyDownloaded", member(lines(output).at(0), "error")) << output;
    EXPECT_EQ(asked, lines(test::TempDir::read(root.file("requests.log"))).size());
}

TEST_F(LevelShareTool, FeaturedPackOfTheSeedIsFetchedOnce)
{
    ASSERT_EQ(0, share("pack")) << output << errors;
    const std::vector<std::string> reports = lines(output);
    // Eight levels are told one line each, with a kind and a file, and a ninth line closes the
    // pack with its report.
    ASSERT_EQ(9u, reports.size()) << output;
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ("FeaturedLevel", member(reports[i], "kind")) << reports[i];
    EXPECT_EQ("FeaturedLevelsPackDownloadCompleted", member(reports[8], "report"));
    for (size_t i = 0; i < 8; ++i)
    {
        const std::string stored = member(reports[i], "file");
        EXPECT_EQ(0u, stored.find(data.file("Featured/"))) << reports[i];
    }
    // The same pack again is refused: nothing new to fetch.
    EXPECT_EQ(1, share("pack"));
    ASSERT_EQ(1u, lines(output).size()) << output;
    EXPECT_EQ("failed", member(lines(output)[0], "outcome"));
}

TEST_F(LevelShareTool, FaultsOfTheServerAreReportedAsFailures)
{
    // A fault with a bare number answers that path with the status. The second download below
    // needs no fault, since the root has no such level and the server answers 404 by itself.
    root.write("faults.txt", "/android/treehouse_across.plist 500\n");
    EXPECT_EQ(1, share("download " + base + "/android/treehouse_across.plist"));
    EXPECT_EQ("LevelDownloadFailed", member(lines(output).at(0), "report")) << output;
    EXPECT_EQ(1, share("download " + base + "/android/nothing_here.plist"));
    EXPECT_EQ("LevelDownloadFailed", member(lines(output).at(0), "report")) << output;
    // Read before the file link is tried, so that the comparison further down proves that link
    // caused no request.
    const std::string log = test::TempDir::read(root.file("requests.log"));
    EXPECT_NE(std::string::npos, log.find("\"status\":500")) << log;
    EXPECT_NE(std::string::npos, log.find("\"status\":404")) << log;
    EXPECT_EQ(1, share("download file:///etc/hostname"));
    EXPECT_EQ("LevelDownloadFailed", member(lines(output).at(0), "report")) << output;
    EXPECT_EQ(log, test::TempDir::read(root.file("requests.log"))) << "nothing asked of another host";
    EXPECT_FALSE(std::filesystem::exists(data.file("Downloaded/treehouse_across.plist")));
    // A call with missing arguments is told apart from a failed transfer by its exit code.
    EXPECT_EQ(2, share("upload"));
}

TEST_F(LevelShareTool, SolutionsAreFetchedThenAskedConditionally)
{
    const std::string solution = test::TempDir::read(ChapterLevel);
    // The folders under solutions match the two arguments of the command, and each file in them is
    // one solution.
    root.write("solutions/classroom/snip_snap/ann.plist", solution);
    root.write("solutions/classroom/snip_snap/bob.plist", solution);
    ASSERT_EQ(0, share("solutions classroom snip_snap")) << output << errors;
    ASSERT_EQ(3u, lines(output).size()) << output;
    EXPECT_EQ(solution, test::TempDir::read(data.file("Solutions/ann.plist")));
    // Some line after the first in the file kept beside the solution has to begin with a quote.
    EXPECT_NE(std::string::npos, test::TempDir::read(data.file("Solutions/ann.plist.cache")).find("\n\""));
    ASSERT_EQ(0, share("solutions classroom snip_snap")) << output << errors;
    // A solution the server calls unchanged is still reported as completed, not as a failure.
    EXPECT_EQ("SolutionDownloadCompleted", member(lines(output).at(1), "report")) << output;
    const std::vector<std::string> logged = lines(test::TempDir::read(root.file("requests.log")));
    // The index size() - 2 is unsigned and would wrap to a huge number on a shorter log.
    ASSERT_GE(logged.size(), 2u);
    EXPECT_NE(std::string::npos, logged[logged.size() - 2].find("\"status\":304")) << logged[logged.size() - 2];
    EXPECT_FALSE(test::TempDir::read(data.file("Solutions/SolutionCachelist.plist")).empty());
}

// The data directory keeps files of its own under these names: a link naming one is asked of nobody and
// nothing is written, though the server holds a level of that name.
TEST_F(LevelShareTool, LinksToTheDataDirectorysOwnNamesAreRefusedUnasked)
{
    const std::string level = test::TempDir::read(root.file("android/treehouse_across.plist"));
    ASSERT_FALSE(level.empty());
    for (const char* name : {"0_Location", "GameProgress", "SolutionCachelist", "treehouse_across_solution"})
    {
        SCOPED_TRACE(name);
        // Starting each name without the folder means that any file found afterwards came from
        // this very run.
        std::filesystem::remove_all(data.file("Downloaded"));
        root.write(std::string("android/") + name + ".plist", level);
        EXPECT_EQ(1, share("download " + base + "/android/" + name + ".plist"));
        EXPECT_EQ("LevelDownloadFailed", member(lines(output).at(0), "report")) << output << errors;
        // The log is shared by all the names, so a request made for one would also fail those
        // after it.
        EXPECT_EQ("", test::TempDir::read(root.file("requests.log"))) << "nothing asked";
        // The message is evaluated only when the check fails, and then the list has a first
        // element to name.
        EXPECT_TRUE(filesIn("Downloaded").empty()) << filesIn("Downloaded").front();
    }
}

// A reply that is no level the game loads fails the download, and nothing of it is stored or listed.
TEST_F(LevelShareTool, RepliesThatAreNoLevelStoreNothing)
{
    std::string noise(4096, '\0');
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (char& c : noise)
        c = static_cast<char>(random());
    root.write("noise.bin", noise);
    root.write("empty.bin", "");
    const std::string path = "/android/treehouse_across.plist";
    struct Case
    {
        const char* name;
        std::string fault;
    };
    // A fault with the word body names a file in the server's root to send as the reply. The 304
    // case leaves the tool with neither a body nor a copy of its own to fall back on.
    const Case cases[] = {
        {"random bytes", path + " body noise.bin"},
        {"an empty body", path + " body empty.bin"},
        {"304 with no stored copy", path + " 304"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case on its own: a level stored by one would refuse the next as already there.
        std::filesystem::remove_all(data.file("Downloaded"));
        root.write("faults.txt", c.fault + "\n");
        EXPECT_EQ(1, share("download " + base + path));
        EXPECT_EQ("LevelDownloadFailed", member(lines(output).at(0), "report")) << output << errors;
        EXPECT_TRUE(filesIn("Downloaded").empty()) << filesIn("Downloaded").front();
    }
    const std::string log = test::TempDir::read(root.file("requests.log"));
    size_t asked = 0;
    // Counts the plist requests in the log; a thumbnail's path ends differently and does not
    // match. A download refused before asking would leave the count at 2.
    for (size_t at = log.find(path); at != std::string::npos; at = log.find(path, at + 1))
        ++asked;
    EXPECT_EQ(3u, asked) << "each reply was asked for: " << log;
    EXPECT_NE(std::string::npos, log.find("\"status\":304")) << log;
}

// A thumbnail whose header names a picture far larger than was asked for is never kept; its level is.
TEST_F(LevelShareTool, LevelOfAHugeThumbnailIsStoredWithoutIt)
{
    test::Bytes jpeg = test::jpegFile(test::Pixels(16 * 16 * 4, 0x80), 16, 16);
    // The baseline frame header: marker, length, precision, then height and width.
    const size_t frame = jpeg.find("\xff\xc0");
    ASSERT_NE(std::string::npos, frame);
    // Two bytes of marker, two of length and one of precision put the height at offset 5. Both
    // sides become 0x4000, or 16384, which at four bytes a pixel would take 1 GiB to decode. The
    // explicit length 4 is needed because the literal contains zero bytes.
    jpeg.replace(frame + 5, 4, std::string("\x40\x00\x40\x00", 4));
    root.write("huge.jpg", jpeg);
    root.write("faults.txt", "/android/treehouse_across_175.jpg body huge.jpg\n");
    ASSERT_EQ(0, share("download " + base + "/android/treehouse_across.plist")) << output << errors;
    EXPECT_EQ("LevelDownloadCompleted", member(lines(output).at(0), "report")) << output;
    EXPECT_EQ(test::TempDir::read(root.file("android/treehouse_across.plist")),
              test::TempDir::read(data.file("Downloaded/treehouse_across.plist")));
    EXPECT_FALSE(std::filesystem::exists(data.file("Downloaded/treehouse_across_175.jpg")));
    EXPECT_TRUE(std::filesystem::exists(data.file("Downloaded/0_Location.plist")));
    // Shows that the thumbnail is missing because its reply was turned down, not because nobody
    // asked for it.
    EXPECT_NE(std::string::npos, test::TempDir::read(root.file("requests.log")).find("_175.jpg"))
        << "it was asked";
}

// The address the server answers an upload with goes into the player's message: one that is not an http
// link to the level server, or that is too long for a message, ends the upload as failed.
TEST_F(LevelShareTool, UploadAnsweredWithAForeignOrOverlongAddressFails)
{
    // 204800 letters after the server's own address: the host is right, so length alone can be the
    // reason for refusing it.
    const std::string tooLong = base + "/android/" + std::string(200 << 10, 'a');
    for (const std::string& url :
         {std::string("file:///etc/passwd"), std::string("javascript:alert(1)"), tooLong})
    {
        SCOPED_TRACE(url.substr(0, 40));
        // The addresses hold no quote or backslash, so they can be put into the JSON without
        // escaping.
        root.write("reply.json", "{\"url\":\"" + url + "\"}");
        root.write("faults.txt", "/upload.php body reply.json\n");
        EXPECT_EQ(1, share("upload " + ChapterLevel + " --title Snip --author Ann --public"));
        const std::vector<std::string> reports = lines(output);
        ASSERT_EQ(1u, reports.size()) << output << errors;
        EXPECT_EQ("LevelUploadFailed", member(reports[0], "report")) << reports[0].substr(0, 200);
        // The refused address must not leak into the report either; its first ten characters are
        // enough to find it.
        EXPECT_EQ(std::string::npos, reports[0].find(url.substr(0, 10))) << reports[0].substr(0, 200);
    }
    // The same upload answered by the server itself completes.
    root.write("faults.txt", "");
    EXPECT_EQ(0, share("upload " + ChapterLevel + " --title Snip --author Ann --public")) << output << errors;
}

} // namespace

#include "support/LevelServerProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
    void SetUp() override
    {
        ASSERT_TRUE(server.running()) << server.base;
        base = server.base;
        servers = server.servers;
    }

    int share(const std::string& arguments)
    {
        const std::string command = "LU4M_SERVERS=" + servers + " " + std::string(LU4M_BIN_DIR) +
                                    "/level-share --data-dir " + data.path() + " " + arguments;
        const int status =
            std::system((command + " >" + temp.file("out.txt") + " 2>" + temp.file("err.txt")).c_str());
        output = test::TempDir::read(temp.file("out.txt"));
        errors = test::TempDir::read(temp.file("err.txt"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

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
        const std::string key = "\"" + name + "\":\"";
        const size_t at = line.find(key);
        return at == std::string::npos ? "" : line.substr(at + key.size(), line.find('"', at + key.size()) - at - key.size());
    }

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
    ASSERT_EQ(1u, reports.size()) << "the name check is not told: " << output;
    EXPECT_EQ("LevelUploadCompleted", member(reports[0], "report"));
    const std::string url = member(reports[0], "url");
    ASSERT_EQ(0u, url.find(base + "/android/")) << url;
    const std::string uuid = url.substr(url.rfind('/') + 1);

    const std::vector<std::string> logged = lines(test::TempDir::read(root.file("requests.log")));
    ASSERT_EQ(2u, logged.size());
    EXPECT_NE(std::string::npos, logged[1].find("\"parts\":[\"title\",\"player_id\",\"version\",\"device_id\",\"hash\","
                                                "\"plist\",\"jpg\",\"author\",\"public\"]"))
        << logged[1];
    EXPECT_NE(std::string::npos, logged[1].find("\"hashValid\":true")) << logged[1];

    ASSERT_EQ(0, share("download " + url + ".plist")) << output << errors;
    const std::string stored = member(lines(output).at(0), "file");
    EXPECT_EQ(data.file("Downloaded/" + uuid + ".plist"), stored);
    const std::string served = test::TempDir::read(root.file("android/" + uuid + ".plist"));
    EXPECT_FALSE(served.empty());
    EXPECT_EQ(served, test::TempDir::read(stored));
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
    root.write("faults.txt", "/android/treehouse_across.plist 500\n");
    EXPECT_EQ(1, share("download " + base + "/android/treehouse_across.plist"));
    EXPECT_EQ("LevelDownloadFailed", member(lines(output).at(0), "report")) << output;
    EXPECT_EQ(1, share("download " + base + "/android/nothing_here.plist"));
    EXPECT_EQ("LevelDownloadFailed", member(lines(output).at(0), "report")) << output;
    const std::string log = test::TempDir::read(root.file("requests.log"));
    EXPECT_NE(std::string::npos, log.find("\"status\":500")) << log;
    EXPECT_NE(std::string::npos, log.find("\"status\":404")) << log;
    EXPECT_EQ(1, share("download file:///etc/hostname"));
    EXPECT_EQ("LevelDownloadFailed", member(lines(output).at(0), "report")) << output;
    EXPECT_EQ(log, test::TempDir::read(root.file("requests.log"))) << "nothing asked of another host";
    EXPECT_FALSE(std::filesystem::exists(data.file("Downloaded/treehouse_across.plist")));
    EXPECT_EQ(2, share("upload"));
}

TEST_F(LevelShareTool, SolutionsAreFetchedThenAskedConditionally)
{
    const std::string solution = test::TempDir::read(ChapterLevel);
    root.write("solutions/classroom/snip_snap/ann.plist", solution);
    root.write("solutions/classroom/snip_snap/bob.plist", solution);
    ASSERT_EQ(0, share("solutions classroom snip_snap")) << output << errors;
    ASSERT_EQ(3u, lines(output).size()) << output;
    EXPECT_EQ(solution, test::TempDir::read(data.file("Solutions/ann.plist")));
    EXPECT_NE(std::string::npos, test::TempDir::read(data.file("Solutions/ann.plist.cache")).find("\n\""));
    ASSERT_EQ(0, share("solutions classroom snip_snap")) << output << errors;
    EXPECT_EQ("SolutionDownloadCompleted", member(lines(output).at(1), "report")) << output;
    const std::vector<std::string> logged = lines(test::TempDir::read(root.file("requests.log")));
    ASSERT_GE(logged.size(), 2u);
    EXPECT_NE(std::string::npos, logged[logged.size() - 2].find("\"status\":304")) << logged[logged.size() - 2];
    EXPECT_FALSE(test::TempDir::read(data.file("Solutions/SolutionCachelist.plist")).empty());
}

} // namespace

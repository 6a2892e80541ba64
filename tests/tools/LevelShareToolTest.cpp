#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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
        int out[2];
        ASSERT_EQ(0, pipe(out));
        m_server = fork();
        ASSERT_GE(m_server, 0);
        if (m_server == 0)
        {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            const std::string binary = std::string(LU4M_BIN_DIR) + "/level-server";
            const std::string seed = std::string(LU4M_CHAPTER_LEVELS_DIR) + "/03_Treehouse";
            execl(binary.c_str(), binary.c_str(), "--root", root.path().c_str(), "--seed", seed.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        char c = 0;
        while (read(out[0], &c, 1) == 1 && c != '\n')
            base += c;
        close(out[0]);
        ASSERT_EQ(0u, base.find("http://127.0.0.1:")) << base;
        servers = temp.write("servers.txt", "level_server = " + base + "\n");
    }

    void TearDown() override
    {
        if (m_server > 0)
        {
            kill(m_server, SIGTERM);
            waitpid(m_server, nullptr, 0);
        }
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

    test::TempDir root;
    test::TempDir data;
    test::TempDir temp;
    std::string base;
    std::string servers;
    std::string output;
    std::string errors;

private:
    pid_t m_server = -1;
};

TEST_F(LevelShareTool, UploadedLevelComesBackByteForByte)
{
    ASSERT_EQ(0, share("upload " + ChapterLevel + " --title Snip --author Ann --public")) << output << errors;
    const std::vector<std::string> reports = lines(output);
    ASSERT_EQ(2u, reports.size()) << output;
    EXPECT_EQ("NameCheck", member(reports[0], "kind"));
    EXPECT_EQ("completed", member(reports[1], "outcome"));
    const std::string url = member(reports[1], "url");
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
}

TEST_F(LevelShareTool, FeaturedPackOfTheSeedIsFetchedOnce)
{
    ASSERT_EQ(0, share("pack")) << output << errors;
    const std::vector<std::string> reports = lines(output);
    ASSERT_EQ(9u, reports.size()) << output;
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ("FeaturedLevel", member(reports[i], "kind")) << reports[i];
    EXPECT_EQ("FeaturedLevelsPack", member(reports[8], "kind"));
    // The same pack again is refused: nothing new to fetch.
    EXPECT_EQ(1, share("pack"));
    ASSERT_EQ(1u, lines(output).size()) << output;
    EXPECT_EQ("failed", member(lines(output)[0], "outcome"));
}

TEST_F(LevelShareTool, FaultsOfTheServerAreReportedAsFailures)
{
    root.write("faults.txt", "/android/treehouse_across.plist 500\n");
    EXPECT_EQ(1, share("download " + base + "/android/treehouse_across.plist"));
    EXPECT_NE(std::string::npos, output.find("\"outcome\":\"failed\",\"code\":500")) << output;
    EXPECT_EQ(1, share("download " + base + "/android/nothing_here.plist"));
    EXPECT_NE(std::string::npos, output.find("\"code\":404")) << output;
    EXPECT_EQ(1, share("download file:///etc/hostname"));
    EXPECT_NE(std::string::npos, output.find("\"code\":0")) << output;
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
    EXPECT_NE(std::string::npos, lines(output).at(1).find("\"code\":304")) << output;
}

} // namespace

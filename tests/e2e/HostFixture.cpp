/*
 * Runs the desktop host as a child process and gives tests its results. The free functions build
 * script lines, which a test joins into a file and passes to runHost. Each run replaces output and
 * log, which find then searches, while pictures and data files are read back from the temp folder.
 * Runs of one fixture share that data folder, so a later run sees the progress of an earlier one.
 */
#include "HostFixture.h"

#include "crypto/KeyStore.h"
#include "io/AppDataInputStream.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace e2e
{

namespace
{

Lines linesOf(const std::string& text)
{
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
    {
        lines.push_back(line);
    }
    return lines;
}

} // namespace

// The finger stays down for three frames: tapAt(58, 512, 540) gives "58 touch down 512 540" and
// "61 touch up 512 540".
std::string tapAt(int frame, int x, int y)
{
    const std::string point = " " + std::to_string(x) + " " + std::to_string(y) + "\n";
    return std::to_string(frame) + " touch down" + point + std::to_string(frame + 3) + " touch up" + point;
}

std::string afterMainMenu()
{
    return "wait FlurryAgent.onEvent Loading Time - Splash to Menu\n";
}

std::string afterDataFile(const std::string& name)
{
    return "wait file " + name + "\n";
}

// The shell splits the arguments, so one string can carry several options. LU4M_SERVERS is set
// only when the test has named a servers file.
int HostFixture::runHost(const std::string& arguments, const std::string& assets)
{
    // JNI checking on in the host's JVM too: the library's calls must pass it.
    const std::string command = (servers.empty() ? std::string() : "LU4M_SERVERS='" + servers + "' ") +
                                "JAVA_TOOL_OPTIONS='-Xcheck:jni -Dlu4m.host.log=" + temp.file("host.log") +
                                " -Dlu4m.audio.device=none -Dlu4m.audio.wav=" + temp.file("sound.wav") +
                                "' " + launcher + " " + std::string(LU4M_BIN_DIR) +
                                "/lu4m-host --headless --assets " + assets + " --data-dir " +
                                temp.file("data") + " " + arguments + " >" + temp.file("host.out") + " 2>&1";
    const int status = std::system(command.c_str());
    output = test::TempDir::read(temp.file("host.out"));
    log = linesOf(test::TempDir::read(temp.file("host.log")));
    // A JNI complaint fails the test even when the host exits with 0.
    EXPECT_EQ(output.find("in native method"), std::string::npos) << output;
    // system() returns a wait status, not the exit code; -1 marks a run that did not exit
    // normally, so it can't pass for success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// At 16.667 ms a frame, 60 frames make about one second.
int HostFixture::runPacedScript(const std::string& script, int frames)
{
    const std::string file = temp.write("script.txt", script);
    return runHost("--frame-time 16.667 --fps 60 --frames " + std::to_string(frames) + " --script " + file);
}

std::string HostFixture::shot(int frame, const std::string& name) const
{
    return std::to_string(frame) + " screenshot " + temp.file(name + ".png") + "\n";
}

test::Picture HostFixture::picture(const std::string& name) const
{
    return test::Picture::fromPng(temp.file(name + ".png"));
}

// The search includes the line at from, so continuing past a match needs its index plus one. A
// negative from, such as the -1 of an earlier miss, searches the whole log again.
int HostFixture::find(const std::string& prefix, int from) const
{
    for (int i = std::max(from, 0); i < static_cast<int>(log.size()); ++i)
    {
        if (log[i].rfind(prefix, 0) == 0)
        {
            return i;
        }
    }
    return -1;
}

bool HostFixture::loadDataFile(const std::string& name, Containers::DataDictionary& into) const
{
    return loadPlist(temp.file("data"), name, into);
}

bool loadAssetKeys()
{
    return crypto::KeyStore::load(
        test::TempDir::read(std::string(LU4M_ASSET_TREE) + "/config/keys.txt").c_str());
}

bool loadPlist(const std::string& folder, const std::string& name, Containers::DataDictionary& into)
{
    if (!loadAssetKeys())
    {
        return false;
    }
    // The root path is static state shared by the whole process, so it is set for this load alone
    // and reset whether or not the load succeeds.
    io::AppDataInputStream::setRootPath(folder.c_str());
    const bool loaded = into.Load(name.c_str(), false);
    io::AppDataInputStream::setRootPath("");
    return loaded;
}

} // namespace e2e

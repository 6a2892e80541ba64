// Runs the level-sharing transfers of the game's sharing manager against the configured level server;
// the manager stores what arrives in a data folder as the game does:
//
//   level-share --data-dir D [--keys FILE] upload LEVEL [--title T] [--author A] [--public]
//   level-share --data-dir D [--keys FILE] download URL
//   level-share --data-dir D [--keys FILE] pack
//   level-share --data-dir D [--keys FILE] solutions LOCATION LEVEL
//
// The server's address comes from the project's servers file, whose settings a file that
// $LU4M_SERVERS names replaces.
// Each report of the manager but the begins is printed as a JSON line ("op", "kind", "report", "outcome",
// "url", "file", and "error" for a refusal); the exit status is 0 only when every report was a completion.

#include "common/HostCall.h"
#include "common/HostRenderer.h"
#include "common/ReplacingWrite.h"
#include "common/ToolOptions.h"
#include "crypto/KeyStore.h"
#include "io/AppData.h"
#include "io/AppDataInputStream.h"
#include "io/AppDataOutputStream.h"
#include "play/ImageData.h"
#include "sharing/DownloadOperation.h"
#include "sharing/SharingManager.h"
#include "sharing/UploadOperation.h"
#include "world/LevelLayoutUtils.h"
#include "world/levels/LevelLayout.h"
#include "world/progress/AppConfig.h"
#include "world/progress/SerializationUtils.h"

#include <cJSON.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// Size in pixels of the generated picture. At four bytes a pixel it fills 527 * 333 * 4 = 701964
// bytes, and the same two constants go into the ImageData, so buffer and stated size cannot drift
// apart.
const int PictureWidth = 527;
const int PictureHeight = 333;
// Passed to DownloadSolutionList together with a start argument of 0; the tool makes that one
// request and does not ask for further pages itself.
const int SolutionPageSize = 10;
// At most 10 s, in steps of 10 ms, for the workers to return at the end.
const int FinishWaitSteps = 1000;
// A bare file name, because LoadPlist is given a name under the data root rather than a path. The
// level to upload is copied there, loaded and removed again.
const char* const StagedLevel = "level-share-upload.plist";

using tools::ToolError;
using tools::ToolOptions;

// Prints the manager's reports as they come and tells the main thread when the job is over.
class Reports : public SharingManagerDelegate
{
public:
    // Must be the folder that the stream roots point to, since Downloaded looks for the stored
    // files below it.
    explicit Reports(const fs::path& dataDir) : m_dataDir(dataDir) {}

    // Upload reports
    void LevelUploadCompleted(const UploadOperation* operation) override
    {
        // Upload handlers need no Finish of their own: a run uploads one thing, so Uploaded ends
        // the wait itself.
        Uploaded("Level", operation, true);
    }
    void LevelUploadFailed(const UploadOperation* operation) override { Uploaded("Level", operation, false); }
    void SolutionUploadCompleted(const UploadOperation* operation) override
    {
        Uploaded("Solution", operation, true);
    }
    void SolutionUploadFailed(const UploadOperation* operation) override
    {
        Uploaded("Solution", operation, false);
    }

    // Download reports
    void LevelDownloadCompleted(const DownloadOperation* operation) override
    {
        Downloaded("Level", "LevelDownloadCompleted", operation, zq::AppConfig::DownloadedDir, true);
        Finish();
    }
    void LevelDownloadFailed(const DownloadOperation* operation) override
    {
        // A null folder makes the line carry a null "file", as a failed transfer has no stored
        // file to name.
        Downloaded("Level", "LevelDownloadFailed", operation, nullptr, false);
        Finish();
    }
    // A refusal comes without an operation, so there is no address or file to print. It counts as
    // a failure and ends the job. Any value other than ErrorLocationFull is printed as
    // ErrorAlreadyDownloaded.
    void LevelDownloadError(ErrorType error) override
    {
        Print("download", "Level", "LevelDownloadError", false, "", "",
              error == ErrorLocationFull ? "ErrorLocationFull" : "ErrorAlreadyDownloaded");
        Finish();
    }
    void FeaturedLevelDownloadCompleted(const DownloadOperation* operation) override
    {
        // Reports on single levels of the pack do not end the wait; the report on the pack as a
        // whole does.
        Downloaded("FeaturedLevel", "FeaturedLevelDownloadCompleted", operation, zq::AppConfig::FeaturedDir,
                   true);
    }
    void FeaturedLevelDownloadFailed(const DownloadOperation* operation) override
    {
        Downloaded("FeaturedLevel", "FeaturedLevelDownloadFailed", operation, nullptr, false);
    }
    void FeaturedLevelsPackDownloadCompleted(const DownloadOperation* operation) override
    {
        Downloaded("FeaturedLevelsPack", "FeaturedLevelsPackDownloadCompleted", operation, nullptr, true);
        Finish();
    }
    void FeaturedLevelsPackDownloadFailed(const DownloadOperation* operation) override
    {
        // The pack's failure ends the job just as its completion does, otherwise Wait would block
        // for good.
        Downloaded("FeaturedLevelsPack", "FeaturedLevelsPackDownloadFailed", operation, nullptr, false);
        Finish();
    }
    void SolutionListDownloadCompleted(const DownloadOperation* operation) override
    {
        Downloaded("SolutionList", "SolutionListDownloadCompleted", operation, nullptr, true);
        // With an empty list no solution report will follow to end the wait, so it ends here.
        // Otherwise the job goes on until a solution report finds the queue empty.
        if (operation->GetSolutions().size() == 0)
            Finish();
    }
    void SolutionListDownloadFailed(const DownloadOperation* operation) override
    {
        Downloaded("SolutionList", "SolutionListDownloadFailed", operation, nullptr, false);
        Finish();
    }
    void SolutionDownloadCompleted(const DownloadOperation* operation) override
    {
        Downloaded("Solution", "SolutionDownloadCompleted", operation, zq::AppConfig::SolutionsDir, true);
        // Only a report that finds the queue empty ends the job. The failure handler makes the
        // same test, so the wait also ends when the last solution fails.
        if (operation->IsQueueEmpty())
            Finish();
    }
    void SolutionDownloadFailed(const DownloadOperation* operation) override
    {
        Downloaded("Solution", "SolutionDownloadFailed", operation, nullptr, false);
        if (operation->IsQueueEmpty())
            Finish();
    }

    // True when every report was a completion.
    bool Wait()
    {
        // Blocks without a time limit until Finish has run. The predicate covers a report that
        // arrives before the wait begins: m_done is then already true and the call returns at
        // once.
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_done; });
        return m_allCompleted;
    }

private:
    // Call it after Print: once m_done is set the main thread may read m_allCompleted, and a
    // failure recorded later would be missed. It takes the mutex itself, and a std::mutex cannot
    // be locked twice by one thread, so the caller must not hold it.
    void Finish()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
        m_changed.notify_all();
    }

    // Builds the report name from the kind, so "Level" with completed set gives
    // "LevelUploadCompleted". The temporary string behind c_str() lives until the Print call
    // returns. The address is taken from the operation only on completion; a failure prints null.
    void Uploaded(const char* kind, const UploadOperation* operation, bool completed)
    {
        Print("upload", kind,
              completed ? (std::string(kind) + "UploadCompleted").c_str()
                        : (std::string(kind) + "UploadFailed").c_str(),
              completed, completed ? operation->GetUploadLevelInfo().url.c_str() : "", "", "");
        Finish();
    }

    // The stored file is named when it is in the folder.
    void Downloaded(const char* kind, const char* report, const DownloadOperation* operation,
                    const char* folder, bool completed)
    {
        const DowloadLevelInfo& info = operation->GetDowloadLevelInfo();
        // Mirrors the layout of the data folder: root, then the folder for this kind of download,
        // then the file name. Without a folder the path stays empty and the test of folder below
        // skips the file system check.
        const fs::path file = folder ? m_dataDir / folder / info.fileName.c_str() : fs::path();
        Print("download", kind, report, completed, info.fileUrl.c_str(),
              folder && info.fileName.length() > 0 && fs::is_regular_file(file) ? file.string() : "", "");
    }

    // Prints one report as a JSON line and folds its outcome into the result. The line is built
    // outside the lock; only the output and the flag need it, so that lines from different threads
    // do not mix.
    void Print(const char* op, const char* kind, const char* report, bool completed, const std::string& url,
               const std::string& file, const std::string& error)
    {
        cJSON* const line = cJSON_CreateObject();
        cJSON_AddStringToObject(line, "op", op);
        cJSON_AddStringToObject(line, "kind", kind);
        cJSON_AddStringToObject(line, "report", report);
        cJSON_AddStringToObject(line, "outcome", completed ? "completed" : "failed");
        // The keys "url" and "file" are present in every line, with null for an empty value, while
        // "error" appears only when there is one. A reader can therefore rely on the first two.
        cJSON_AddItemToObject(line, "url",
                              url.empty() ? cJSON_CreateNull() : cJSON_CreateString(url.c_str()));
        cJSON_AddItemToObject(line, "file",
                              file.empty() ? cJSON_CreateNull() : cJSON_CreateString(file.c_str()));
        if (!error.empty())
            cJSON_AddStringToObject(line, "error", error.c_str());
        char* const printed = cJSON_PrintUnformatted(line);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            std::printf("%s\n", printed);
            // Flushed line by line, so that a program reading through a pipe sees each report when
            // it happens.
            std::fflush(stdout);
            // Once false it stays false: one failed solution among several completed ones is
            // enough for exit status 1.
            m_allCompleted = m_allCompleted && completed;
        }
        // The text was allocated by cJSON and has to go back through its own free function.
        // Deleting the object also frees the items added to it.
        cJSON_free(printed);
        cJSON_Delete(line);
    }

    fs::path m_dataDir;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_done = false;
    bool m_allCompleted = true;
};

// A picture of the editor's screenshot size: a gradient, so that the thumbnails show what was cut.
std::vector<unsigned char> picture()
{
    // Rows follow each other without padding, four bytes to a pixel.
    std::vector<unsigned char> pixels(static_cast<size_t>(PictureWidth) * PictureHeight * 4);
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x)
        {
            // The pixel at x = 1, y = 2 starts at byte (2 * 527 + 1) * 4 = 4220. The cast widens
            // the product before it is used as an index.
            unsigned char* const pixel = &pixels[(static_cast<size_t>(y) * PictureWidth + x) * 4];
            // The first channel grows down the picture and the third to the right. Integer
            // division keeps both in a byte: the last row gives 255 * 332 / 333 = 254.
            pixel[0] = static_cast<unsigned char>(255 * y / PictureHeight);
            pixel[1] = static_cast<unsigned char>(128);
            pixel[2] = static_cast<unsigned char>(255 * x / PictureWidth);
            pixel[3] = 255;
        }
    return pixels;
}

// Returns 2 so that a wrong command line can be told from a failed transfer, which gives 1.
int usage()
{
    std::fputs(
        "usage: level-share --data-dir D [--keys FILE] upload LEVEL [--title T] [--author A] [--public]\n"
        "       level-share --data-dir D [--keys FILE] download URL | pack | solutions LOCATION LEVEL\n"
        "The level server's address comes from the servers file; a file $LU4M_SERVERS names\n"
        "replaces its settings.\n",
        stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string dataDir;
    std::string keys = LU4M_KEYS_FILE;
    std::vector<std::string> words;
    std::string title;
    std::string author;
    bool haveTitle = false;
    bool haveAuthor = false;
    bool isPublic = false;
    // Parsing has its own try block: a ToolError here leads to the usage text and status 2,
    // whereas one thrown further down is reported as a message with status 1.
    try
    {
        ToolOptions line(argc, argv);
        while (line.more())
        {
            // Words that are not options are collected wherever they stand, so options may come
            // before or after the command. The two have flags record that an option was given,
            // which lets an explicitly empty title replace the level's own.
            if (!line.atOption())
                words.push_back(line.next());
            else if (line.take("--title", title))
                haveTitle = true;
            else if (line.take("--author", author))
                haveAuthor = true;
            else if (line.take("--public"))
                isPublic = true;
            else if (!(line.take("--data-dir", dataDir) || line.take("--keys", keys)))
                return usage();
        }
    }
    catch (const ToolError&)
    {
        return usage();
    }
    // Each command is accepted only with its exact number of words, so the indexing of words
    // further down stays in range.
    const bool known = !words.empty() && ((words[0] == "upload" && words.size() == 2) ||
                                          (words[0] == "download" && words.size() == 2) ||
                                          (words[0] == "pack" && words.size() == 1) ||
                                          (words[0] == "solutions" && words.size() == 3));
    if (dataDir.empty() || !known)
        return usage();
    try
    {
        if (!crypto::KeyStore::load(ToolOptions::readFile(keys).c_str()))
            throw ToolError("keys file " + keys + " holds no valid keys");
        const std::string servers = LU4M_SERVERS_FILE;
        // The project's settings are loaded before the override, so that the file named by the
        // environment has the last word.
        if (!zq::AppConfig::LoadServers(ToolOptions::readFile(servers).c_str(), true))
            throw ToolError("servers file " + servers + " is not a valid servers file");
        if (!zq::AppConfig::LoadServersOverride())
            throw ToolError(std::string("the servers file named by ") + zq::AppConfig::ServersVariable +
                            " is unreadable or not a valid servers file");
        fs::create_directories(dataDir);
        // Made absolute so that the stream roots, the renderer and the printed file paths do not
        // depend on the working directory.
        const fs::path data = fs::absolute(dataDir);
        // The roots come before the CreateDirectory calls, which are given only folder names
        // relative to them.
        io::AppDataInputStream::setRootPath(data.string().c_str());
        io::AppDataOutputStream::setRootPath(data.string().c_str());
        for (const char* const folder :
             {zq::AppConfig::DownloadedDir, zq::AppConfig::FeaturedDir, zq::AppConfig::SolutionsDir})
            io::AppData::CreateDirectory(folder);
        const fs::path assets = data / ".assets";
        fs::create_directories(assets);
        // Declared before the HostCall that uses it, and so destroyed after it.
        const tools::HostRenderer renderer(assets.string(), data.string());
        const tools::HostCall call(renderer);

        SharingManager& sharing = *SharingManager::Instance();
        Reports reports(data);
        // Registered for both groups of reports before any transfer starts, so that even an
        // immediate refusal is seen by Wait.
        sharing.AddDelegate(&reports, SharingManager::DelegateUpload);
        sharing.AddDelegate(&reports, SharingManager::DelegateDownload);
        // Declared outside the branch because ImageData holds only a bare pointer to the pixels;
        // here the buffer outlives the wait for the workers.
        std::vector<unsigned char> pixels;
        if (words[0] == "upload")
        {
            tools::WriteReplacing(data / StagedLevel, ToolOptions::readFile(words[1]));
            const std::unique_ptr<zq::LevelLayout> layout = std::make_unique<zq::LevelLayout>();
            const bool loaded = zq::LevelLayoutUtils::LoadPlist(StagedLevel, *layout, -1, false);
            // Removed before the result is tested, so that a refused level leaves no staged copy
            // in the data folder either.
            fs::remove(data / StagedLevel);
            if (!loaded)
                throw ToolError(words[1] +
                                ": not a level the game loads (wrong key, damaged file, or refused content)");
            pixels = picture();
            zq::ImageData image;
            image.width = PictureWidth;
            image.height = PictureHeight;
            image.pixels = pixels.data();
            sharing.UploadLevel(image, *layout, haveTitle ? title.c_str() : layout->title, "android",
                                haveAuthor ? author.c_str() : layout->authorName, isPublic);
        }
        else if (words[0] == "download")
            sharing.DownloadLevel(words[1].c_str());
        else if (words[0] == "solutions")
            sharing.DownloadSolutionList(words[1].c_str(), words[2].c_str(), 0, SolutionPageSize, false);
        else
            sharing.DownloadFeaturedLevelsPack();
        // The transfer calls above only start the job; the outcome arrives through the delegate.
        const bool allCompleted = reports.Wait();
        // The operations go once their workers have returned, so that none is cut off at exit.
        for (int i = 0; i < FinishWaitSteps && !sharing.ClearFinished(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The manager was given the address of a local object, so both registrations are withdrawn
        // before that object goes out of scope.
        sharing.RemoveDelegate(&reports, SharingManager::DelegateUpload);
        sharing.RemoveDelegate(&reports, SharingManager::DelegateDownload);
        // Making a folder completes the deletes asked before, such as those of a replaced pack.
        io::AppData::CreateDirectory(zq::AppConfig::FeaturedDir);
        // Cleared only after the CreateDirectory call above, which still needs the data root.
        io::AppDataInputStream::setRootPath("");
        io::AppDataOutputStream::setRootPath("");
        return allCompleted ? 0 : 1;
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "level-share: %s\n", error.what());
        return 1;
    }
}

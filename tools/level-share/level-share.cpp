// Runs the level-sharing operations against the configured level server and stores what arrives in a
// data folder:
//
//   level-share --data-dir D [--keys FILE] upload LEVEL [--title T] [--author A] [--public]
//   level-share --data-dir D [--keys FILE] download URL
//   level-share --data-dir D [--keys FILE] pack
//   level-share --data-dir D [--keys FILE] solutions LOCATION LEVEL
//
// The server's address comes from the project's servers file, whose settings a file that
// $LU4M_SERVERS names replaces.
// Each report is printed as a JSON line ("op", "kind", "outcome", "code", "url", "file"); the exit status
// is 0 only when every report was a completion.

#include "common/HostCall.h"
#include "common/HostRenderer.h"
#include "common/ReplacingWrite.h"
#include "crypto/KeyStore.h"
#include "io/AppDataInputStream.h"
#include "play/ImageData.h"
#include "sharing/DownloadOperation.h"
#include "sharing/DownloadOperationDelegate.h"
#include "sharing/UploadOperation.h"
#include "sharing/UploadOperationDelegate.h"
#include "world/LevelLayoutUtils.h"
#include "world/levels/LevelLayout.h"
#include "world/progress/AppConfig.h"
#include "world/progress/SerializationUtils.h"

#include <cJSON.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

const int PictureWidth = 527;
const int PictureHeight = 333;
const int SolutionPageSize = 10;
const char* const StagedLevel = "level-share-upload.plist";
const char* const PackHashFile = "featured-pack.hash";

struct ToolError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ToolError("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string text(const lang::Array<unsigned char>& bytes)
{
    return std::string(reinterpret_cast<const char*>(bytes.data()), static_cast<size_t>(bytes.size()));
}

const char* downloadKind(DownloadOperation::Kind kind)
{
    static const char* const names[] = {"Level", "Solution", "SolutionList", "FeaturedLevel", "FeaturedLevelsPack"};
    return names[kind];
}

const char* uploadKind(UploadOperation::Kind kind)
{
    static const char* const names[] = {"Level", "Solution", "NameCheck", "None"};
    return names[kind];
}

// Prints the reports as they come and tells the main thread when the job is over.
class Reports : public UploadOperationDelegate, public DownloadOperationDelegate
{
public:
    explicit Reports(const fs::path& dataDir) : m_dataDir(dataDir) {}

    // Upload reports
    void NameFilteringCompleted(const UploadOperation* operation) override
    {
        Print("upload", uploadKind(operation->GetKind()), true, 200, "", "");
        // The checked names move into a second operation, which uploads them.
        m_upload = std::make_unique<UploadOperation>();
        m_upload->SetDelegate(this);
        m_upload->TransferLevelInfo(*const_cast<UploadOperation*>(operation));
        m_upload->UploadLevel();
    }
    void UploadOperationCompleted(const UploadOperation* operation, long code) override
    {
        Print("upload", uploadKind(operation->GetKind()), true, code, operation->GetUploadLevelInfo().url.c_str(), "");
        Finish();
    }
    void UploadOperationFailed(const UploadOperation* operation, long code) override
    {
        Print("upload", uploadKind(operation->GetKind()), false, code, "", "");
        Finish();
    }

    // Download reports
    void DownloadOperationCompleted(const DownloadOperation* operation, long code) override
    {
        const DowloadLevelInfo& info = operation->GetDowloadLevelInfo();
        std::string file;
        switch (operation->GetKind())
        {
        case DownloadOperation::Level:
            file = Store(zq::AppConfig::DownloadedDir, info);
            break;
        case DownloadOperation::FeaturedLevel:
            file = Store(zq::AppConfig::FeaturedDir, info);
            break;
        case DownloadOperation::Solution:
            if (code != 304)
            {
                file = Store(zq::AppConfig::SolutionsDir, info);
                tools::WriteReplacing(m_dataDir / zq::AppConfig::SolutionsDir / (std::string(info.fileName.c_str()) + ".cache"),
                         std::string(info.lastModified.c_str()) + "\n" + info.eTag.c_str());
            }
            break;
        case DownloadOperation::FeaturedLevelsPack:
            tools::WriteReplacing(m_dataDir / zq::AppConfig::FeaturedDir / PackHashFile, operation->GetFeaturedLevelsHash().c_str());
            break;
        case DownloadOperation::SolutionList:
            break;
        }
        Print("download", downloadKind(operation->GetKind()), true, code, info.fileUrl.c_str(), file);
        Next(*operation, true);
    }
    void DownloadOperationFailed(const DownloadOperation* operation, long code) override
    {
        Print("download", downloadKind(operation->GetKind()), false, code,
              operation->GetDowloadLevelInfo().fileUrl.c_str(), "");
        Next(*operation, false);
    }

    // True when every report was a completion.
    bool Wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_done; });
        return m_allCompleted;
    }

private:
    // The file and its thumbnail as they arrived; the stored file's path.
    std::string Store(const char* folder, const DowloadLevelInfo& info)
    {
        const fs::path file = m_dataDir / folder / info.fileName.c_str();
        tools::WriteReplacing(file, text(info.fileData));
        tools::WriteReplacing(m_dataDir / folder / info.thumbnailFileName.c_str(), text(info.thumbnailData));
        return file.string();
    }

    // Whether the job goes on after this report.
    void Next(const DownloadOperation& operation, bool completed)
    {
        switch (operation.GetKind())
        {
        case DownloadOperation::Level:
        case DownloadOperation::FeaturedLevelsPack:
            Finish();
            break;
        case DownloadOperation::SolutionList:
            if (!completed || operation.GetSolutions().size() == 0)
                Finish();
            break;
        case DownloadOperation::Solution:
            if (operation.IsQueueEmpty())
                Finish();
            break;
        case DownloadOperation::FeaturedLevel:
            break;
        }
    }

    void Print(const char* op, const char* kind, bool completed, long code, const std::string& url,
               const std::string& file)
    {
        cJSON* const line = cJSON_CreateObject();
        cJSON_AddStringToObject(line, "op", op);
        cJSON_AddStringToObject(line, "kind", kind);
        cJSON_AddStringToObject(line, "outcome", completed ? "completed" : "failed");
        cJSON_AddNumberToObject(line, "code", static_cast<double>(code));
        cJSON_AddItemToObject(line, "url", url.empty() ? cJSON_CreateNull() : cJSON_CreateString(url.c_str()));
        cJSON_AddItemToObject(line, "file", file.empty() ? cJSON_CreateNull() : cJSON_CreateString(file.c_str()));
        char* const printed = cJSON_PrintUnformatted(line);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            std::printf("%s\n", printed);
            std::fflush(stdout);
            m_allCompleted = m_allCompleted && completed;
        }
        cJSON_free(printed);
        cJSON_Delete(line);
    }

    void Finish()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
        m_changed.notify_all();
    }

    fs::path m_dataDir;
    std::unique_ptr<UploadOperation> m_upload;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_done = false;
    bool m_allCompleted = true;
};

// A picture of the editor's screenshot size: a gradient, so that the thumbnails show what was cut.
std::vector<unsigned char> picture()
{
    std::vector<unsigned char> pixels(static_cast<size_t>(PictureWidth) * PictureHeight * 4);
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x)
        {
            unsigned char* const pixel = &pixels[(static_cast<size_t>(y) * PictureWidth + x) * 4];
            pixel[0] = static_cast<unsigned char>(255 * y / PictureHeight);
            pixel[1] = static_cast<unsigned char>(128);
            pixel[2] = static_cast<unsigned char>(255 * x / PictureWidth);
            pixel[3] = 255;
        }
    return pixels;
}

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
    for (int i = 1; i < argc; ++i)
    {
        const std::string word = argv[i];
        const bool valued = word == "--data-dir" || word == "--keys" || word == "--title" || word == "--author";
        if (valued && i + 1 >= argc)
            return usage();
        if (word == "--data-dir")
            dataDir = argv[++i];
        else if (word == "--keys")
            keys = argv[++i];
        else if (word == "--title")
            title = argv[++i], haveTitle = true;
        else if (word == "--author")
            author = argv[++i], haveAuthor = true;
        else if (word == "--public")
            isPublic = true;
        else if (word.compare(0, 2, "--") == 0)
            return usage();
        else
            words.push_back(word);
    }
    const bool known = !words.empty() && ((words[0] == "upload" && words.size() == 2) ||
                                          (words[0] == "download" && words.size() == 2) ||
                                          (words[0] == "pack" && words.size() == 1) ||
                                          (words[0] == "solutions" && words.size() == 3));
    if (dataDir.empty() || !known)
        return usage();
    try
    {
        if (!crypto::KeyStore::load(readAll(keys).c_str()))
            throw ToolError("keys file " + keys + " holds no valid keys");
        const std::string servers = LU4M_SERVERS_FILE;
        if (!zq::AppConfig::LoadServers(readAll(servers).c_str(), true))
            throw ToolError("servers file " + servers + " is not a valid servers file");
        if (!zq::AppConfig::LoadServersOverride())
            throw ToolError(std::string("the servers file named by ") + zq::AppConfig::ServersVariable +
                            " is unreadable or not a valid servers file");
        fs::create_directories(dataDir);
        const fs::path data = fs::absolute(dataDir);
        io::AppDataInputStream::setRootPath(data.string().c_str());
        const fs::path assets = data / ".assets";
        fs::create_directories(assets);
        const tools::HostRenderer renderer(assets.string(), data.string());
        const tools::HostCall call(renderer);

        Reports reports(data);
        std::unique_ptr<UploadOperation> check;
        std::unique_ptr<DownloadOperation> download;
        std::vector<unsigned char> pixels;
        if (words[0] == "upload")
        {
            tools::WriteReplacing(data / StagedLevel, readAll(words[1]));
            const std::unique_ptr<zq::LevelLayout> layout = std::make_unique<zq::LevelLayout>();
            const bool loaded = zq::LevelLayoutUtils::LoadPlist(StagedLevel, *layout, -1, false);
            fs::remove(data / StagedLevel);
            if (!loaded)
                throw ToolError(words[1] + ": not a level the game loads (wrong key, damaged file, or refused content)");
            pixels = picture();
            zq::ImageData image;
            image.width = PictureWidth;
            image.height = PictureHeight;
            image.pixels = pixels.data();
            check = std::make_unique<UploadOperation>();
            check->SetDelegate(&reports);
            check->CreateLevelOperation(image, *layout, haveTitle ? title.c_str() : layout->title, "android",
                                        haveAuthor ? author.c_str() : layout->authorName, isPublic);
            check->FilterLevelName();
        }
        else
        {
            download = std::make_unique<DownloadOperation>(1);
            download->SetDelegate(&reports);
            if (words[0] == "download")
                download->DownloadLevel(words[1].c_str());
            else if (words[0] == "solutions")
                download->DownloadSolutionList(words[1].c_str(), words[2].c_str(), 0, SolutionPageSize, false);
            else
            {
                std::ifstream stored(data / zq::AppConfig::FeaturedDir / PackHashFile);
                std::string hash;
                std::getline(stored, hash);
                download->DownloadFeaturedLevelsPack(hash.c_str());
            }
        }
        const bool allCompleted = reports.Wait();
        // The operations end their workers before the host objects go.
        check.reset();
        download.reset();
        io::AppDataInputStream::setRootPath("");
        return allCompleted ? 0 : 1;
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "level-share: %s\n", error.what());
        return 1;
    }
}

#pragma once

#include <atomic>
#include <map>
#include <string>
#include <vector>

namespace tools
{

// A stand-in level server for the tests and the desktop, on 127.0.0.1 only: it checks names, takes
// uploads it can decipher and parse, serves the stored files with their thumbnails and conditional
// requests, the featured pack and the friends' solution lists. Every request is a JSON line in
// "ROOT/requests.log"; a path listed in "ROOT/faults.txt" ("PATH STATUS", "PATH delay MS" or "PATH body
// FILE") gets that status, delay, or the bytes of the file under ROOT with 200. The keys must be in the key
// store.
class LevelServer
{
public:
    // Listens on the port (0: any free one); std::runtime_error when it cannot.
    LevelServer(const std::string& root, int port);
    ~LevelServer();
    LevelServer(const LevelServer&) = delete;
    LevelServer& operator=(const LevelServer&) = delete;

    // "http://127.0.0.1:PORT".
    std::string BaseUrl() const;
    // Stores the level files of a folder as player "android" with their base names as uuids, and lists
    // them in name order as the featured pack. std::runtime_error for a file name unfit for a uuid.
    void Seed(const std::string& folder);
    // Answers one connection after another until stop is set.
    void Serve(const std::atomic<bool>& stop);

    struct Request
    {
        std::string method;
        std::string target;
        std::string path;
        std::map<std::string, std::string> query;
        std::map<std::string, std::string> headers;
        std::string body;
    };

    struct Reply
    {
        int status = 200;
        std::string contentType = "application/json";
        std::string headers;
        std::string body;
    };

    // What the server answers to one request, with the log line's fields filled in.
    Reply Answer(const Request& request);

private:
    struct Log
    {
        std::vector<std::string> parts;
        std::string hash;
        bool hashChecked = false;
        bool hashValid = false;
        std::string url;
    };

    Reply NameCheck(const Request& request, Log& log);
    Reply Upload(const Request& request, Log& log);
    Reply FeaturedPack();
    Reply SolutionList(const Request& request);
    Reply File(const Request& request);
    Reply Thumbnail(const std::string& player, const std::string& uuid, int size);
    void Record(const Request& request, const Reply& reply, const Log& log);

    std::string m_root;
    int m_listener;
    int m_port;
    unsigned m_uploads;
};

} // namespace tools

/*
 * Serves a small HTTP service on the loopback address, one connection at a time, out of ordinary
 * files below a root folder. Serve accepts a connection, readRequest parses it, and Answer picks
 * an operation by method and path, applies the overrides in faults.txt and logs the outcome before
 * Serve sends the reply. The operations meet only in the root folder: Seed and Upload write levels
 * there, and FeaturedPack, SolutionList and File read them back on each request, so a changed file
 * shows in the next reply. The listener is open from construction to destruction, and Seed must
 * have run, or featured.txt exist, for the featured pack to list anything.
 */
#include "LevelServer.h"

#include "common/Loopback.h"
#include "common/ReplacingWrite.h"
#include "common/ToolOptions.h"

#include "crypto/KeyStore.h"
#include "crypto/SHA1.h"
#include "Containers/DataDictionary.h"
#include "gr/SurfaceFormat.h"
#include "img/ImageReader.h"
#include "img/ImageWriter.h"
#include "io/ByteArrayInputStream.h"
#include "io/ByteArrayOutputStream.h"
#include "io/FileFormat.h"
#include "lang/AESUtil.h"
#include "lang/Throwable.h"
#include "sharing/HttpUtils.h"
#include "sharing/LevelSharingProtocol.h"

#include <cJSON.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace tools
{

namespace
{

// Both the folder that Seed fills and the player named in its featured.txt lines, so the two lead
// to the same files.
const char* const SeedPlayer = "android";
const char* const NewsTitle = "lu4m news marker";
// Edge lengths in pixels that File answers for; a picture name ending in another number is not
// found.
const int ThumbnailSizes[] = {65, 98, 130, 175};
// 4194304 bytes. A request announcing a longer body is refused before the body is read.
const size_t MaxRequestBytes = 4u << 20;
// The wait for each further piece of a request, not for the request as a whole.
const int ReadTimeoutMilliseconds = 5000;

// A file the store lacks reads as nothing.
std::string readFile(const fs::path& path)
{
    // The result of the read is not looked at, so a caller that must tell a missing file from an
    // empty one tests for existence itself, as File does.
    std::string bytes;
    tools::ToolOptions::readFile(path.string(), bytes);
    return bytes;
}

lang::Array<unsigned char> bytesOf(const std::string& text)
{
    lang::Array<unsigned char> bytes;
    bytes.resize(static_cast<int>(text.size()));
    std::copy(text.begin(), text.end(), bytes.begin());
    return bytes;
}

// The length is passed on because the text may be file content with zero bytes in it. The result
// has 40 digits, of which Upload keeps 20 and the ETag 16.
std::string sha1Hex(const std::string& text)
{
    lang::String data;
    data.assign(text.data(), static_cast<int>(text.size()));
    return crypto::SHA1().getHashAsHex(data).c_str();
}

// A chapter folder holds its location list and the levels' solutions beside the levels.
bool isLevelName(const std::string& stem)
{
    const std::string solution = "_solution";
    // The length test comes first because the subtraction would wrap round for a stem shorter than
    // the nine characters of the suffix.
    return stem.find("Location") == std::string::npos &&
           (stem.size() < solution.size() || stem.compare(stem.size() - solution.size(), solution.size(), solution) != 0);
}

// Guards the names that become path segments. The zero byte is looked for in the whole string
// because c_str() ends at the first one, and the shared rule would judge only what stands before
// it.
bool sharedName(const std::string& name, const char* extension = "")
{
    return HttpUtils::IsSharedName(lang::String(name.c_str()), extension) && name.find('\0') == std::string::npos;
}

// Empty pieces are kept: "/a/b" gives "", "a" and "b", and an empty text gives one empty piece.
// File counts on the empty piece before the leading slash.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t found = text.find(separator); found != std::string::npos; found = text.find(separator, start))
    {
        pieces.push_back(text.substr(start, found - start));
        start = found + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// Takes over the tree and deletes it, so a caller must not touch the value afterwards. The
// unformatted print stays on one line, which keeps requests.log at one line per request.
std::string json(cJSON* value)
{
    char* const printed = cJSON_PrintUnformatted(value);
    std::string text = printed ? printed : "null";
    cJSON_free(printed);
    cJSON_Delete(value);
    return text;
}

std::string httpDate(fs::file_time_type time)
{
    // The file clock may count from another starting point than the system clock, so the time is
    // carried over as its distance from now. HTTP dates have whole seconds, hence the cast.
    const auto system = std::chrono::time_point_cast<std::chrono::seconds>(
        time - fs::file_time_type::clock::now() + std::chrono::system_clock::now());
    const std::time_t seconds = std::chrono::system_clock::to_time_t(system);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &parts);
    return text;
}

// The fields of a multipart form, in order: name, file name and data.
struct FormField
{
    std::string name;
    std::string fileName;
    std::string data;
};

// Walks the body from one boundary to the next. A request without a boundary gives no fields, and
// a part that is cut short ends the walk with the fields read so far.
std::vector<FormField> formFields(const LevelServer::Request& request)
{
    std::vector<FormField> fields;
    const auto type = request.headers.find("content-type");
    const size_t at = type == request.headers.end() ? std::string::npos : type->second.find("boundary=");
    if (at == std::string::npos)
        return fields;
    // Everything after "boundary=" counts as the boundary; in the body it stands behind two more
    // dashes.
    const std::string boundary = "--" + type->second.substr(at + 9);
    const std::string& body = request.body;
    size_t start = body.find(boundary);
    // Two dashes right after a boundary mark the end of the form.
    while (start != std::string::npos && body.compare(start + boundary.size(), 2, "--") != 0)
    {
        // The 2 skips the line break after the boundary.
        const size_t headStart = start + boundary.size() + 2;
        const size_t headEnd = body.find("\r\n\r\n", headStart);
        // The line break before a boundary belongs to the boundary, so it is part of the search
        // and stays out of the data. Binary data such as a picture comes through unchanged.
        const size_t next = headEnd == std::string::npos ? headEnd : body.find("\r\n" + boundary, headEnd);
        if (next == std::string::npos)
            break;
        const std::string head = body.substr(headStart, headEnd - headStart);
        // Gives the text between the quotes after key=, or nothing when the part's head lacks the
        // key.
        const auto quoted = [&](const std::string& key) {
            const size_t found = head.find(key + "=\"");
            if (found == std::string::npos)
                return std::string();
            const size_t value = found + key.size() + 2;
            return head.substr(value, head.find('"', value) - value);
        };
        // The space in " name" matters: without it the search could hit the end of filename="..."
        // instead. The 4 is the length of the blank line that ends the head.
        fields.push_back({quoted(" name"), quoted("filename"), body.substr(headEnd + 4, next - headEnd - 4)});
        // Steps over the line break only, so that start is at the boundary again, as the loop
        // expects.
        start = next + 2;
    }
    return fields;
}

// The first field of that name wins. A missing field reads the same as an empty one; hasField
// tells them apart.
std::string field(const std::vector<FormField>& fields, const std::string& name)
{
    for (const FormField& f : fields)
        if (f.name == name)
            return f.data;
    return std::string();
}

bool hasField(const std::vector<FormField>& fields, const std::string& name)
{
    return std::any_of(fields.begin(), fields.end(), [&](const FormField& f) { return f.name == name; });
}

// A square JPEG of size pixels: the centre of the picture when it decodes, else one colour.
std::string squareThumbnail(const std::string& picture, const std::string& colourSource, int size)
{
    // Four bytes a pixel, preset to 0xFF. The one-colour case writes only three of them, so the
    // fourth keeps this value.
    std::vector<unsigned char> square(static_cast<size_t>(size) * size * 4, 0xFF);
    // Becomes true only after the picture has been decoded and copied; otherwise the square is
    // filled with one colour.
    bool cut = false;
    if (!picture.empty())
    {
        try
        {
            lang::Array<unsigned char> bytes = bytesOf(picture);
            io::ByteArrayInputStream in(bytes.data(), bytes.size());
            img::ImageReader reader(&in, io::FILEFORMAT_JPG);
            const int width = reader.surfaceWidth();
            const int height = reader.surfaceHeight();
            std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
            reader.readSurface(pixels.data(), width * 4, width, height,
                               gr::SurfaceFormat(gr::SurfaceFormat::SURFACE_A8R8G8B8), nullptr, gr::SurfaceFormat());
            // The largest centred square: a picture of 640 by 480 has side 480, left 80 and top 0.
            const int side = std::min(width, height);
            const int left = (width - side) / 2;
            const int top = (height - side) / 2;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                {
                    // Takes the nearest source pixel without blending. With side 480 and size 65,
                    // the last row, y = 64, reads row 64 * 480 / 65 = 472 of the square; as y
                    // stays below size, the result stays below side.
                    const size_t from = (static_cast<size_t>(top + y * side / size) * width + left + x * side / size) * 4;
                    std::memcpy(&square[(static_cast<size_t>(y) * size + x) * 4], &pixels[from], 4);
                }
            // A picture without pixels counts as not decoded.
            cut = side > 0;
        }
        catch (const lang::Throwable&)
        {
            cut = false;
        }
    }
    if (!cut)
    {
        // The colour hangs on the source text alone, so a level has the same colour in each
        // thumbnail size and on each request.
        const std::string digest = sha1Hex(colourSource);
        // Reads two hexadecimal digits as one byte: for a digest starting "3fa2", channel(0) is 63
        // and channel(1) is 162.
        const auto channel = [&](int i) { return static_cast<unsigned char>(std::stoi(digest.substr(2 * i, 2), nullptr, 16)); };
        for (size_t i = 0; i < square.size(); i += 4)
        {
            // Bytes blue, green, red: the digest's first three bytes are red, green, blue.
            square[i] = channel(2);
            square[i + 1] = channel(1);
            square[i + 2] = channel(0);
        }
    }
    io::ByteArrayOutputStream out(0);
    img::ImageWriter::writeJPG(&out, square.data(), size, size, gr::SurfaceFormat(gr::SurfaceFormat::SURFACE_A8R8G8B8),
                               90);
    return std::string(reinterpret_cast<const char*>(out.bytes().data()), static_cast<size_t>(out.size()));
}

// Collects bytes until the head and the announced body are there, then splits the target into path
// and query. Gives false for a timeout, a connection closed early or an oversized body.
bool readRequest(int connection, LevelServer::Request& request)
{
    std::string text;
    char buffer[8192];
    size_t headEnd = std::string::npos;
    size_t expected = 0;
    while (text.size() < MaxRequestBytes)
    {
        // The head is parsed once, when its closing blank line has come in. The search covers the
        // whole text again after each read, so a blank line split between two reads is still
        // found.
        if (headEnd == std::string::npos && (headEnd = text.find("\r\n\r\n")) != std::string::npos)
        {
            std::istringstream lines(text.substr(0, headEnd));
            std::string line;
            std::getline(lines, line);
            std::istringstream first(line);
            first >> request.method >> request.target;
            while (std::getline(lines, line))
            {
                // getline leaves the carriage return of the line break at the end of the line.
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                const size_t colon = line.find(':');
                if (colon == std::string::npos)
                    continue;
                std::string name = line.substr(0, colon);
                // Header names compare without regard to case, so they are stored in lower case;
                // lookups must use lower case as well.
                std::transform(name.begin(), name.end(), name.begin(), ::tolower);
                request.headers[name] = line.substr(line.find_first_not_of(' ', colon + 1) == std::string::npos
                                                        ? line.size()
                                                        : line.find_first_not_of(' ', colon + 1));
            }
            const auto length = request.headers.find("content-length");
            // Without a Content-Length the request is taken to have no body.
            expected = length == request.headers.end() ? 0 : std::strtoul(length->second.c_str(), nullptr, 10);
            if (expected > MaxRequestBytes)
                return false;
            const auto expect = request.headers.find("expect");
            // A client that sent this header may hold its body back until it gets the interim
            // answer. MSG_NOSIGNAL turns a connection closed by the client into an error instead
            // of a signal that ends the process.
            if (expected > 0 && expect != request.headers.end() && expect->second == "100-continue")
                send(connection, "HTTP/1.1 100 Continue\r\n\r\n", 25, MSG_NOSIGNAL);
        }
        // Tested before waiting, since a request that came in a single read would otherwise wait
        // for bytes that never follow.
        if (headEnd != std::string::npos && text.size() >= headEnd + 4 + expected)
            break;
        pollfd ready{connection, POLLIN, 0};
        if (poll(&ready, 1, ReadTimeoutMilliseconds) <= 0)
            return false;
        const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0)
            return false;
        text.append(buffer, static_cast<size_t>(got));
    }
    if (headEnd == std::string::npos)
        return false;
    // Bytes after the announced length are dropped.
    request.body = text.substr(headEnd + 4, expected);
    const size_t question = request.target.find('?');
    request.path = request.target.substr(0, question);
    // "num=5&x" gives num the value "5" and x an empty one. Values are kept as they stand in the
    // target, without percent-decoding.
    if (question != std::string::npos)
        for (const std::string& pair : split(request.target.substr(question + 1), '&'))
        {
            const size_t equals = pair.find('=');
            request.query[pair.substr(0, equals)] = equals == std::string::npos ? "" : pair.substr(equals + 1);
        }
    return true;
}

} // namespace

LevelServer::LevelServer(const std::string& root, int port) : m_root(root), m_listener(-1), m_port(0), m_uploads(0)
{
    // The root must exist before anything is stored or logged in it; an existing folder is kept
    // with its content.
    fs::create_directories(m_root);
    m_listener = ListenOnLoopback(port, m_port);
}

// Serve waits on this descriptor, so it must have returned before the server is destroyed.
LevelServer::~LevelServer()
{
    close(m_listener);
}

std::string LevelServer::BaseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(m_port);
}

// Copies the levels that lie directly in the folder; subfolders are not entered.
void LevelServer::Seed(const std::string& folder)
{
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".plist" && isLevelName(entry.path().stem().string()))
            files.push_back(entry.path());
    // A folder is listed in no particular order. Sorting keeps featured.txt, and with it the hash
    // of the featured pack, the same from run to run.
    std::sort(files.begin(), files.end());
    std::string featured;
    for (const fs::path& file : files)
    {
        const std::string uuid = file.stem().string();
        // Ends the seeding at the first unfit name: levels before it are already copied, but
        // featured.txt is untouched because it is written last.
        if (!sharedName(uuid))
            throw std::runtime_error("not a uuid: " + file.string());
        tools::WriteReplacing(fs::path(m_root) / SeedPlayer / (uuid + ".plist"), readFile(file));
        featured += std::string(SeedPlayer) + "/" + uuid + "\n";
    }
    // Replaces the list instead of adding to it, so after seeding a second folder only that
    // folder's levels are featured, while the files of the first remain.
    tools::WriteReplacing(fs::path(m_root) / "featured.txt", featured);
}

void LevelServer::Serve(const std::atomic<bool>& stop)
{
    while (!stop)
    {
        // Waits at most 100 milliseconds at a time, so that an idle server soon notices stop.
        pollfd ready{m_listener, POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0)
            continue;
        const int connection = accept(m_listener, nullptr, nullptr);
        if (connection < 0)
            continue;
        Request request;
        Reply reply;
        // An unreadable request never reaches Answer, so it gets its 400 without a line in
        // requests.log.
        if (readRequest(connection, request))
            reply = Answer(request);
        else
            reply = Reply{400, "text/plain", "", "bad request"};
        // The reply's own headers are pasted in as they are, so they must be empty or end with a
        // line break, as File's do.
        const std::string bytes = "HTTP/1.1 " + std::to_string(reply.status) + " " + ReasonPhrase(reply.status) +
                                  "\r\nContent-Type: " + reply.contentType + "\r\nContent-Length: " +
                                  std::to_string(reply.body.size()) + "\r\n" + reply.headers +
                                  "Connection: close\r\n\r\n" + reply.body;
        SendAll(connection, bytes);
        close(connection);
    }
}

LevelServer::Reply LevelServer::Answer(const Request& request)
{
    Log log;
    Reply reply;
    try
    {
        // The order of the tests counts: File takes whatever GET is left over, so a GET with a
        // meaning of its own must be tested before it.
        if (request.method == "POST" && request.path == LevelSharingProtocol::NameCheckPath)
            reply = NameCheck(request, log);
        else if (request.method == "POST" && request.path == LevelSharingProtocol::UploadPath)
            reply = Upload(request, log);
        else if (request.method == "GET" && request.path == std::string("/") + LevelSharingProtocol::FeaturedPackPage)
            reply = FeaturedPack();
        else if (request.method == "GET" && request.path == "/friends.php")
            reply = SolutionList(request);
        else if (request.method == "GET" && request.path.compare(0, 9, "/content/") == 0)
            reply = Reply{200, "text/html", "", std::string("<html><head><title>") + NewsTitle + "</title></head></html>"};
        else if (request.method == "GET")
            reply = File(request);
        else
            reply = Reply{404, "text/plain", "", "not found"};
    }
    catch (const std::exception&)
    {
        // A failed operation still passes through the faults and the log below.
        reply = Reply{400, "text/plain", "", "bad request"};
    }
    // Read anew for each request, so faults can be changed while the server runs. They come after
    // the operation: an upload whose reply is replaced has still been stored.
    std::istringstream faults(readFile(fs::path(m_root) / "faults.txt"));
    std::string line;
    while (std::getline(faults, line))
    {
        // Three forms are known: "/friends.php 503" sets a status, "/friends.php body x.bin" sends
        // that file of the root with status 200, and "/friends.php delay 2000" waits two seconds
        // and keeps the reply. Other lines do nothing.
        const std::vector<std::string> words = split(line, ' ');
        // The path is compared without its query. Matching lines apply in order, so a later reply
        // replaces an earlier one and a delay can be combined with either.
        if (words.size() == 2 && words[0] == request.path)
        {
            const int status = std::atoi(words[1].c_str());
            // A 304 carries no body, so that the client sees only the status.
            reply = Reply{status, "text/plain", "", status == 304 ? "" : "fault"};
        }
        else if (words.size() == 3 && words[0] == request.path && words[1] == "body")
            reply = Reply{200, "application/octet-stream", "", readFile(fs::path(m_root) / words[2])};
        else if (words.size() == 3 && words[0] == request.path && words[1] == "delay")
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(words[2].c_str())));
    }
    // Comes last, so the log shows the status that is really sent.
    Record(request, reply, log);
    return reply;
}

// The operations

LevelServer::Reply LevelServer::NameCheck(const Request& request, Log& log)
{
    // The part names are logged before the hash is judged, so a refused request shows them too.
    const std::vector<FormField> fields = formFields(request);
    for (const FormField& f : fields)
        log.parts.push_back(f.name);
    log.hash = field(fields, "hash");
    log.hashChecked = true;
    // The hash is worked out again from the fields as received, so it holds only if the client
    // hashed the same player, version and title.
    log.hashValid = log.hash == LevelSharingProtocol::Hash(field(fields, "player_id").c_str(),
                                                           field(fields, "version").c_str(),
                                                           field(fields, "title").c_str())
                                    .c_str();
    if (!log.hashValid)
        return Reply{400, "text/plain", "", "bad hash"};
    // Both names go back just as they were sent.
    cJSON* const names = cJSON_CreateObject();
    cJSON_AddStringToObject(names, "title", field(fields, "title").c_str());
    cJSON_AddStringToObject(names, "author", field(fields, "author").c_str());
    return Reply{200, "application/json", "", json(names)};
}

LevelServer::Reply LevelServer::Upload(const Request& request, Log& log)
{
    const std::vector<FormField> fields = formFields(request);
    for (const FormField& f : fields)
        log.parts.push_back(f.name);
    const bool solution = field(fields, "solution") == "1";
    const std::string player = field(fields, "player_id");
    // What the hash covers besides player and version: the location for a solution, the title for
    // a level.
    const std::string subject = solution ? field(fields, "location_slug") : field(fields, "title");
    log.hash = field(fields, "hash");
    log.hashChecked = true;
    log.hashValid = log.hash == LevelSharingProtocol::Hash(player.c_str(), field(fields, "version").c_str(),
                                                           subject.c_str())
                                    .c_str();
    const std::string level = field(fields, "plist");
    lang::Array<unsigned char> plain;
    lang::String text;
    Containers::DataDictionary parsed;
    // The level is deciphered and parsed only to see that it can be read; what gets stored is the
    // enciphered form. The text is filled only once deciphering has succeeded.
    const bool readable =
        lang::AESUtil(lang::AESUtil::KEY_LENGTH_256).decrypt(crypto::KeyStore::getFileKey(), bytesOf(level), plain) &&
        (text.assign(reinterpret_cast<const char*>(plain.data()), plain.size()), parsed.FromString(text));
    const std::string location = field(fields, "location_slug");
    const std::string levelSlug = field(fields, "level_slug");
    // Everything is judged before the first write, so a refused upload leaves no file. The picture
    // must be present but may be empty, and its thumbnails are then of one colour. Player,
    // location and level slug are checked because they become folder and file names.
    if (!log.hashValid || !readable || !sharedName(player) || !hasField(fields, "jpg") ||
        (solution && (!sharedName(location) || !sharedName(levelSlug))))
        return Reply{400, "text/plain", "", "refused"};
    fs::path stored;
    if (solution)
    {
        // The player is the file name, so a player's next solution of the same level replaces the
        // one before.
        stored = fs::path(m_root) / "solutions" / location / levelSlug / player;
        log.url = BaseUrl() + "/solutions/" + location + "/" + levelSlug + "/" + player;
    }
    else
    {
        // The counter tells apart equal uploads within one second, and the time those made after a
        // restart, when the counter begins at 0 again.
        const std::string uuid =
            sha1Hex(player + std::to_string(++m_uploads) + std::to_string(std::time(nullptr)) + level).substr(0, 20);
        stored = fs::path(m_root) / player / uuid;
        log.url = BaseUrl() + "/" + player + "/" + uuid;
    }
    // The extension is appended to the stem, and the URL in the answer carries none, so it stands
    // for level and picture alike.
    tools::WriteReplacing(stored.string() + ".plist", level);
    tools::WriteReplacing(stored.string() + ".jpg", field(fields, "jpg"));
    cJSON* const answer = cJSON_CreateObject();
    cJSON_AddStringToObject(answer, "url", log.url.c_str());
    return Reply{200, "application/json", "", json(answer)};
}

LevelServer::Reply LevelServer::FeaturedPack()
{
    const std::string listed = readFile(fs::path(m_root) / "featured.txt");
    cJSON* const pack = cJSON_CreateObject();
    // Hashes the list's text, so it follows changes to featured.txt but not to the level files
    // themselves.
    cJSON_AddStringToObject(pack, "hash", sha1Hex(listed).c_str());
    cJSON* const levels = cJSON_AddArrayToObject(pack, "levels");
    std::istringstream lines(listed);
    std::string line;
    while (std::getline(lines, line))
    {
        // A usable line is "player/uuid"; blank lines and others without exactly one slash are
        // skipped.
        const std::vector<std::string> names = split(line, '/');
        if (names.size() != 2)
            continue;
        cJSON* const level = cJSON_CreateObject();
        cJSON_AddStringToObject(level, "data_server", BaseUrl().substr(7).c_str());
        cJSON_AddStringToObject(level, "player_id", names[0].c_str());
        cJSON_AddStringToObject(level, "uuid", names[1].c_str());
        cJSON_AddItemToArray(levels, level);
    }
    return Reply{200, "application/json", "", json(pack)};
}

LevelServer::Reply LevelServer::SolutionList(const Request& request)
{
    // A missing slug becomes an empty one and goes through the same check.
    const std::string location = request.query.count("location_slug") ? request.query.at("location_slug") : "";
    const std::string level = request.query.count("level_slug") ? request.query.at("level_slug") : "";
    if (!sharedName(location) || !sharedName(level))
        return Reply{400, "text/plain", "", "bad slug"};
    // Text that is no number counts as 0, and so does a negative number. Without the parameters
    // the page is the first ten entries.
    const int offset = request.query.count("offset") ? std::max(0, std::atoi(request.query.at("offset").c_str())) : 0;
    const int count = request.query.count("num") ? std::max(0, std::atoi(request.query.at("num").c_str())) : 10;
    std::vector<std::string> players;
    const fs::path folder = fs::path(m_root) / "solutions" / location / level;
    // A level nobody has solved has no folder, and the answer is then an empty list, not an error.
    if (fs::is_directory(folder))
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".plist" && sharedName(entry.path().stem().string()))
                players.push_back(entry.path().stem().string());
    // Pages are cut by position, so the order must be the same on each request.
    std::sort(players.begin(), players.end());
    cJSON* const list = cJSON_CreateArray();
    // With 25 players, offset 10 and num 10 give the entries 10 to 19, and offset 20 gives the
    // last five.
    for (int i = offset; i < static_cast<int>(players.size()) && i < offset + count; ++i)
    {
        cJSON* const entry = cJSON_CreateObject();
        cJSON_AddStringToObject(entry, "player_id", players[i].c_str());
        // The same for each entry; the solution is not opened to find its stars.
        cJSON_AddStringToObject(entry, "stars", "3");
        cJSON_AddStringToObject(entry, "url",
                                (BaseUrl() + "/solutions/" + location + "/" + level + "/" + players[i]).c_str());
        cJSON_AddItemToArray(list, entry);
    }
    return Reply{200, "application/json", "", json(list)};
}

// Serves a level file or a thumbnail made on request. Files lying directly in the root, such as
// requests.log, are out of its reach because a path needs at least one folder.
LevelServer::Reply LevelServer::File(const Request& request)
{
    std::vector<std::string> segments = split(request.path, '/');
    // "/player/name.plist" splits into three pieces, the first one empty.
    if (segments.size() < 3 || !segments[0].empty())
        return Reply{404, "text/plain", "", "not found"};
    segments.erase(segments.begin());
    // Each folder name is checked before it joins the path; the last segment is checked below
    // together with its extension.
    for (size_t i = 0; i + 1 < segments.size(); ++i)
        if (!sharedName(segments[i]))
            return Reply{404, "text/plain", "", "not found"};
    const std::string name = segments.back();
    fs::path folder(m_root);
    for (size_t i = 0; i + 1 < segments.size(); ++i)
        folder /= segments[i];
    if (sharedName(name, ".jpg"))
    {
        const std::string stem = name.substr(0, name.size() - 4);
        // "abc_98.jpg" asks for the picture of abc at 98 pixels. The last underscore is the one
        // that counts, so the owner's name may hold others.
        const size_t underscore = stem.rfind('_');
        const int size = underscore == std::string::npos ? 0 : std::atoi(stem.c_str() + underscore + 1);
        const bool known = std::find(std::begin(ThumbnailSizes), std::end(ThumbnailSizes), size) != std::end(ThumbnailSizes);
        // A known size implies that an underscore was found, as a name without one has size 0.
        const std::string owner = known ? stem.substr(0, underscore) : "";
        // The level itself must be there, but its picture need not be.
        if (!known || !fs::exists(folder / (owner + ".plist")))
            return Reply{404, "text/plain", "", "not found"};
        const fs::path picture = folder / (owner + ".jpg");
        return Reply{200, "image/jpeg", "",
                     squareThumbnail(fs::exists(picture) ? readFile(picture) : "", owner, size)};
    }
    const fs::path file = folder / name;
    if (!sharedName(name, ".plist") || !fs::is_regular_file(file))
        return Reply{404, "text/plain", "", "not found"};
    const std::string content = readFile(file);
    // Made from the content, so storing the same bytes again keeps the tag although the file time
    // changes.
    const std::string eTag = "\"" + sha1Hex(content).substr(0, 16) + "\"";
    const std::string lastModified = httpDate(fs::last_write_time(file));
    const std::string headers = "Last-Modified: " + lastModified + "\r\nETag: " + eTag + "\r\n";
    const auto noneMatch = request.headers.find("if-none-match");
    const auto modifiedSince = request.headers.find("if-modified-since");
    // The tag takes precedence, and the date counts only when no tag was sent. Both are compared
    // as text, so a client has to send back exactly what it was given; an earlier or later date
    // gets the full file.
    if ((noneMatch != request.headers.end() && noneMatch->second == eTag) ||
        (noneMatch == request.headers.end() && modifiedSince != request.headers.end() &&
         modifiedSince->second == lastModified))
        return Reply{304, "application/octet-stream", headers, ""};
    return Reply{200, "application/octet-stream", headers, content};
}

void LevelServer::Record(const Request& request, const Reply& reply, const Log& log)
{
    // Null stands for a header that was not sent, as opposed to one sent empty.
    const auto header = [&](const char* name) {
        const auto found = request.headers.find(name);
        return found == request.headers.end() ? cJSON_CreateNull() : cJSON_CreateString(found->second.c_str());
    };
    cJSON* const line = cJSON_CreateObject();
    cJSON_AddStringToObject(line, "method", request.method.c_str());
    // The whole target is logged, query included.
    cJSON_AddStringToObject(line, "path", request.target.c_str());
    cJSON_AddNumberToObject(line, "status", reply.status);
    cJSON_AddItemToObject(line, "userAgent", header("user-agent"));
    cJSON_AddItemToObject(line, "ifModifiedSince", header("if-modified-since"));
    cJSON_AddItemToObject(line, "ifNoneMatch", header("if-none-match"));
    cJSON* const parts = cJSON_AddArrayToObject(line, "parts");
    for (const std::string& part : log.parts)
        cJSON_AddItemToArray(parts, cJSON_CreateString(part.c_str()));
    // Null means that the operation checks no hash, so a false hashValid always stands for a hash
    // that was checked and failed.
    cJSON_AddItemToObject(line, "hash", log.hashChecked ? cJSON_CreateString(log.hash.c_str()) : cJSON_CreateNull());
    cJSON_AddItemToObject(line, "hashValid", log.hashChecked ? cJSON_CreateBool(log.hashValid) : cJSON_CreateNull());
    cJSON_AddItemToObject(line, "url", log.url.empty() ? cJSON_CreateNull() : cJSON_CreateString(log.url.c_str()));
    // Opened for appending and closed again on return, so the line is in the file before the
    // client gets its reply, and earlier lines survive a restart.
    std::ofstream out(fs::path(m_root) / "requests.log", std::ios::app);
    out << json(line) << "\n";
}

} // namespace tools

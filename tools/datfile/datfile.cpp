// datfile: packs chunked resource files (sprite sheets, fonts, composite sprites) from a JSON
// description and dumps them back.
//
//   datfile pack IN.json OUT.dat
//   datfile dump IN.dat

#include "game/ResourceDescription.h"
#include "io/ByteArrayOutputStream.h"
#include "lang/Throwable.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace
{

// A failure with the message the user sees.
class ToolError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

const char* const USAGE = "usage: datfile pack IN.json OUT.dat\n"
                          "       datfile dump IN.dat\n"
                          "  pack  writes the resource file that a JSON description makes\n"
                          "  dump  prints the JSON description of a resource file as the readers read it\n";

std::string readAll(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    if (!in)
    {
        throw ToolError("cannot open " + name);
    }
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeAll(const std::string& name, const lang::Array<unsigned char>& bytes)
{
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    out.close();
    if (!out)
    {
        throw ToolError("cannot write " + name);
    }
}

std::string messageOf(const lang::Throwable& error)
{
    return error.getMessage().format().c_str();
}

void pack(const std::string& in, const std::string& out)
{
    io::ByteArrayOutputStream file(4096);
    game::ResourceDescription::pack(lang::String(readAll(in).c_str()), file);
    writeAll(out, file.bytes());
}

void dump(const std::string& in)
{
    const std::string bytes = readAll(in);
    const lang::String text = game::ResourceDescription::dump(bytes.data(), static_cast<int>(bytes.size()),
                                                              lang::String(in.c_str()));
    std::printf("%s\n", text.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    const bool packing = argc == 4 && std::strcmp(argv[1], "pack") == 0;
    const bool dumping = argc == 3 && std::strcmp(argv[1], "dump") == 0;
    if (!packing && !dumping)
    {
        std::fputs(USAGE, stderr);
        return 2;
    }
    try
    {
        if (packing)
        {
            pack(argv[2], argv[3]);
        }
        else
        {
            dump(argv[2]);
        }
    }
    catch (const ToolError& error)
    {
        std::fprintf(stderr, "datfile: %s\n", error.what());
        return 1;
    }
    catch (const lang::Throwable& error)
    {
        std::fprintf(stderr, "datfile: %s\n", messageOf(error).c_str());
        return 1;
    }
    return 0;
}

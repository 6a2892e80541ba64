// datfile: packs chunked resource files (sprite sheets, fonts, composite sprites, localised texts) from
// a JSON description, dumps them back, and draws a sprite or a string of one.
//
//   datfile pack IN.json OUT.dat
//   datfile dump IN.dat
//   datfile render IN.dat (--sprite NAME | --text TEXT | --texts FILE --locale CODE --id TEXTID)
//                  --at X,Y [--anchor V,H] [--size W,H] --canvas W,H --out OUT.png
//
// render loads the file as the game does, through the host over JNI (the images it names lie beside it),
// draws on a headless OpenGL ES 1.1 pbuffer cleared to transparent black and writes the frame as an RGBA
// PNG, top row first.

#include "EglSurface.h"
#include "JniRecords.h"
#include "common/HostCall.h"
#include "common/HostRenderer.h"
#include "common/PngFile.h"
#include "common/ResourceDescription.h"
#include "common/ToolOptions.h"
#include "game/Anchor.h"
#include "game/BitmapFont.h"
#include "game/Resources.h"
#include "game/SpriteSheet.h"
#include "gr/Context.h"
#include "gr/EGL_Context.h"
#include "gr/RenderState2D.h"
#include "io/ByteArrayOutputStream.h"
#include "io/PathName.h"
#include "lang/Throwable.h"

#include <GLES/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using tools::ToolError;

const char* const USAGE =
    "usage: datfile pack IN.json OUT.dat\n"
    "       datfile dump IN.dat\n"
    "       datfile render IN.dat (--sprite NAME | --text TEXT | --texts FILE --locale CODE --id TEXTID)\n"
    "                      --at X,Y [--anchor V,H] [--size W,H] --canvas W,H --out OUT.png\n"
    "  pack    writes the resource file that a JSON description makes\n"
    "  dump    prints the JSON description of a resource file as the readers read it\n"
    "  render  draws one sprite of a sprite sheet (--size stretches it), one string of a font, or with\n"
    "          that font the text of an id in a localised text file (the id itself when the file lacks\n"
    "          it) at X,Y, placed by the anchor words (default TOP,LEFT), on a transparent W x H canvas\n";

std::string readAll(const std::string& name)
{
    std::string bytes;
    if (!tools::ToolOptions::readFile(name, bytes))
    {
        throw ToolError("cannot open " + name);
    }
    return bytes;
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
    tools::ResourceDescription::pack(lang::String(readAll(in).c_str()), file);
    writeAll(out, file.bytes());
}

void dump(const std::string& in)
{
    const std::string bytes = readAll(in);
    const lang::String text = tools::ResourceDescription::dump(bytes.data(), static_cast<int>(bytes.size()),
                                                               lang::String(in.c_str()));
    std::printf("%s\n", text.c_str());
}

// What render is asked to draw.
struct Drawing
{
    std::string file;
    bool sprite = false;
    // A text id of the texts file when it is given, else the sprite name or the string.
    std::string what;
    std::string texts;
    std::string locale;
    float x = 0.0f;
    float y = 0.0f;
    game::Anchor anchor = {game::Anchor::TOP, game::Anchor::LEFT};
    bool sized = false;
    float width = 0.0f;
    float height = 0.0f;
    int canvasWidth = 0;
    int canvasHeight = 0;
    std::string out;
};

// "A,B" as two finite numbers.
void parsePair(const std::string& option, const std::string& text, float& a, float& b)
{
    const char* const start = text.c_str();
    char* end = nullptr;
    a = std::strtof(start, &end);
    const bool comma = *end == ',';
    const char* const second = comma ? end + 1 : end;
    b = std::strtof(second, &end);
    if (!comma || end == second || *end != 0 || !std::isfinite(a) || !std::isfinite(b))
    {
        throw ToolError(option + " needs two numbers as A,B: " + text);
    }
}

void parseAnchor(const std::string& text, game::Anchor& anchor)
{
    std::string word;
    std::istringstream words(text);
    while (std::getline(words, word, ','))
    {
        anchor.fromString(word.c_str());
    }
}

// The words after the file: every other word names an option, the word after it its value.
Drawing parseDrawing(const std::string& file, tools::ToolOptions& line)
{
    Drawing drawing;
    drawing.file = file;
    bool at = false;
    bool canvas = false;
    bool named = false;
    while (line.more())
    {
        const std::string option = line.next();
        const std::string value = line.value(option);
        if ((option == "--sprite" || option == "--text" || option == "--id") && !named)
        {
            drawing.sprite = option == "--sprite";
            drawing.what = value;
            named = true;
        }
        else if (option == "--texts" && drawing.texts.empty())
        {
            drawing.texts = value;
        }
        else if (option == "--locale" && drawing.locale.empty())
        {
            drawing.locale = value;
        }
        else if (option == "--at")
        {
            parsePair(option, value, drawing.x, drawing.y);
            at = true;
        }
        else if (option == "--anchor")
        {
            parseAnchor(value, drawing.anchor);
        }
        else if (option == "--size")
        {
            parsePair(option, value, drawing.width, drawing.height);
            drawing.sized = true;
        }
        else if (option == "--canvas")
        {
            float width = 0.0f;
            float height = 0.0f;
            parsePair(option, value, width, height);
            if (width < 1 || height < 1 || width > 4096 || height > 4096 || width != std::floor(width) ||
                height != std::floor(height))
            {
                throw ToolError("--canvas needs whole sizes from 1 to 4096: " + value);
            }
            drawing.canvasWidth = static_cast<int>(width);
            drawing.canvasHeight = static_cast<int>(height);
            canvas = true;
        }
        else if (option == "--out")
        {
            drawing.out = value;
        }
        else
        {
            throw ToolError("unknown or repeated option " + option);
        }
    }
    if (!named || !at || !canvas || drawing.out.empty())
    {
        throw ToolError("render needs --sprite, --text or --id, --at, --canvas and --out");
    }
    const bool localised = !drawing.texts.empty() || !drawing.locale.empty();
    if (localised && (drawing.sprite || drawing.texts.empty() || drawing.locale.empty()))
    {
        throw ToolError("--texts and --locale go together with --id");
    }
    if (drawing.sized && !drawing.sprite)
    {
        throw ToolError("--size stretches sprites only");
    }
    return drawing;
}

// A fresh folder for the host's data directory, which render does not use, removed at the end.
class DataFolder
{
public:
    DataFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "datfile-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
        {
            throw ToolError("cannot create a temporary folder");
        }
        m_path = pattern;
    }
    ~DataFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// The text of the id in the locale, drawn as the game draws it: through a registry holding the text file
// and the font.
void drawLocalised(gr::Context* context, const Drawing& drawing, const lang::String& font,
                   const lang::String& texts)
{
    const lang::Ptr<game::Resources> resources = new game::Resources(context);
    resources->createTextGroupSet(texts, false);
    const lang::String setName = io::PathName(texts).baseName();
    resources->loadLocale(setName, drawing.locale.c_str());
    resources->useLocale(drawing.locale.c_str());
    resources->createBitmapFont(font, false);
    resources->useFont(io::PathName(font).baseName());
    resources->drawString(setName, drawing.what.c_str(), drawing.x, drawing.y, drawing.anchor);
}

void draw(gr::Context* context, const Drawing& drawing, const lang::String& asset, const lang::String& texts)
{
    if (!drawing.texts.empty())
    {
        drawLocalised(context, drawing, asset, texts);
    }
    else if (drawing.sprite)
    {
        const lang::Ptr<game::SpriteSheet> sheet = new game::SpriteSheet(context, asset);
        const game::Sprite* const sprite = sheet->getSprite(drawing.what.c_str());
        if (!sprite)
        {
            throw ToolError(drawing.file + " has no sprite " + drawing.what);
        }
        if (drawing.sized)
        {
            sprite->draw(context, drawing.x, drawing.y, drawing.width, drawing.height, drawing.anchor);
        }
        else
        {
            sprite->draw(context, drawing.x, drawing.y, drawing.anchor);
        }
    }
    else
    {
        const lang::Ptr<game::BitmapFont> font = new game::BitmapFont(context, asset);
        font->drawString(context, drawing.what.c_str(), drawing.x, drawing.y, drawing.anchor);
    }
    // Draws what the batcher still holds.
    context->present();
}

// The frame as RGBA rows, top row first: GL reads them from the bottom.
std::vector<unsigned char> readFrame(int width, int height)
{
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> bottomUp(row * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<unsigned char> topDown(bottomUp.size());
    for (int y = 0; y < height; ++y)
    {
        std::memcpy(&topDown[row * static_cast<size_t>(y)],
                    &bottomUp[row * static_cast<size_t>(height - 1 - y)], row);
    }
    return topDown;
}

// The deepest folder that holds the file and, when given, the texts file.
std::filesystem::path servedFolder(const std::filesystem::path& file, const std::filesystem::path& texts)
{
    std::filesystem::path folder = std::filesystem::absolute(file).parent_path();
    if (texts.empty())
    {
        return folder;
    }
    const std::filesystem::path other = std::filesystem::absolute(texts).lexically_normal().parent_path();
    folder = folder.lexically_normal();
    while (!other.lexically_relative(folder).empty() && *other.lexically_relative(folder).begin() == "..")
    {
        folder = folder.parent_path();
    }
    return folder;
}

// The name under which the host serves a file of the folder.
std::string assetName(const std::filesystem::path& file, const std::filesystem::path& folder)
{
    return std::filesystem::absolute(file).lexically_normal().lexically_relative(folder).generic_string();
}

void render(const Drawing& drawing)
{
    const std::filesystem::path file(drawing.file);
    if (!std::filesystem::is_regular_file(file))
    {
        throw ToolError("cannot open " + drawing.file);
    }
    host::EglSurface surface;
    if (!surface.create(drawing.canvasWidth, drawing.canvasHeight))
    {
        throw ToolError("no OpenGL ES 1.1 surface: " + surface.error());
    }
    const std::filesystem::path texts(drawing.texts);
    if (!drawing.texts.empty() && !std::filesystem::is_regular_file(texts))
    {
        throw ToolError("cannot open " + drawing.texts);
    }
    const DataFolder data;
    // The host serves the folder that holds the files, so the images they name beside them are found as
    // the game finds them.
    const std::filesystem::path folder = servedFolder(file, texts);
    const tools::HostRenderer renderer(folder.string(), data.path());
    const tools::HostCall call(renderer);
    std::vector<unsigned char> frame;
    {
        const lang::Ptr<gr::Context> context =
            gr::EGL_createContext(drawing.canvasWidth, drawing.canvasHeight, gr::Context::ORIENTATION_0);
        const gr::Context::RenderScene scene(context.ptr());
        context->setRenderState2D(gr::RenderState2D());
        context->clear(0x00000000, true, true, false);
        draw(context.ptr(), drawing, assetName(file, folder).c_str(),
             drawing.texts.empty() ? lang::String() : lang::String(assetName(texts, folder).c_str()));
        frame = readFrame(drawing.canvasWidth, drawing.canvasHeight);
    }
    tools::PngFile::write(drawing.out, drawing.canvasWidth, drawing.canvasHeight, frame.data());
}

} // namespace

int main(int argc, char** argv)
{
    tools::ToolOptions line(argc, argv);
    const std::string command = line.more() ? line.next() : "";
    const bool packing = command == "pack" && line.left() == 2;
    const bool dumping = command == "dump" && line.left() == 1;
    const bool rendering = command == "render" && line.left() >= 1;
    if (!packing && !dumping && !rendering)
    {
        std::fputs(USAGE, stderr);
        return 2;
    }
    try
    {
        if (packing)
        {
            const std::vector<std::string> files = line.rest();
            pack(files[0], files[1]);
        }
        else if (dumping)
        {
            dump(line.next());
        }
        else
        {
            const std::string file = line.next();
            render(parseDrawing(file, line));
        }
    }
    catch (const std::runtime_error& error)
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

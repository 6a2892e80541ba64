/*
 * Packs a text table into the bytes of one resource file and adds them to the asset tree. The
 * strings are copied into a chunk, which the resource writer serialises in memory, so nothing is
 * written to disk here. What the writer throws as a lang::Throwable comes out as a BuildError that
 * begins with the tree path.
 */
#include "asset-build/texts/TextBuild.h"

#include "asset-build/BuildError.h"
#include "common/ResourceFileWriter.h"
#include "game/TextChunk.h"
#include "io/ByteArrayOutputStream.h"
#include "lang/Throwable.h"

namespace assetbuild
{

namespace
{

const char* const PATH = "Common/localization_android";

lang::Array<lang::String> stringsOf(const std::vector<std::string>& texts)
{
    lang::Array<lang::String> strings;
    for (const std::string& text : texts)
    {
        strings.add(lang::String(text.c_str()));
    }
    return strings;
}

} // namespace

void TextBuild::build(const TextTable& texts, AssetTree& tree)
{
    tree.add(PATH, file(texts));
}

std::string TextBuild::file(const TextTable& texts)
{
    game::TextChunk chunk;
    chunk.locales = stringsOf(texts.locales);
    chunk.ids = stringsOf(texts.ids);
    // Group k holds the texts of locale k, and text i in it belongs to id i.
    for (const std::vector<std::string>& group : texts.texts)
    {
        chunk.groups.add(stringsOf(group));
    }
    try
    {
        tools::ResourceFileWriter writer;
        writer.add(chunk);
        io::ByteArrayOutputStream out(0);
        writer.write(out);
        return std::string(out.bytes().begin(), out.bytes().end());
    }
    catch (const lang::Throwable& error)
    {
        throw BuildError(std::string(PATH) + ": " + error.getMessage().format().c_str());
    }
}

} // namespace assetbuild

/*
 * Turns a texture file of the asset tree into a GL texture: the whole file is read into scratch
 * memory, the block is handed to the texture, and the wrap and filter modes are set last. The
 * block is needed only while the texture loads, so a guard resets the scratch memory on success
 * and on a throw alike. Binding goes through the graphics engine's state cache, which has to keep
 * matching what the GL has bound.
 */
#include "play/render/TextureUtils.h"

#include "gr/EGL_State.h"
#include "gr/GLFunctions.h"
#include "io/FileInputStream.h"
#include "io/IOException.h"
#include "lang/Format.h"
#include "world/base/SequentialAllocator.h"

#include <cstring>

namespace zq
{

namespace
{

// The location backgrounds are numbered with two digits after this.
const char LocationBackgroundStem[] = "LocationBackground";

bool IsLocationBackground(const lang::String& path)
{
    const char* const text = path.c_str();
    const char* const slash = std::strrchr(text, '/');
    const char* const last = slash != nullptr ? slash + 1 : text;
    const size_t stem = sizeof(LocationBackgroundStem) - 1;
    // Both tests are needed: "LocationBackground07" has 18 + 2 characters and matches,
    // "LocationBackground" alone is two short.
    return std::strlen(last) == stem + 2 && std::strncmp(last, LocationBackgroundStem, stem) == 0;
}

// Every way out of a load gives the scratch memory back.
class ScratchReset
{
public:
    explicit ScratchReset(SequentialAllocator& allocator) : scratch(allocator) {}
    ~ScratchReset() { scratch.Reset(); }
    ScratchReset(const ScratchReset&) = delete;
    ScratchReset& operator=(const ScratchReset&) = delete;

private:
    SequentialAllocator& scratch;
};

} // namespace

void TextureUtils::LoadCompressedTexture(Texture& texture, const lang::String& path,
                                         SequentialAllocator& scratch)
{
    // Constructed before anything that can throw, so a file that fails to open leads to the reset
    // too.
    const ScratchReset reset(scratch);
    const lang::String file = lang::Format("{0}.pvr", path).format();
    io::FileInputStream stream(file);
    const int length = stream.available();
    unsigned char* const block = static_cast<unsigned char*>(scratch.Allocate(length, 4));
    if (block == nullptr)
    {
        lang::throwError(
            io::IOException(lang::Format("Texture file {0} does not fit the scratch memory", file)));
    }
    // The read is tested first, so Load never sees a partly filled block.
    if (stream.read(block, length) != length || !texture.Load(block, length))
    {
        lang::throwError(
            io::IOException(lang::Format("Texture file {0} is shorter than its header says", file)));
    }
    const gr::GLFunctions& gl = gr::GLFunctions::load();
    const GLint filter = IsLocationBackground(path) ? GL_NEAREST : GL_LINEAR;
    EGL_State::bindTexture(0, texture.name);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    EGL_State::bindTexture(0, 0);
}

unsigned int SwapInt32LittleToHost(unsigned int value)
{
    return value;
}

} // namespace zq

/*
 * Finds textures, cube textures and particle systems by name, keeping what it creates in tables
 * that hold a reference. Texture files can be registered in advance from a list file or a bundle
 * index, which stores only their paths under base names. getTexture() loads on demand, trying the
 * name as given and then the registered path. Shaders are passed straight on to the rendering
 * context.
 */
#include "hgr/DefaultResourceManager.h"

#include "gr/Shader.h"
#include "hgr/Globals.h"
#include "hgr/ParticleSystem.h"
#include "io/FileBundle.h"
#include "io/FileInputStream.h"
#include "io/IOException.h"
#include "io/PathName.h"
#include "lang/Array.h"
#include "lang/ByteTempBuffer.h"
#include "lang/Debug.h"
#include "lang/Format.h"
#include "lang/GlobalStorage.h"
#include "lang/HashtableIterator.h"
#include "lang/Throwable.h"

#include <cstring>

namespace hgr
{

namespace
{

// Drops folder and extension, so "ui/wall.tga" and "img/wall.png" share the key "wall".
lang::String baseNameOf(const lang::String& name)
{
    return io::PathName(name).baseName();
}

} // namespace

DefaultResourceManager::DefaultResourceManager(gr::Context* context) : m_context(context) {}

// The particle systems go first: they hold textures and shaders of the other tables.
DefaultResourceManager::~DefaultResourceManager()
{
    m_particleSystems.destroy();
    m_cubeTextures.destroy();
    m_textures.destroy();
}

// ---- Installation

void DefaultResourceManager::set(ResourceManager* manager)
{
    if (!lang::GlobalStorage::sm_instance.hgrGlobals)
    {
        Globals::init();
    }
    // After a null manager is set, the next get() installs a default one.
    lang::GlobalStorage::sm_instance.hgrGlobals->resourceManager = manager;
}

ResourceManager* DefaultResourceManager::get(gr::Context* context)
{
    if (!lang::GlobalStorage::sm_instance.hgrGlobals)
    {
        Globals::init();
    }
    Globals& globals = *lang::GlobalStorage::sm_instance.hgrGlobals;
    // The context matters only on the call that creates the manager; later calls return the
    // installed one whatever context they pass.
    if (!globals.resourceManager)
    {
        globals.resourceManager = new DefaultResourceManager(context);
    }
    return globals.resourceManager.ptr();
}

// ---- Resources by name

gr::Shader* DefaultResourceManager::getShader(const lang::String& name, int flags)
{
    return m_context->createShader(name, flags);
}

// Returns a plain pointer kept alive by the table's reference. A caller that keeps it needs a
// reference of its own, or releaseUnusedTextures() may drop the texture.
gr::Texture* DefaultResourceManager::getTexture(const lang::String& name)
{
    if (gr::Texture* const cached = m_textures[name].texture.ptr())
    {
        return cached;
    }
    try
    {
        const lang::Ptr<gr::Texture> texture = m_context->createTexture(getTextureSystemFilename(name));
        m_textures[name].texture = texture;
        return texture.ptr();
    }
    catch (const lang::Throwable&)
    {
        // Asked for under another folder or extension than the one it was registered with: its base
        // name finds it.
    }
    const lang::String baseName = baseNameOf(name);
    TextureResource& entry = m_textures[baseName];
    if (entry.texture)
    {
        return entry.texture.ptr();
    }
    // Nothing was registered under this base name, so the second attempt uses the requested name
    // again. Its exception is not caught here and reaches the caller.
    if (entry.fileName.length() == 0)
    {
        entry.fileName = name;
    }
    // The path is copied and the table looked up again after loading, so nothing depends on the
    // entry staying in place meanwhile.
    const lang::String fileName = entry.fileName;
    const lang::Ptr<gr::Texture> texture = m_context->createTexture(getTextureSystemFilename(fileName));
    m_textures[baseName].texture = texture;
    return texture.ptr();
}

gr::CubeTexture* DefaultResourceManager::getCubeTexture(const lang::String& name)
{
    // Keyed by the full name as given, without the base-name fallback of getTexture().
    if (gr::CubeTexture* const cached = m_cubeTextures[name].ptr())
    {
        return cached;
    }
    const lang::Ptr<gr::CubeTexture> texture = m_context->createCubeTexture(name);
    m_cubeTextures[name] = texture;
    return texture.ptr();
}

ParticleSystem* DefaultResourceManager::getParticleSystem(const lang::String& name,
                                                          const lang::String& texturePath,
                                                          const lang::String& shaderPath)
{
    // The first request builds the system, keeps it as the prototype and returns that same object.
    // Later requests for the same base name return new copies that the table does not hold, and
    // their texture and shader paths are not used.
    const lang::String key = baseNameOf(name);
    if (const ParticleSystem* const prototype = m_particleSystems[key].ptr())
    {
        return new ParticleSystem(*prototype);
    }
    const lang::Ptr<ParticleSystem> system(
        new ParticleSystem(m_context.ptr(), name, this, texturePath, shaderPath));
    m_particleSystems[key] = system;
    return system.ptr();
}

// ---- The texture table

bool DefaultResourceManager::isTextureCached(const lang::String& name) const
{
    // Looks at keys only, so a file that is registered but not yet loaded also counts.
    return m_textures.containsKey(name) || m_textures.containsKey(baseNameOf(name));
}

int DefaultResourceManager::releaseUnusedTextures()
{
    // Names are gathered first, so the table is not touched through its index operator while the
    // iterator runs.
    lang::Array<lang::String> loaded;
    for (lang::HashtableIterator<lang::String, TextureResource> it(m_textures), end; it != end; ++it)
    {
        if (it.value().texture)
        {
            loaded.add(it.key());
        }
    }
    int bytes = 0;
    for (const lang::String& name : loaded)
    {
        lang::Ptr<gr::Texture>& texture = m_textures[name].texture;
        // A count of 1 means the table is the only holder. Textures still held by particle system
        // prototypes therefore stay.
        if (texture->referenceCount() == 1)
        {
            // Read before the reference is dropped, which ends the texture's life. A 256 by 256
            // texture at 32 bits per pixel adds 262144 bytes.
            bytes += texture->width() * texture->height() * (texture->format().bitsPerPixel() / 8);
            // The entry and its file name remain, so a later getTexture() can load it again.
            texture = nullptr;
        }
    }
    return bytes;
}

lang::String DefaultResourceManager::getTextureSystemFilename(const lang::String& name) const
{
    // Assumes a dot and three letters at the end: with ".dds" as the replacement, "wall.tga"
    // becomes "wall.dds". Names of four characters or fewer have nothing left to keep and pass
    // through unchanged.
    if (m_replacementExtension.length() == 0 || name.length() <= 4)
    {
        return name;
    }
    lang::String fileName;
    fileName.assign(name, 0, static_cast<unsigned>(name.length() - 4));
    fileName.append(m_replacementExtension);
    return fileName;
}

void DefaultResourceManager::findTextureResources(const lang::String&) {}

// Registers one file per line, relative to the folder, without loading it. A later line with the
// same base name replaces the earlier path.
void DefaultResourceManager::getTextureResources(const io::PathName& folder, const lang::String& listFile)
{
    io::FileInputStream in(listFile);
    lang::Array<char> text;
    text.resize(in.available() > 0 ? in.available() : 0);
    const int length = in.read(text.data(), text.size());
    // One byte more than the longest line, for the terminating zero.
    const lang::ByteTempBuffer line(MAX_LIST_LINE + 1);
    int used = 0;
    int lineNumber = 1;
    // The end of the data ends the last line like a line feed.
    for (int i = 0; i <= length; ++i)
    {
        const char c = i < length ? text[i] : '\n';
        // Dropped wherever it occurs, so lists with CR LF line ends read the same as those with
        // LF.
        if (c == '\r')
        {
            continue;
        }
        if (c == '\n')
        {
            // Blank lines register nothing but still count towards the line number in the error
            // message.
            if (used > 0)
            {
                line.data()[used] = 0;
                const io::PathName path(folder.fullPath(), line.data());
                m_textures[path.baseName()].fileName = path.fullPath();
            }
            used = 0;
            ++lineNumber;
            continue;
        }
        // Checked before storing, so a line of exactly MAX_LIST_LINE characters is accepted and
        // one more throws. Files from earlier lines stay registered.
        if (used == MAX_LIST_LINE)
        {
            throw io::IOException(lang::Format("Line {0} of texture list {1} is longer than {2} characters",
                                               lineNumber, listFile, MAX_LIST_LINE));
        }
        line.data()[used++] = c;
    }
}

void DefaultResourceManager::getTextureResourcesFromBundleIndex(const lang::String& path,
                                                                io::FileBundle* bundle)
{
    const io::PathName folder = io::PathName(path).parent();
    // An empty folder would match every file in the bundle, because strstr finds an empty string
    // anywhere.
    if (*folder.fullPath() == 0)
    {
        return;
    }
    for (io::FileBundle::Iterator it = bundle->begin(); it != bundle->end(); ++it)
    {
        const io::PathName file(it.key());
        // Files in subfolders match as well, since their paths contain the folder's path.
        if (!std::strstr(file.fullPath(), folder.fullPath()))
        {
            continue;
        }
        TextureResource& entry = m_textures[file.baseName()];
        // Here the first path registered wins, including one from a list file, unlike
        // getTextureResources(), which overwrites.
        if (entry.fileName.length() == 0)
        {
            entry.fileName = file.fullPath();
        }
        else
        {
            lang::Debug::printf("Warning: Ambiguous texture files? \"%s\" (cached) and \"%s\" (ignored)\n",
                                entry.fileName.c_str(), file.fullPath());
        }
    }
}

} // namespace hgr

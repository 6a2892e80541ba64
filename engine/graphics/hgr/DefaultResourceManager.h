#pragma once

#include "gr/Context.h"
#include "gr/CubeTexture.h"
#include "gr/Texture.h"
#include "hgr/ResourceManager.h"
#include "lang/Hashtable.h"
#include "lang/Ptr.h"
#include "lang/String.h"

namespace io
{
class FileBundle;
class PathName;
} // namespace io

namespace hgr
{

// The resource manager over one rendering context: textures cached by name with a fall-back to their
// base name (registered with their real file names from a list file or a bundle index), cube textures
// and particle-system prototypes. It holds a reference on the context, so a context outlives the manager
// made for it. Render thread only.
class DefaultResourceManager : public ResourceManager
{
public:
    // A texture entry: the texture once loaded, and the file it is loaded from once registered.
    struct TextureResource
    {
        lang::Ptr<gr::Texture> texture;
        lang::String fileName;
    };

    // The longest line of a texture list file.
    static const int MAX_LIST_LINE = 255;

    explicit DefaultResourceManager(gr::Context* context);
    ~DefaultResourceManager() override;

    // Makes the manager the installed one, creating the process's hgr::Globals when there are none; the
    // new manager is referenced before the old one is released. Null uninstalls.
    static void set(ResourceManager* manager);
    // The installed manager, whatever context it was made for; without one, a new manager over the
    // context is installed and returned.
    static ResourceManager* get(gr::Context* context);

    // The context's shader of that name, new every time.
    gr::Shader* getShader(const lang::String& name, int flags) override;
    // Loads the texture on first use. When that load fails, the entry of the name's base name is loaded
    // instead (from its registered file name, else from the name); that load's failure passes on.
    gr::Texture* getTexture(const lang::String& name) override;
    // The context's cube texture of that name, cached.
    gr::CubeTexture* getCubeTexture(const lang::String& name) override;
    // The first request of a file's base name gets the cached prototype itself, every later one a new
    // copy owned by the caller.
    ParticleSystem* getParticleSystem(const lang::String& name, const lang::String& texturePath,
                                      const lang::String& shaderPath) override;

    // True when the name or its base name has an entry, loaded or not.
    bool isTextureCached(const lang::String& name) const;
    // Releases every texture that only the cache holds, keeping the entries; returns their bytes.
    int releaseUnusedTextures();
    // Appended as given, so it includes its dot.
    void replaceTextureExtension(const lang::String& extension) { m_replacementExtension = extension; }
    // With a replacement extension, the name without its last 4 characters and with the extension.
    lang::String getTextureSystemFilename(const lang::String& name) const;
    // Nothing: textures are registered from list files and bundle indexes.
    void findTextureResources(const lang::String& path);
    // Registers each line of the list file, an asset, as a file of the folder under its base name.
    // Throws io::IOException for a missing list file and for a line above 255 characters.
    void getTextureResources(const io::PathName& folder, const lang::String& listFile);
    // Registers the files of the bundle whose paths contain the path's folder, the first one of a base
    // name winning.
    void getTextureResourcesFromBundleIndex(const lang::String& path, io::FileBundle* bundle);

    gr::Context* context() const { return m_context.ptr(); }
    // The entry of a name, or an empty one.
    const TextureResource& textureResource(const lang::String& name) const { return m_textures.get(name); }

private:
    lang::String m_replacementExtension;
    lang::Ptr<gr::Context> m_context;
    lang::Hashtable<lang::String, TextureResource> m_textures;
    lang::Hashtable<lang::String, lang::Ptr<gr::CubeTexture>> m_cubeTextures;
    lang::Hashtable<lang::String, lang::Ptr<ParticleSystem>> m_particleSystems;
};

} // namespace hgr

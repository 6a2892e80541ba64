#pragma once

#include "lang/Hash.h"
#include "lang/Hashtable.h"
#include "lang/Ptr.h"
#include "lang/String.h"

#include <memory>

namespace Containers
{
class DataDictionary;
}
namespace game
{
class BitmapFont;
class CompoSprite;
class Resources;
class Sprite;
class SpriteSheet;
} // namespace game
namespace gr
{
class Context;
}

namespace UI
{

class ResourceSource;

// The process-wide cache through which every view finds what it draws and how it is laid out: the 2D
// resource registry with the screens' sheets, composite sets and fonts by file name, a private table of
// loose sprites each made from one whole image file, and the layout settings files by name. Render
// thread only.
class ResourceProxy
{
public:
    // The groups of resources the screens load and unload together.
    enum LoadingGroup
    {
        LOAD_COMMON = 0,
        LOAD_SPLASH = 1,
        LOAD_MENUS = 2,
        LOAD_GAME = 3,
        LOAD_CHAPTER_COMPLETE = 4,
        LOAD_COMIC_START_1 = 5,
        LOAD_COMIC_START_2 = 6,
        LOAD_COMIC_START_3 = 7,
        LOAD_COMIC_START_4 = 8,
        LOAD_COMIC_END_1 = 9,
        LOAD_COMIC_END_2 = 10,
        LOAD_COMIC_END_3 = 11,
        LOAD_COMIC_END_4 = 12,
        LOAD_ALL_COMICS = 13
    };

    // Told the file of every create and release of a registry resource and of every settings load, for
    // whoever follows what the screens' groups hold.
    class Observer
    {
    public:
        virtual ~Observer() = default;
        // primitive: "CreateSpriteSheet", "CreateCompoSpriteSet", "CreateBitmapFont",
        // "ReleaseSpriteSheet", "ReleaseCompoSpriteSet" or "LoadSettings".
        virtual void ResourceCalled(const char* primitive, const lang::String& file) = 0;
    };

    static ResourceProxy* Instance();

    // Deletes the settings, the registry, the loose sprites' sheets and the source.
    ~ResourceProxy();

    // The registry is made on the context with an empty base path: the proxy hands it the complete asset
    // paths that the source names. The proxy keeps the source until it is initialised again or deleted.
    void Initialize(gr::Context* context, std::unique_ptr<ResourceSource> source);
    // What each group holds is the source's.
    void Load(LoadingGroup group);
    void Unload(LoadingGroup group);

    // ---- Registry resources by file name, from "Common/" or the asset profile's folder; a resource
    // loaded already is kept. The registry's errors pass.
    void CreateSpriteSheet(lang::String file, bool common);
    void CreateCompoSpriteSet(lang::String file, bool common);
    void CreateBitmapFont(lang::String file, bool common);
    void ReleaseSpriteSheet(const lang::String& file);
    void ReleaseCompoSpriteSet(const lang::String& file);
    // Not owned; null for none.
    void SetObserver(Observer* observer) { m_observer = observer; }

    // ---- Lookups
    // A loose sprite hides a registry sprite of its name.
    game::Sprite* GetSprite(const lang::String& name) const;
    bool IsCompoSprite(const lang::String& name) const;
    game::CompoSprite* GetCompoSprite(const lang::String& name) const;
    // Makes the font of that registry name current and answers the current font, which an unknown
    // name leaves as it was (null when none was ever chosen).
    game::BitmapFont* GetFont(const lang::String& name) const;
    const lang::String& GetDefaultFontName() const { return m_defaultFontName; }
    void SetDefaultFontName(const lang::String& name) { m_defaultFontName = name; }

    // ---- Settings files "XML/NAME.xml", enciphered property lists read once until unloaded
    void LoadSettings(const lang::String& name, bool common);
    // The asset path that LoadSettings reads the settings of that name from.
    lang::String SettingsPath(const lang::String& name, bool common) const;
    // Null when the name was never loaded or its file could not be read.
    Containers::DataDictionary* GetSettings(const lang::String& name) const;
    // The nested dictionary at the slash-separated path; null when the file or a component is missing.
    Containers::DataDictionary* GetSettings(const lang::String& name, const lang::String& path) const;
    void UnloadSettings(const lang::String& name);
    // Initialises the localisation with "Common/localization_android" and re-translates every scene.
    void LoadLocalization();

    // ---- Loose sprites, one per whole image file
    // From the data directory (fromBundle false), or a built-in level thumbnail with its pivot at the
    // centre, or a bundle image of "Common/" or the asset profile. A failure to read or decode the image
    // answers false and stores nothing; a name loaded already is not read again.
    bool LoadSprite(gr::Context* context, const lang::String& name, bool fromBundle, bool common,
                    bool levelThumbnail);
    bool LoadSpriteFromLevelThumbs(const lang::String& levelName);
    bool LoadSpriteFromDocs(const lang::String& path);
    bool LoadSpriteFromBundle(const lang::String& name, bool common);
    // Releases the thumbnail first, so that it is read again; null on failure.
    game::Sprite* ReloadLoadSpriteFromLevelThumbs(const lang::String& levelName);
    // The cached sprite when there is one; callers that need the file read again release it first.
    game::Sprite* ReloadLoadSpriteFromDocs(const lang::String& path);
    void ReleaseSprite(const lang::String& name);

    game::Resources* GetResources() const { return m_registry.ptr(); }
    // The context given at Initialize, null before.
    gr::Context* GetContext() const { return m_context; }

    static ResourceProxy* _instance;

private:
    ResourceProxy();
    ResourceProxy(const ResourceProxy&) = delete;
    ResourceProxy& operator=(const ResourceProxy&) = delete;

    // The loose sprite of that name, null when none.
    game::Sprite* LooseSprite(const lang::String& name) const;
    void Notify(const char* primitive, const lang::String& file);

    lang::Ptr<game::Resources> m_registry;
    lang::Hashtable<lang::String, game::Sprite*, lang::Hash<lang::String>> m_looseSprites;
    lang::Hashtable<lang::String, lang::Ptr<game::SpriteSheet>, lang::Hash<lang::String>> m_looseSheets;
    lang::String m_defaultFontName;
    lang::Hashtable<lang::String, Containers::DataDictionary*, lang::Hash<lang::String>> m_settings;
    gr::Context* m_context;
    std::unique_ptr<ResourceSource> m_source;
    Observer* m_observer;
};

} // namespace UI

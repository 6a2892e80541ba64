/*
 * Keeps the resources that views look up by name and delegates every question of where files are
 * to the source. Loading a group goes to the source, which calls back into the proxy's own create
 * and load methods. Sheets, composite sets and fonts live in the registry, whereas loose sprites
 * and settings sit in tables here. Initialize must come before any loading, since the source and
 * the context are null until then.
 */
#include "ui/resources/ResourceProxy.h"

#include "Containers/DataDictionary.h"
#include "game/BitmapFont.h"
#include "game/CompoSpriteSet.h"
#include "game/Resources.h"
#include "game/Sprite.h"
#include "game/SpriteSheet.h"
#include "gr/Context.h"
#include "gr/Image.h"
#include "lang/Debug.h"
#include "lang/Format.h"
#include "lang/HashtableIterator.h"
#include "lang/Throwable.h"
#include "ui/resources/Localization.h"
#include "ui/resources/ResourceSource.h"
#include "ui/scenes/SceneManager.h"

#include <cmath>
#include <exception>

namespace UI
{

ResourceProxy* ResourceProxy::_instance = nullptr;

ResourceProxy* ResourceProxy::Instance()
{
    if (_instance == nullptr)
    {
        _instance = new ResourceProxy();
    }
    return _instance;
}

ResourceProxy::ResourceProxy() : m_context(nullptr), m_observer(nullptr) {}

ResourceProxy::~ResourceProxy()
{
    // Settings are held by plain pointer, so they are deleted one by one before the table is
    // cleared.
    for (lang::HashtableIterator<lang::String, Containers::DataDictionary*> pair(m_settings), end;
         pair != end; ++pair)
    {
        delete pair.value();
    }
    m_settings.clear();
    m_registry = nullptr;
    // The sprite table holds plain pointers and is emptied first, so that no entry outlasts the
    // sheet it was created from.
    m_looseSprites.clear();
    m_looseSheets.clear();
    if (_instance == this)
    {
        _instance = nullptr;
    }
}

void ResourceProxy::Initialize(gr::Context* context, std::unique_ptr<ResourceSource> source)
{
    m_context = context;
    m_source = std::move(source);
    m_registry = new game::Resources(context);
    m_registry->setPath("");
}

void ResourceProxy::Load(LoadingGroup group)
{
    m_source->Load(*this, group);
}

void ResourceProxy::Unload(LoadingGroup group)
{
    m_source->Unload(*this, group);
}

// ---- Registry resources

void ResourceProxy::CreateSpriteSheet(lang::String file, bool common)
{
    // The observer hears of the request before the registry acts, so it's also told of one that
    // then throws.
    Notify("CreateSpriteSheet", file);
    lang::Debug::printf("Loading spritesheet %s\n", file.c_str());
    m_registry->createSpriteSheet(m_source->BundleAssetPath(common, file), false);
}

void ResourceProxy::CreateCompoSpriteSet(lang::String file, bool common)
{
    Notify("CreateCompoSpriteSet", file);
    lang::Debug::printf("Loading compospriteset %s\n", file.c_str());
    m_registry->createCompoSpriteSet(m_source->BundleAssetPath(common, file), false);
}

void ResourceProxy::CreateBitmapFont(lang::String file, bool common)
{
    Notify("CreateBitmapFont", file);
    m_registry->createBitmapFont(m_source->BundleAssetPath(common, file), false);
}

void ResourceProxy::ReleaseSpriteSheet(const lang::String& file)
{
    Notify("ReleaseSpriteSheet", file);
    // Unlike the creates, a release is accepted without a registry and then does nothing beyond
    // telling the observer.
    if (m_registry)
    {
        m_registry->releaseSpriteSheet(file);
    }
}

void ResourceProxy::ReleaseCompoSpriteSet(const lang::String& file)
{
    Notify("ReleaseCompoSpriteSet", file);
    if (m_registry)
    {
        m_registry->releaseCompoSpriteSet(file);
    }
}

void ResourceProxy::Notify(const char* primitive, const lang::String& file)
{
    if (m_observer)
    {
        m_observer->ResourceCalled(primitive, file);
    }
}

// ---- Lookups

game::Sprite* ResourceProxy::LooseSprite(const lang::String& name) const
{
    return m_looseSprites.get(name);
}

game::Sprite* ResourceProxy::GetSprite(const lang::String& name) const
{
    game::Sprite* const loose = LooseSprite(name);
    if (loose)
    {
        return loose;
    }
    return m_registry ? m_registry->getSprite(name) : nullptr;
}

bool ResourceProxy::IsCompoSprite(const lang::String& name) const
{
    return m_registry && m_registry->findCompoSpriteSet(name) != nullptr;
}

game::CompoSprite* ResourceProxy::GetCompoSprite(const lang::String& name) const
{
    // The set is found by the sprite's name and then asked for the sprite; with no registry or no
    // such set the answer is null.
    game::CompoSpriteSet* const set = m_registry ? m_registry->findCompoSpriteSet(name) : nullptr;
    return set ? set->getCompoSprite(name) : nullptr;
}

game::BitmapFont* ResourceProxy::GetFont(const lang::String& name) const
{
    if (!m_registry)
    {
        return nullptr;
    }
    m_registry->useFont(name);
    // The registry's current font may be of another kind; the cast then gives null instead of a
    // wrongly typed pointer.
    return dynamic_cast<game::BitmapFont*>(m_registry->getFont());
}

// ---- Settings

void ResourceProxy::LoadSettings(const lang::String& name, bool common)
{
    Notify("LoadSettings", name);
    // The name alone is the key, so a second load keeps the first file even if it asks for the
    // other folder. The observer has been told by then.
    if (m_settings.containsKey(name))
    {
        return;
    }
    // A file that can't be read is stored as null. Its key then exists, so later loads skip it
    // until UnloadSettings removes it.
    m_settings.put(name, m_source->LoadSettings(SettingsPath(name, common)));
}

lang::String ResourceProxy::SettingsPath(const lang::String& name, bool common) const
{
    // The name "Menus" becomes "XML/Menus.xml" before the source puts its folder in front.
    return m_source->BundleAssetPath(common, lang::Format("XML/{0}.xml", name).format());
}

Containers::DataDictionary* ResourceProxy::GetSettings(const lang::String& name) const
{
    return m_settings.get(name);
}

Containers::DataDictionary* ResourceProxy::GetSettings(const lang::String& name,
                                                       const lang::String& path) const
{
    // A name that was never loaded and one stored as null look alike here, and both give null.
    const Containers::DataDictionary* const settings = GetSettings(name);
    return settings ? settings->GetValueDictionaryAtPath(path) : nullptr;
}

void ResourceProxy::UnloadSettings(const lang::String& name)
{
    if (m_settings.containsKey(name))
    {
        Containers::DataDictionary* const settings = m_settings.get(name);
        // Taken out of the table before it is deleted, so that no lookup can find a dead pointer.
        // Dictionaries handed out earlier become invalid.
        m_settings.remove(name);
        delete settings;
    }
}

void ResourceProxy::LoadLocalization()
{
    // The new texts must be in place before the scenes are told to update, or they would translate
    // from the old ones.
    Localization::Instance()->Init(m_source->BundleAssetPath(true, "localization_android"));
    SceneManager::Instance()->UpdateLocale();
}

// ---- Loose sprites

bool ResourceProxy::LoadSprite(gr::Context* context, const lang::String& name, bool fromBundle, bool common,
                               bool levelThumbnail)
{
    // All loose sprites share one table keyed by name. A data-directory image and a bundle image
    // of the same name therefore can't coexist: the first one loaded answers for both until it is
    // released.
    if (LooseSprite(name))
    {
        return true;
    }
    // Thumbnails of other players' levels are outside input: whatever stops one from reading or
    // decoding leaves the sprite out, never the frame.
    try
    {
        lang::Ptr<gr::Image> image;
        // The data directory takes precedence: with fromBundle false the thumbnail flag no longer
        // affects the path, only the pivot.
        if (!fromBundle)
        {
            image = context->createImageFromAppData(name);
        }
        else if (levelThumbnail)
        {
            image = context->createImage(m_source->LevelThumbnailPath(name));
        }
        else
        {
            image = context->createImage(m_source->BundleAssetPath(common, name));
        }
        if (!image)
        {
            return false;
        }
        const lang::Ptr<game::SpriteSheet> sheet = new game::SpriteSheet(image.ptr());
        const int w = sheet->getWidth();
        const int h = sheet->getHeight();
        int pivotX = 0;
        int pivotY = 0;
        if (levelThumbnail)
        {
            // Rounded up to a whole pixel: a width of 101 gives 50.5 and so a pivot at 51, a width
            // of 100 gives 50.
            pivotX = static_cast<int>(std::ceil(static_cast<float>(w) * 0.5f));
            pivotY = static_cast<int>(std::ceil(static_cast<float>(h) * 0.5f));
        }
        game::Sprite* const sprite = sheet->createSprite(name, 0, 0, w, h, pivotX, pivotY);
        // Reached only once the image, sheet and sprite exist, so a failure before this leaves
        // both tables as they were. The sheet is stored too because its counted reference keeps it
        // alive after this call, while the sprite is only a plain pointer.
        m_looseSheets.put(name, sheet);
        m_looseSprites.put(name, sprite);
        return true;
    }
    catch (const lang::Throwable&)
    {
        // The library's own exceptions are caught separately from the standard ones below; both
        // count as an ordinary failure to load.
        return false;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

bool ResourceProxy::LoadSpriteFromLevelThumbs(const lang::String& levelName)
{
    // The common flag has no effect for thumbnails, whose path comes from LevelThumbnailPath.
    return LoadSprite(m_context, levelName, true, false, true);
}

bool ResourceProxy::LoadSpriteFromDocs(const lang::String& path)
{
    return LoadSprite(m_context, path, false, false, false);
}

bool ResourceProxy::LoadSpriteFromBundle(const lang::String& name, bool common)
{
    return LoadSprite(m_context, name, true, common, false);
}

game::Sprite* ResourceProxy::ReloadLoadSpriteFromLevelThumbs(const lang::String& levelName)
{
    // The old sprite goes even if the new read fails, so callers must replace any pointer they
    // hold with the result, null included.
    ReleaseSprite(levelName);
    return LoadSpriteFromLevelThumbs(levelName) ? LooseSprite(levelName) : nullptr;
}

game::Sprite* ResourceProxy::ReloadLoadSpriteFromDocs(const lang::String& path)
{
    return LoadSpriteFromDocs(path) ? LooseSprite(path) : nullptr;
}

void ResourceProxy::ReleaseSprite(const lang::String& name)
{
    if (LooseSprite(name))
    {
        m_looseSprites.remove(name);
        m_looseSheets.remove(name);
    }
}

} // namespace UI

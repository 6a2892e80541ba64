/*
 * Loads game assets, files them in tables by name and forwards drawing, text and sound calls to
 * them. Sheets, sets, fonts and text group sets go under the file's base name, clips under a name
 * the caller picks. Sprites also share the index m_spriteNames, which leads from a sprite name to
 * its sprite and owner and must change together with the holder tables. Sheets have to be loaded
 * before composite sets that use them, a font chosen with useFont before text is drawn, and an
 * audio output created before clips. Queued loads later run through the same create methods.
 */
#include "game/Resources.h"

#include "audio/AudioConfiguration.h"
#include "audio/AudioReader.h"
#include "audio/CompositeAudioClip.h"
#include "game/BitmapFont.h"
#include "game/CompoSprite.h"
#include "gr/Context.h"
#include "gr/Image.h"
#include "gr/RenderState2D.h"
#include "io/FileFormat.h"
#include "io/FileInputStream.h"
#include "lang/Debug.h"
#include "lang/Exception.h"
#include "lang/HashtableIterator.h"

#include <climits>
#include <cstdio>

namespace game
{

namespace
{

const lang::String ALL_LOCALES("ALL");

// The name a file's resource is filed under: the last path component without its last extension.
lang::String registryName(const lang::String& file)
{
    // Directory and extension are dropped, so "ui/menu.a" and "hud/menu.b" both file under "menu":
    // the second replaces the first on a reload, and without one the first is returned for it.
    return lang::String(io::PathName(file).baseName());
}

[[noreturn]] void refuse(const char* message)
{
    lang::throwError(lang::Exception(lang::Format(message)));
}

// The text drawNumber draws: fixed decimals, or the value truncated toward zero.
lang::String numberText(float value, int decimals)
{
    // The largest float has 39 digits before the point; with a sign, the point, 9 decimals and the
    // terminator that makes 51 characters, so 80 suffice as long as drawNumber refuses more
    // decimals.
    char text[80];
    if (decimals > 0)
    {
        std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
    }
    else if (value > static_cast<float>(INT_MIN) && value < static_cast<float>(INT_MAX))
    {
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    }
    else
    {
        // No int holds it: the same digits (or "inf", "nan") without converting.
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
    }
    return lang::String(text);
}

// The whole PCM of a sound file, its size known or found by reading in 4096-byte blocks.
lang::Array<char> decodeWhole(audio::AudioReader& reader)
{
    lang::Array<char> buffer;
    if (reader.dataSize() >= 0)
    {
        // With a known size one read is enough; the buffer is then cut to what really arrived, and
        // a negative result leaves it empty.
        buffer.resize(reader.dataSize());
        const int got = reader.readData(buffer.data(), 0, buffer.size());
        buffer.resize(got > 0 ? got : 0);
        return buffer;
    }
    const int BLOCK = 4096;
    int filled = 0;
    // A full block means there may be more, so the loop ends at the first short, empty or failed
    // read. Data of exactly 8192 bytes therefore takes three reads, the last of which brings
    // nothing.
    for (int got = BLOCK; got == BLOCK;)
    {
        // Makes room for a whole block before each read. The size grows by a block or doubles,
        // whichever is more, so it runs 0, 4096, 8192, 16384 and the copying stays small for long
        // sounds.
        if (filled + BLOCK - 1 >= buffer.size())
        {
            const int grown = buffer.size() + BLOCK;
            buffer.resize(grown > 2 * buffer.size() ? grown : 2 * buffer.size());
        }
        got = reader.readData(buffer.data() + filled, filled, BLOCK);
        filled += got > 0 ? got : 0;
    }
    buffer.resize(filled);
    return buffer;
}

} // namespace

// The context may be null: loading text or sound works without one, and drawingContext reports the
// lack when an operation needs it. No font is current until useFont picks one.
Resources::Resources(gr::Context* context)
    : m_context(context), m_clipRect(-10000, -10000, 10000, 10000), m_font(nullptr), m_locale("en_EN")
{
}

Resources::~Resources() = default;

void Resources::setPath(const lang::String& path)
{
    m_basePath = io::PathName(path);
}

lang::String Resources::fullPath(const lang::String& file) const
{
    // The base path is applied at load time, so a later setPath affects the files loaded after it
    // and leaves filed resources alone.
    return lang::String(io::PathName(lang::String(m_basePath.fullPath()), file).fullPath());
}

gr::Context* Resources::drawingContext(const char* operation) const
{
    // The operation completes the message, so callers pass a verb phrase such as "draw a sprite".
    if (!m_context)
    {
        lang::throwError(lang::Exception(
            lang::Format("Trying to {0} but the resources have no rendering context", operation)));
    }
    return m_context;
}

// ---- Filing sheets and sets, whose sprites the sprite-name registry holds

namespace
{

const SpriteSheet::SpriteTable& spritesOf(const SpriteSheet& sheet)
{
    return sheet.getSprites();
}

const CompoSpriteSet::CompoSpriteTable& spritesOf(const CompoSpriteSet& set)
{
    return set.getCompoSprites();
}

int kindOf(const SpriteSheet&)
{
    return Resources::SpriteEntry::SPRITE;
}

int kindOf(const CompoSpriteSet&)
{
    return Resources::SpriteEntry::COMPOSITE;
}

// Hands each name of a sheet's or set's sprite table to each, with its sprite.
template <class V, class H, class Each>
void forEachSprite(const lang::Hashtable<lang::String, V, H>& table, Each each)
{
    // A default-constructed iterator marks the end. The callbacks change m_spriteNames and not the
    // table being walked, which must stay as it is during the loop.
    for (lang::HashtableIterator<lang::String, V> it(table); it != lang::HashtableIterator<lang::String, V>();
         ++it)
    {
        each(it.key(), it.value().ptr());
    }
}

} // namespace

// Replaces what is filed under the name and brings the sprite index in line with it. A null holder
// takes the old sprites out of the index and leaves a null entry in the table, which createHolder
// treats as not loaded.
template <class Holder>
void Resources::fileHolder(Table<lang::Ptr<Holder>>& table, const lang::String& name, Holder* holder)
{
    // Holds a reference throughout, so filing the holder that is already there cannot destroy it
    // when its table entry is replaced.
    const lang::Ptr<Holder> kept = holder;
    // The old names go before the new ones are entered. The other way round, a sprite found in
    // both the old and the new version of a sheet would be removed right after it was registered.
    unregisterSprites(table.get(name).ptr());
    if (holder)
    {
        forEachSprite(spritesOf(*holder),
                      [&](const lang::String& spriteName, lang::Object* sprite)
                      {
                          // The index has one entry per sprite name for sheets and sets alike, so
                          // the holder filed last takes over a name that another one registered,
                          // even when one sprite is plain and the other composite.
                          SpriteEntry& entry = m_spriteNames[spriteName];
                          entry.kind = kindOf(*holder);
                          entry.owner = name;
                          entry.sprite = sprite;
                      });
    }
    table.put(name, holder);
}

// Whoever holds a name now loses it too: names are removed without looking at their owner.
template <class Holder> void Resources::unregisterSprites(const Holder* holder)
{
    if (!holder)
    {
        return;
    }
    forEachSprite(spritesOf(*holder), [this](const lang::String& spriteName, lang::Object*)
                  { m_spriteNames.remove(spriteName); });
}

// Shared load path of sheets and sets: make receives the full path and returns a new holder.
// Without reload, a holder already filed is returned and the file is not read again. With it,
// pointers to the earlier holder and its sprites must not be used afterwards unless the caller
// kept a reference.
template <class Holder, class Make>
Holder* Resources::createHolder(Table<lang::Ptr<Holder>>& table, const lang::String& file, bool reload,
                                Make make)
{
    const lang::String name = registryName(file);
    Holder* const filed = table.get(name).ptr();
    if (!reload && filed)
    {
        return filed;
    }
    // Built whole before anything is touched, so a loader's error leaves the registry as it was.
    const lang::Ptr<Holder> made = make(fullPath(file));
    fileHolder(table, name, made.ptr());
    return made.ptr();
}

// Shared release path: line is a printf format with one %s for the file, and before runs while the
// resource is still filed, so that it can undo whatever else refers to it. A name that is not
// filed is ignored without a message.
template <class Filed, class Before>
void Resources::releaseFiled(Table<lang::Ptr<Filed>>& table, const lang::String& file, const char* line,
                             Before before)
{
    const lang::String name = registryName(file);
    // Tests for the key and not for a null value, so an entry that holds null is removed as well;
    // before must therefore accept null.
    if (!table.containsKey(name))
    {
        return;
    }
    lang::Debug::printf(line, file.c_str());
    before(table.get(name).ptr());
    table.remove(name);
}

// ---- Sprite sheets

SpriteSheet* Resources::createSpriteSheet(const lang::String& file, bool reload)
{
    return createHolder(m_spriteSheets, file, reload,
                        [this](const lang::String& path)
                        { return new SpriteSheet(drawingContext("create a sprite sheet"), path); });
}

void Resources::addSpriteSheet(const lang::String& name, SpriteSheet* sheet)
{
    fileHolder(m_spriteSheets, name, sheet);
}

void Resources::captureSprite(const lang::String& name)
{
    gr::Context* const context = drawingContext("capture a sprite");
    SpriteSheet* const filed = m_spriteSheets.get(name).ptr();
    if (filed)
    {
        // Captures into the image of the sheet already filed, so that the sheet, its sprites and
        // their index entries stay in place and pointers to them remain good.
        context->capture(filed->getImage());
        return;
    }
    const lang::Ptr<gr::Image> image = context->capture(nullptr);
    const lang::Ptr<SpriteSheet> sheet = new SpriteSheet(image.ptr());
    // The new sheet gets a single sprite that spans the image and bears the sheet's own name, so a
    // first capture under "shot" can be drawn at once with drawSprite("shot", ...).
    sheet->createSprite(name, 0, 0, image->width(), image->height(), 0, 0);
    fileHolder(m_spriteSheets, name, sheet.ptr());
}

void Resources::releaseSpriteSheet(const lang::String& file)
{
    releaseFiled(m_spriteSheets, file, "Releasing spritesheet %s\n",
                 [this](const SpriteSheet* sheet) { unregisterSprites(sheet); });
}

SpriteSheet* Resources::getSpriteSheet(const lang::String& name) const
{
    return m_spriteSheets.get(name).ptr();
}

SpriteSheet* Resources::findSpriteSheet(const lang::String& spriteName) const
{
    // Goes from the sprite name to its owner's name and from there to the sheet. An unknown name,
    // or one now held by a composite sprite, gives null.
    const SpriteEntry& entry = m_spriteNames.get(spriteName);
    return entry.kind == SpriteEntry::SPRITE ? m_spriteSheets.get(entry.owner).ptr() : nullptr;
}

// ---- Composite sprite sets

CompoSpriteSet* Resources::createCompoSpriteSet(const lang::String& file, bool reload)
{
    // Passes itself as the sprite provider, so parts are looked up by name in the index while the
    // set is read; their sheets must be filed by then.
    return createHolder(m_compoSpriteSets, file, reload,
                        [this](const lang::String& path) { return new CompoSpriteSet(path, this); });
}

void Resources::addCompoSpriteSet(const lang::String& name, CompoSpriteSet* set)
{
    fileHolder(m_compoSpriteSets, name, set);
}

void Resources::releaseCompoSpriteSet(const lang::String& file)
{
    releaseFiled(m_compoSpriteSets, file, "Releasing spritesheet %s\n",
                 [this](const CompoSpriteSet* set) { unregisterSprites(set); });
}

CompoSpriteSet* Resources::getCompoSpriteSet(const lang::String& name) const
{
    return m_compoSpriteSets.get(name).ptr();
}

CompoSpriteSet* Resources::findCompoSpriteSet(const lang::String& spriteName) const
{
    const SpriteEntry& entry = m_spriteNames.get(spriteName);
    return entry.kind == SpriteEntry::COMPOSITE ? m_compoSpriteSets.get(entry.owner).ptr() : nullptr;
}

// ---- Sprites by name

Sprite* Resources::getSprite(const lang::String& name)
{
    const SpriteEntry& entry = m_spriteNames.get(name);
    // The index stores sprites as lang::Object, and kind tells which downcast is valid. It has to
    // be checked before the cast, since the same name may belong to a composite sprite.
    return entry.kind == SpriteEntry::SPRITE ? static_cast<Sprite*>(entry.sprite) : nullptr;
}

CompoSprite* Resources::getCompoSprite(const lang::String& name) const
{
    const SpriteEntry& entry = m_spriteNames.get(name);
    return entry.kind == SpriteEntry::COMPOSITE ? static_cast<CompoSprite*>(entry.sprite) : nullptr;
}

namespace
{

// A value of the plain or composite sprite an entry names, 0 for none.
template <class Value> int spriteValue(const Resources::SpriteEntry& entry, Value value)
{
    // Each case casts to the concrete class before calling value, so one generic lambda serves
    // both kinds without the two classes needing a common interface for these getters.
    switch (entry.kind)
    {
    case Resources::SpriteEntry::SPRITE:
        return value(*static_cast<const Sprite*>(entry.sprite));
    case Resources::SpriteEntry::COMPOSITE:
        return value(*static_cast<const CompoSprite*>(entry.sprite));
    default:
        return 0;
    }
}

} // namespace

int Resources::getSpriteWidth(const lang::String& name) const
{
    return spriteValue(m_spriteNames.get(name), [](const auto& sprite) { return sprite.getWidth(); });
}

int Resources::getSpriteHeight(const lang::String& name) const
{
    return spriteValue(m_spriteNames.get(name), [](const auto& sprite) { return sprite.getHeight(); });
}

int Resources::getSpritePivotX(const lang::String& name) const
{
    return spriteValue(m_spriteNames.get(name), [](const auto& sprite) { return sprite.getPivotX(); });
}

int Resources::getSpritePivotY(const lang::String& name) const
{
    return spriteValue(m_spriteNames.get(name), [](const auto& sprite) { return sprite.getPivotY(); });
}

void Resources::drawSprite(const lang::String& name, float x, float y, Anchor anchor)
{
    // The context is demanded before the lookup, so without one even an unknown name throws; with
    // one, an unknown name draws nothing.
    gr::Context* const context = drawingContext("draw a sprite");
    const SpriteEntry& entry = m_spriteNames.get(name);
    if (entry.kind == SpriteEntry::SPRITE)
    {
        static_cast<const Sprite*>(entry.sprite)->draw(context, x, y, anchor);
    }
    else if (entry.kind == SpriteEntry::COMPOSITE)
    {
        static_cast<const CompoSprite*>(entry.sprite)->draw(context, x, y, anchor);
    }
}

void Resources::drawSprite(const lang::String& name, float x, float y, float width, float height,
                           Anchor anchor)
{
    gr::Context* const context = drawingContext("draw a sprite");
    const SpriteEntry& entry = m_spriteNames.get(name);
    if (entry.kind == SpriteEntry::SPRITE)
    {
        static_cast<const Sprite*>(entry.sprite)->draw(context, x, y, width, height, anchor);
    }
    else if (entry.kind == SpriteEntry::COMPOSITE)
    {
        // Width and height apply to plain sprites; a composite is drawn by the same call as in the
        // overload without them.
        static_cast<const CompoSprite*>(entry.sprite)->draw(context, x, y, anchor);
    }
}

// ---- Fonts

BitmapFont* Resources::createBitmapFont(const lang::String& file, bool reload)
{
    const lang::String name = registryName(file);
    IFont* const filed = m_fonts.get(name).ptr();
    if (!reload && filed)
    {
        // The downcast relies on m_fonts holding bitmap fonts, which is what this method files
        // there.
        return static_cast<BitmapFont*>(filed);
    }
    // The new font is complete before the old one is touched, so a failed load leaves both the
    // table and the current font unchanged.
    const lang::Ptr<BitmapFont> font = new BitmapFont(drawingContext("create a bitmap font"), fullPath(file));
    // Reloading the font in use leaves no current font, so useFont has to be called again before
    // text is drawn or measured.
    dropCurrentFont(m_fonts.get(name).ptr());
    m_fonts.put(name, font.ptr());
    return font.ptr();
}

IFont* Resources::createSystemFont(const lang::String&, bool)
{
    return nullptr;
}

void Resources::releaseFont(const lang::String& file)
{
    releaseFiled(m_fonts, file, "Releasing font %s\n", [this](const IFont* font) { dropCurrentFont(font); });
}

// m_font is a plain pointer to a font that m_fonts keeps alive. This must run before the table
// lets that font go, or later text calls would use a destroyed object.
void Resources::dropCurrentFont(const IFont* font)
{
    if (m_font && font == m_font)
    {
        m_font = nullptr;
        m_fontName = lang::String();
    }
}

void Resources::useFont(const lang::String& name)
{
    IFont* const font = m_fonts.get(name).ptr();
    // An unknown name changes nothing: the font chosen before stays in use.
    if (font)
    {
        m_font = font;
        m_fontName = name;
    }
}

// ---- Text group sets

TextGroupSet* Resources::createTextGroupSet(const lang::String& file, bool reload)
{
    const lang::String name = registryName(file);
    // Here the key alone counts as loaded. After a failed load the entry is null, and further
    // calls without reload return that null and do not read the file again.
    if (!reload && m_textGroupSets.containsKey(name))
    {
        return m_textGroupSets.get(name).ptr();
    }
    // The entry comes first, so a set that cannot be made leaves it null.
    m_textGroupSets.put(name, nullptr);
    const lang::Ptr<TextGroupSet> set = new TextGroupSet(fullPath(file));
    // Filed before the locale codes are loaded, so an error from that step leaves the new set in
    // the table.
    m_textGroupSets.put(name, set);
    set->loadLocaleCodes();
    return set.ptr();
}

void Resources::releaseTextGroupSet(const lang::String& file)
{
    releaseFiled(m_textGroupSets, file, "Releasing textgroupset %s\n", [](const TextGroupSet*) {});
}

TextGroupSet* Resources::getTextGroupSet(const lang::String& name) const
{
    return m_textGroupSets.get(name).ptr();
}

const lang::String& Resources::getString(const lang::String& setName, const lang::String& textId) const
{
    const TextGroupSet* const set = m_textGroupSets.get(setName).ptr();
    // Without the set the ID itself is returned, by reference to the caller's argument. The result
    // must not be kept beyond the life of the string passed in.
    return set ? set->getTextGroup(m_locale)->get(textId) : textId;
}

void Resources::loadLocale(const lang::String& setName, const lang::String& locale)
{
    TextGroupSet* const set = m_textGroupSets.get(setName).ptr();
    if (set)
    {
        // The group under "ALL" is released before the one asked for is loaded. The locale that
        // getString uses does not change here; that takes a call to useLocale.
        set->releaseTextGroup(ALL_LOCALES);
        set->loadTextGroup(locale);
    }
}

void Resources::useLocale(const lang::String& locale)
{
    m_locale = locale;
}

// ---- Clip rectangle

void Resources::setClipRect(const gr::Rect& rect)
{
    // Fetched first, so that a missing context throws before m_clipRect changes and the stored
    // rectangle keeps matching the render state.
    gr::Context* const context = drawingContext("set the clip rectangle");
    m_clipRect = rect;
    context->getRenderState2D().clipRect = rect;
}

// ---- Text drawing and font metrics

IFont* Resources::currentFont(const char* operation) const
{
    // Every text and metric call passes through here, so a missing font is reported with the
    // operation's name and not met as a null pointer.
    if (!m_font)
    {
        lang::throwError(lang::Exception(lang::Format("No font is set while trying to {0}", operation)));
    }
    return m_font;
}

void Resources::drawString(const lang::String& setName, const lang::String& textId, float x, float y,
                           Anchor anchor) const
{
    const IFont* const font = currentFont("draw string");
    font->drawString(drawingContext("draw a string"), getString(setName, textId), x, y, anchor);
}

void Resources::drawString(const lang::String& setName, const lang::String& textId, int first, int count,
                           float x, float y, Anchor anchor) const
{
    const IFont* const font = currentFont("draw string");
    font->drawString(drawingContext("draw a string"), getString(setName, textId), first, count, x, y, anchor);
}

void Resources::drawNumber(float value, int decimals, float x, float y, Anchor anchor) const
{
    // The limit also keeps numberText within its buffer. Zero and negative counts both mean no
    // decimals: 2.46 gives "2.5" with 1 and "2" with 0, and -2.7 gives "-2" with 0.
    if (decimals > 9)
    {
        lang::throwError(lang::Exception(
            lang::Format("drawNumber supports only digits up to 9, trying to use {0}", decimals)));
    }
    const IFont* const font = currentFont("draw string");
    const lang::String text = numberText(value, decimals);
    font->drawString(drawingContext("draw a number"), text, 0, text.length(), x, y, anchor);
}

int Resources::getStringWidth(const lang::String& text, int first, int count) const
{
    return currentFont("get string width")->getStringWidth(text, first, count);
}

int Resources::getFontHeight() const
{
    const IFont* const font = currentFont("get font height!");
    // Height is the largest ascent plus the largest descent; leading is not included, so line
    // spacing has to add it.
    return font->getMaxAscending() + font->getMaxDescending();
}

int Resources::getFontTracking() const
{
    return currentFont("get font tracking")->getTracking();
}

int Resources::getFontLeading() const
{
    return currentFont("get font leading")->getLeading();
}

int Resources::getFontMaxAscending() const
{
    return currentFont("get font max ascending")->getMaxAscending();
}

int Resources::getFontMaxDescending() const
{
    return currentFont("get font max descending")->getMaxDescending();
}

// ---- Audio output

audio::AudioOutput* Resources::output(const char* operation) const
{
    // Operations that cannot go on without an output come through here and throw. Stopping the
    // output, the master volume and the playing queries test m_audioOutput themselves and do
    // nothing, or report 0 or false, when there is none.
    if (!m_audioOutput)
    {
        lang::throwError(
            lang::Exception(lang::Format("Trying to {0} but no audio output has been created", operation)));
    }
    return m_audioOutput.ptr();
}

audio::AudioOutput* Resources::createAudioOutput(const audio::AudioConfiguration& configuration)
{
    // Lets go of the old output before the new one is constructed. If the constructor throws, no
    // output is left, and calls that need one report that.
    m_audioOutput = nullptr;
    m_audioOutput = new audio::AudioOutput(configuration);
    return m_audioOutput.ptr();
}

void Resources::releaseAudioOutput()
{
    m_audioOutput = nullptr;
}

void Resources::startAudioOutput()
{
    output("start audio output")->startOutput();
}

void Resources::stopAudioOutput()
{
    if (m_audioOutput)
    {
        m_audioOutput->stopOutput();
    }
}

void Resources::setMasterVolume(float volume)
{
    if (m_audioOutput)
    {
        m_audioOutput->setMasterVolume(volume);
    }
}

float Resources::getMasterVolume() const
{
    return m_audioOutput ? m_audioOutput->getMasterVolume() : 0.0f;
}

// ---- Sound clips

template <class Clip> Clip* Resources::fileClip(const lang::String& clipName, Clip* clip)
{
    // Takes hold of the clip, which arrives as a bare new object, so it is freed if stopping the
    // old clip or filing the new one throws.
    const lang::Ptr<Clip> kept = clip;
    audio::AudioClip* const old = m_audioClips.get(clipName).ptr();
    // The clip being replaced is stopped while the table still holds it, so the output does not go
    // on playing a clip that can no longer be reached by its name.
    if (old && m_audioOutput)
    {
        m_audioOutput->stopClip(old);
    }
    m_audioClips.put(clipName, clip);
    return clip;
}

audio::AudioClip* Resources::createAudio(const lang::String& file, const lang::String& clipName,
                                         bool streamed)
{
    // Asked for before the file is opened, so a missing output is reported first, whatever the
    // state of the file.
    audio::AudioOutput* const out = output("create audio");
    const lang::String path = fullPath(file);
    if (streamed)
    {
        // A streamed clip gets the path and no samples are decoded here; otherwise the whole sound
        // is decoded below and handed over with the format its reader found. In both cases the
        // clip is built before fileClip runs, so a failed load leaves the earlier clip filed and
        // playing.
        return fileClip(clipName, new audio::AudioClip(out, path));
    }
    io::FileInputStream stream(path);
    audio::AudioReader reader(&stream, io::guessFileFormat(file));
    const lang::Array<char> pcm = decodeWhole(reader);
    const audio::AudioConfiguration configuration = {reader.channels(), reader.bitsPerSample(),
                                                     reader.sampleRate()};
    return fileClip(clipName, new audio::AudioClip(out, pcm.data(), pcm.size(), configuration));
}

audio::AudioClip* Resources::createAudio(const lang::String& clipName, const void* data, int size,
                                         const audio::AudioConfiguration& configuration)
{
    audio::AudioOutput* const out = output("create audio");
    return fileClip(clipName, new audio::AudioClip(out, data, size, configuration));
}

audio::CompositeAudioClip* Resources::createCompositeAudio(const lang::String& clipName,
                                                           lang::Array<lang::Ptr<audio::AudioClip>> parts)
{
    audio::AudioOutput* const out = output("create audio");
    return fileClip(clipName, new audio::CompositeAudioClip(out, parts));
}

void Resources::releaseAudio(const lang::String& clipName)
{
    // Clips are looked up by the exact clip name, without the path and extension handling that
    // other resources get.
    if (!m_audioClips.containsKey(clipName))
    {
        return;
    }
    audio::AudioClip* const clip = m_audioClips.get(clipName).ptr();
    if (clip && m_audioOutput)
    {
        m_audioOutput->stopClip(clip);
    }
    m_audioClips.remove(clipName);
}

audio::AudioClip* Resources::getAudioClip(const lang::String& clipName) const
{
    return m_audioClips.get(clipName).ptr();
}

int Resources::playAudio(const lang::String& clipName, float volume, bool loop, int track) const
{
    audio::AudioOutput* const out = output("play audio clip");
    audio::AudioClip* const clip = m_audioClips.get(clipName).ptr();
    // An unknown clip gives -1 in place of an id, whereas a missing output has already thrown.
    return clip ? out->playClip(clip, volume, loop, track) : -1;
}

void Resources::stopAudio(const lang::String& clipName) const
{
    audio::AudioOutput* const out = output("stop audio clip");
    audio::AudioClip* const clip = m_audioClips.get(clipName).ptr();
    if (clip)
    {
        out->stopClip(clip);
    }
}

bool Resources::isAudioPlaying(const lang::String& clipName) const
{
    audio::AudioClip* const clip = m_audioClips.get(clipName).ptr();
    // Answers false for a missing output or an unknown clip, so it can be polled at any time,
    // unlike stopAudio, which throws without an output.
    return m_audioOutput && clip && m_audioOutput->isClipPlaying(clip);
}

bool Resources::isAudioPlaying(int id) const
{
    return m_audioOutput && m_audioOutput->isClipPlaying(id);
}

void Resources::stopAllAudio() const
{
    output("stop all audio clips")->stopClips();
}

void Resources::pauseAllAudio() const
{
    output("pause all audio clips")->pauseClips();
}

void Resources::resumeAllAudio() const
{
    output("resume all audio clips")->resumeClips();
}

// ---- Audio input

audio::AudioInput* Resources::createAudioInput(const audio::AudioConfiguration& configuration)
{
    // As with the output, the old input is dropped before the new one is made, and a failing
    // constructor leaves none.
    m_audioInput = nullptr;
    m_audioInput = new audio::AudioInput(configuration);
    return m_audioInput.ptr();
}

void Resources::releaseAudioInput()
{
    m_audioInput = nullptr;
}

void Resources::startAudioInput()
{
    if (!m_audioInput)
    {
        refuse("Trying to start audio input but no audio input has been created");
    }
    m_audioInput->startInput();
}

void Resources::stopAudioInput()
{
    if (m_audioInput)
    {
        m_audioInput->stopInput();
    }
}

// ---- Load queue

void Resources::queue(int kind, const lang::String& first, const lang::String& second)
{
    for (const QueueEntry& entry : m_queue)
    {
        // A request that repeats a waiting one is dropped. Audio is told apart by clip name, so
        // "hit.ogg" can wait as both "hitA" and "hitB", but another file for "hitA" is ignored
        // while the first one waits.
        const bool equal = kind == QueueEntry::AUDIO ? entry.second == second : entry.first == first;
        if (equal)
        {
            return;
        }
    }
    QueueEntry entry;
    entry.first = first;
    entry.second = second;
    entry.kind = kind;
    m_queue.add(entry);
}

void Resources::queueCreateSpriteSheet(const lang::String& file)
{
    queue(QueueEntry::SPRITE_SHEET, file, lang::String());
}

void Resources::queueCreateCompoSpriteSet(const lang::String& file)
{
    queue(QueueEntry::COMPO_SPRITE_SET, file, lang::String());
}

void Resources::queueCreateBitmapFont(const lang::String& file)
{
    queue(QueueEntry::BITMAP_FONT, file, lang::String());
}

void Resources::queueCreateSystemFont(const lang::String& name)
{
    queue(QueueEntry::SYSTEM_FONT, name, lang::String());
}

void Resources::queueCreateTextGroupSet(const lang::String& file)
{
    queue(QueueEntry::TEXT_GROUP_SET, file, lang::String());
}

void Resources::queueCreateAudio(const lang::String& file, const lang::String& clipName)
{
    queue(QueueEntry::AUDIO, file, clipName);
}

void Resources::loadQueued()
{
    if (m_queue.size() == 0)
    {
        return;
    }
    // Loads one entry per call, oldest first, which lets a caller spread loading over frames. The
    // order matters: sheets have to be queued before the composite sets built from them.
    const QueueEntry entry = m_queue[0];
    // Removed before loading, from a copy of the entry, so that a file that throws is not met
    // again at the head of the queue by the next call.
    m_queue.remove(0);
    switch (entry.kind)
    {
    case QueueEntry::SPRITE_SHEET:
        // Queued resources are created without reload, so one that was loaded in the meantime is
        // kept as it is.
        createSpriteSheet(entry.first, false);
        break;
    case QueueEntry::COMPO_SPRITE_SET:
        createCompoSpriteSet(entry.first, false);
        break;
    case QueueEntry::BITMAP_FONT:
        createBitmapFont(entry.first, false);
        break;
    case QueueEntry::SYSTEM_FONT:
        createSystemFont(entry.first, false);
        break;
    case QueueEntry::TEXT_GROUP_SET:
        createTextGroupSet(entry.first, false);
        break;
    default:
        // Queued audio is streamed. createAudio has no check for a clip already filed, so this one
        // stops and replaces a clip of the same name.
        createAudio(entry.first, entry.second, true);
        break;
    }
}

void Resources::loadAllQueued()
{
    // An error from one entry ends the loop with the later entries still queued; calling again
    // goes on with the one after it.
    while (queueSize() > 0)
    {
        loadQueued();
    }
}

} // namespace game

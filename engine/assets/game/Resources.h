#pragma once

#include "audio/AudioClip.h"
#include "audio/AudioInput.h"
#include "audio/AudioOutput.h"
#include "game/Anchor.h"
#include "game/CompoSpriteSet.h"
#include "game/IFont.h"
#include "game/SpriteProvider.h"
#include "game/SpriteSheet.h"
#include "game/TextGroupSet.h"
#include "gr/Rect.h"
#include "io/PathName.h"
#include "lang/Array.h"
#include "lang/Hash.h"
#include "lang/Hashtable.h"
#include "lang/Ptr.h"
#include "lang/String.h"

namespace audio
{
class CompositeAudioClip;
struct AudioConfiguration;
} // namespace audio

namespace gr
{
class Context;
}

namespace game
{

class BitmapFont;
class CompoSprite;

// The registry through which the 2D resources are loaded, found, drawn and released by name: sprite
// sheets, composite sprite sets, bitmap fonts and text group sets, filed under their file's base name
// ("dir/MENU_BG.dat" is "MENU_BG"), with one sprite-name registry over every loaded sheet and set, the
// last loaded winning a shared name. It also keeps the sound clips by name with their audio output, and
// a queue that spreads loading over several calls. Lookups that find nothing answer null, 0 or -1;
// operations that need a font, an output or an input throw lang::Exception naming themselves, and so
// do those that create images or draw on a registry made without a context. Render thread only.
class Resources : public lang::Object, public SpriteProvider
{
public:
    // The value of the sprite-name registry.
    struct SpriteEntry
    {
        enum Kind
        {
            NONE = 0,
            SPRITE = 1,
            COMPOSITE = 2
        };

        int kind = NONE;
        // The registry name of the sheet or set that holds the sprite.
        lang::String owner;
        // A Sprite or a CompoSprite as the kind says, owned by that sheet or set.
        lang::Object* sprite = nullptr;
    };

    // A deferred request of the load queue.
    struct QueueEntry
    {
        enum Kind
        {
            SPRITE_SHEET = 0,
            COMPO_SPRITE_SET = 1,
            BITMAP_FONT = 2,
            SYSTEM_FONT = 3,
            TEXT_GROUP_SET = 4,
            AUDIO = 5
        };

        // The file to load.
        lang::String first;
        // The clip name of an audio request.
        lang::String second;
        int kind = SPRITE_SHEET;
    };

    // The context may be null: such a registry holds sound clips and text group sets.
    explicit Resources(gr::Context* context);
    ~Resources() override;

    // The directory that later loads resolve their file names against.
    void setPath(const lang::String& path);

    // ---- Sprite sheets
    // The sheet already filed under the file's registry name unless reload; otherwise a new one read
    // from the file, whose sprite names replace the old sheet's. The loader's errors leave the registry
    // as it was.
    SpriteSheet* createSpriteSheet(const lang::String& file, bool reload);
    // Files a sheet made elsewhere under the name, taking a reference.
    void addSpriteSheet(const lang::String& name, SpriteSheet* sheet);
    // The current frame into the sheet filed under the name, or into a new one-sprite sheet of the name.
    void captureSprite(const lang::String& name);
    void releaseSpriteSheet(const lang::String& file);
    SpriteSheet* getSpriteSheet(const lang::String& name) const;
    // The sheet that holds the plain sprite of that name.
    SpriteSheet* findSpriteSheet(const lang::String& spriteName) const;

    // ---- Composite sprite sets, whose parts are found among the sprites loaded before
    CompoSpriteSet* createCompoSpriteSet(const lang::String& file, bool reload);
    void addCompoSpriteSet(const lang::String& name, CompoSpriteSet* set);
    void releaseCompoSpriteSet(const lang::String& file);
    CompoSpriteSet* getCompoSpriteSet(const lang::String& name) const;
    CompoSpriteSet* findCompoSpriteSet(const lang::String& spriteName) const;

    // ---- Sprites by name: one probe of the sprite-name registry
    // Plain sprites only: a composite sprite's name gives null.
    Sprite* getSprite(const lang::String& name) override;
    CompoSprite* getCompoSprite(const lang::String& name) const;
    // The plain or composite sprite's values; 0 for an unknown name.
    int getSpriteWidth(const lang::String& name) const;
    int getSpriteHeight(const lang::String& name) const;
    int getSpritePivotX(const lang::String& name) const;
    int getSpritePivotY(const lang::String& name) const;
    // An unknown name draws nothing.
    void drawSprite(const lang::String& name, float x, float y, Anchor anchor);
    // A plain sprite stretched to the size; a composite sprite at its own size.
    void drawSprite(const lang::String& name, float x, float y, float width, float height, Anchor anchor);

    // ---- Fonts
    // Loading a font does not make it current; reloading the current font clears the current font.
    BitmapFont* createBitmapFont(const lang::String& file, bool reload);
    // Always null: the game has no system fonts.
    IFont* createSystemFont(const lang::String& name, bool reload);
    // Releasing the current font clears the current font and its name.
    void releaseFont(const lang::String& file);
    // By registry name ("FONT_1", not "FONT_1.dat"); an unknown name changes nothing.
    void useFont(const lang::String& name);
    IFont* getFont() const { return m_font; }
    const lang::String& getFontName() const { return m_fontName; }

    // ---- Text group sets
    // Reads the set's locale codes, loading no language. A set whose construction fails leaves a null
    // entry under its name.
    TextGroupSet* createTextGroupSet(const lang::String& file, bool reload);
    void releaseTextGroupSet(const lang::String& file);
    TextGroupSet* getTextGroupSet(const lang::String& name) const;
    // The text of the id in the named set's group for the current locale (the set's errors for a
    // language not loaded pass), or the id itself when no set is filed under the name.
    const lang::String& getString(const lang::String& setName, const lang::String& textId) const;
    // Releases every loaded language of the named set and loads the locale; the current locale stays.
    void loadLocale(const lang::String& setName, const lang::String& locale);
    void useLocale(const lang::String& locale);
    const lang::String& getLocale() const { return m_locale; }

    // ---- Clip rectangle, which also limits the context's later 2D drawing
    void setClipRect(const gr::Rect& rect);
    const gr::Rect& getClipRect() const { return m_clipRect; }

    // ---- Text drawing and font metrics with the current font
    void drawString(const lang::String& setName, const lang::String& textId, float x, float y,
                    Anchor anchor) const;
    // count characters of the text from first on.
    void drawString(const lang::String& setName, const lang::String& textId, int first, int count, float x,
                    float y, Anchor anchor) const;
    // With 1 to 9 decimals; 0 or fewer draws the value truncated toward zero. lang::Exception past 9.
    void drawNumber(float value, int decimals, float x, float y, Anchor anchor) const;
    // Of the text itself, not of a text id.
    int getStringWidth(const lang::String& text, int first, int count) const;
    // The maximum ascent plus the maximum descent.
    int getFontHeight() const;
    int getFontTracking() const;
    int getFontLeading() const;
    int getFontMaxAscending() const;
    int getFontMaxDescending() const;

    // ---- Audio output
    // Replaces the output, releasing the old one without stopping it; the new one is not started.
    audio::AudioOutput* createAudioOutput(const audio::AudioConfiguration& configuration);
    void releaseAudioOutput();
    void startAudioOutput();
    // Nothing without an output.
    void stopAudioOutput();
    audio::AudioOutput* getAudioOutput() const { return m_audioOutput.ptr(); }
    void setMasterVolume(float volume);
    // 0 without an output.
    float getMasterVolume() const;

    // ---- Sound clips by name; creating one under a name in use stops and replaces the old clip
    // Streamed keeps the encoded file and decodes it while it plays; otherwise the whole file is
    // decoded now. A failure files nothing and leaves the old clip playing.
    audio::AudioClip* createAudio(const lang::String& file, const lang::String& clipName, bool streamed);
    // A copy of raw PCM.
    audio::AudioClip* createAudio(const lang::String& clipName, const void* data, int size,
                                  const audio::AudioConfiguration& configuration);
    audio::CompositeAudioClip* createCompositeAudio(const lang::String& clipName,
                                                    lang::Array<lang::Ptr<audio::AudioClip>> parts);
    // Stops the clip's instances and drops it; the mixer keeps an ended instance's clip until it retires
    // the instance.
    void releaseAudio(const lang::String& clipName);
    audio::AudioClip* getAudioClip(const lang::String& clipName) const;
    // The new instance's id; -1 for an unknown name or when the output refuses.
    int playAudio(const lang::String& clipName, float volume, bool loop, int track) const;
    void stopAudio(const lang::String& clipName) const;
    bool isAudioPlaying(const lang::String& clipName) const;
    bool isAudioPlaying(int id) const;
    void stopAllAudio() const;
    void pauseAllAudio() const;
    void resumeAllAudio() const;

    // ---- Audio input
    audio::AudioInput* createAudioInput(const audio::AudioConfiguration& configuration);
    void releaseAudioInput();
    void startAudioInput();
    void stopAudioInput();
    audio::AudioInput* getAudioInput() const { return m_audioInput.ptr(); }

    // ---- Load queue: requests served oldest first, an equal request already queued dropped
    void queueCreateSpriteSheet(const lang::String& file);
    void queueCreateCompoSpriteSet(const lang::String& file);
    void queueCreateBitmapFont(const lang::String& file);
    void queueCreateSystemFont(const lang::String& name);
    void queueCreateTextGroupSet(const lang::String& file);
    // Queues a streamed clip.
    void queueCreateAudio(const lang::String& file, const lang::String& clipName);
    int queueSize() const { return m_queue.size(); }
    // Takes the oldest request off the queue and then creates it; its errors pass.
    void loadQueued();
    void loadAllQueued();

private:
    template <class T> using Table = lang::Hashtable<lang::String, T, lang::Hash<lang::String>>;

    lang::String fullPath(const lang::String& file) const;
    gr::Context* drawingContext(const char* operation) const;
    IFont* currentFont(const char* operation) const;
    audio::AudioOutput* output(const char* operation) const;
    // Files a sheet or set under the name: the names of the one it replaces go, its own come.
    template <class Holder>
    void fileHolder(Table<lang::Ptr<Holder>>& table, const lang::String& name, Holder* holder);
    template <class Holder> void unregisterSprites(const Holder* holder);
    // The sheet or set filed under the file's name unless reload; else one that make builds from the path.
    template <class Holder, class Make>
    Holder* createHolder(Table<lang::Ptr<Holder>>& table, const lang::String& file, bool reload, Make make);
    // Removes what is filed under the file's name, after its diagnostic line and before(it); nothing else
    // for a name never filed.
    template <class Filed, class Before>
    void releaseFiled(Table<lang::Ptr<Filed>>& table, const lang::String& file, const char* line,
                      Before before);
    // Clears the current font when it is this one.
    void dropCurrentFont(const IFont* font);
    template <class Clip> Clip* fileClip(const lang::String& clipName, Clip* clip);
    void queue(int kind, const lang::String& first, const lang::String& second);

    // Fields in this order: the tables go before the strings, the input and last the output.
    gr::Context* m_context;
    gr::Rect m_clipRect;
    lang::Ptr<audio::AudioOutput> m_audioOutput;
    lang::Ptr<audio::AudioInput> m_audioInput;
    // Held without a reference: its table entry keeps it.
    IFont* m_font;
    lang::String m_fontName;
    io::PathName m_basePath;
    lang::String m_locale;
    Table<lang::Ptr<TextGroupSet>> m_textGroupSets;
    Table<lang::Ptr<SpriteSheet>> m_spriteSheets;
    Table<lang::Ptr<CompoSpriteSet>> m_compoSpriteSets;
    Table<lang::Ptr<IFont>> m_fonts;
    Table<lang::Ptr<audio::AudioClip>> m_audioClips;
    Table<SpriteEntry> m_spriteNames;
    lang::Array<QueueEntry> m_queue;
};

} // namespace game

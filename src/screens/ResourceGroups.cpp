/*
 * Loads and releases the game's assets in groups, such as the splash, the menus, level play or a
 * comic. Load brings in what a group needs in the order settings, sprite sheets, scenes, and then
 * applies the default font. Unload releases the group's sheets, except those the menus keep, and
 * de-initialises its scenes without deleting them, so a later Load finds and initialises them
 * again. The scratch allocator is shared by loading and unloading level play, and whether it has a
 * buffer tells if the level-play assets are in memory.
 */
#include "screens/ResourceGroups.h"

#include "game/Resources.h"
#include "lang/Exception.h"
#include "lang/Format.h"
#include "play/GameServices.h"
#include "play/resources/LevelPlayResources.h"
#include "screens/editor/SandboxScene.h"
#include "screens/game/GameScene.h"
#include "screens/menus/ChapterComplete3StarsScene.h"
#include "screens/menus/ChapterCompleteScene.h"
#include "screens/menus/ChapterSelectionScene.h"
#include "screens/menus/ComicScene.h"
#include "screens/menus/CreditsScene.h"
#include "screens/menus/MainMenuScene.h"
#include "shell/GameParams.h"
#include "ui/scenes/SceneManager.h"
#include "world/progress/SerializationUtils.h"

namespace UI
{

namespace
{

const char* const DefaultFont = "FONT_3.dat";

// The comic layout is read here with the common group, so a comic group has only its sheet and
// scene to load.
const char* const CommonSettings[] = {"Dialogs", "LevelLoadingScene", "ComicScene"};
const char* const Fonts[] = {"FONT_1.dat", "FONT_2.dat",          "FONT_3.dat",    "FONT_3_OUTLINES.dat",
                             "FONT_4.dat", "FONT_4_OUTLINES.dat", "NUMBERFONT.dat"};

const char* const SplashSheets[] = {"SPLASH_SPLASH.dat", "MENU_BG.dat"};

const char* const MenuSettings[] = {"MainMenuScene",       "CreditsScene",        "ChapterSelectionScene",
                                    "LevelSelectionScene", "MyContraptionsScene", "RivuzErIrororurazurScene",
                                    "FeaturedLevelsScene"};
// Released with the menus.
const char* const MenuSheets[] = {"LOGO_LOGO.dat",
                                  "MENU_MENU_MAINMENU.dat",
                                  "BOOKS_BOOK_BACKYARD.dat",
                                  "BOOKS_BOOK_BEDROOM.dat",
                                  "BOOKS_BOOK_CLASSROOM.dat",
                                  "BOOKS_BOOK_MYCONTRAPTIONS.dat",
                                  "BOOKS_BOOK_TREEHOUSE.dat",
                                  "BOOKS_BOOK_RIVUZERIRORORURAZUR.dat",
                                  "BOOKS_BOOK_LEVELSOFTHEWEEK.dat"};
const char* const BookSprites = "BOOKS_COMPOSPRITES.dat";
// Kept loaded once the menus are: dialogs and level tiles draw from them in the game screens too.
const char* const MenuKeptSheets[] = {"BACKGROUND_SIMPLIFIED_BACKGROUND_BLUE.dat",
                                      "BACKGROUND_SIMPLIFIED_BACKGROUND_SIMPLIFIED.dat",
                                      "MENU_MENU_COMMON.dat",
                                      "POP_UP_POP_UP.dat",
                                      "MENU_MENU_LEVELMENU.dat",
                                      "MENU_THUMBNAIL.dat"};
const char* const BorderSheet = "BORDER_BORDER.dat";

const char* const GameSettings[] = {"GameScene", "SandboxScene"};
const char* const GameSheets[] = {"MENU_MENU_INGAME.dat", "MENU_MENU_RESULTS.dat", "MENU_EDITOR.dat"};
const char* const GameSprites = "MENU_COMPOSPRITES.dat";

const char* const ChapterCompleteSettings[] = {"ChapterCompleteScene", "ChapterComplete3StarsScene"};
const char* const ChapterCompleteSheet = "MENU_CHAPTER_COMPLETION.dat";

const char* const ComicSheet = "COMIC_CH1.dat";
const char* const ComicEndSheet = "COMIC_CH1_END.dat";
// The order in which every comic group is released.
const ResourceProxy::LoadingGroup AllComics[] = {
    ResourceProxy::LOAD_COMIC_START_1, ResourceProxy::LOAD_COMIC_END_1,   ResourceProxy::LOAD_COMIC_START_2,
    ResourceProxy::LOAD_COMIC_END_2,   ResourceProxy::LOAD_COMIC_START_3, ResourceProxy::LOAD_COMIC_END_3,
    ResourceProxy::LOAD_COMIC_START_4, ResourceProxy::LOAD_COMIC_END_4};

// A screen cannot be built without its layout: a missing or unreadable file ends the start-up or the
// screen's load with its name, where the views would otherwise be built from nothing.
template <size_t N> void LoadScreenSettings(ResourceProxy& proxy, const char* const (&names)[N])
{
    for (const char* name : names)
    {
        proxy.LoadSettings(name, true);
        // Success is judged by looking the settings up again under their name, before any scene of
        // the group is initialised.
        if (!proxy.GetSettings(name))
        {
            // The flag is the one given to LoadSettings, so the message names the path of that
            // same load.
            throw lang::Exception(
                lang::Format("Cannot read the screen settings {0}", proxy.SettingsPath(name, true)));
        }
    }
}

// The array's length is deduced, so a file added to a list is loaded and released without changing
// a count.
template <size_t N> void CreateSheets(ResourceProxy& proxy, const char* const (&files)[N])
{
    for (const char* file : files)
    {
        proxy.CreateSpriteSheet(file, false);
    }
}

template <size_t N> void ReleaseSheets(ResourceProxy& proxy, const char* const (&files)[N])
{
    for (const char* file : files)
    {
        proxy.ReleaseSpriteSheet(file);
    }
}

// The registered scene of that name and class initialised again, or a new one created, initialised and
// registered; true when it is new.
template <class S> bool InitScene(ResourceProxy& proxy, const char* name, S*& scene)
{
    SceneManager& manager = *SceneManager::Instance();
    zq::AudioSystem* const audio = GameServices::Get().getAudioSystem();
    // The cast gives null both for a name that is not registered and for a scene of another class;
    // either way a new scene is made.
    scene = dynamic_cast<S*>(manager.GetScene(name));
    if (scene != nullptr)
    {
        // A scene that went through DeInit comes back to use here, with the current context and
        // audio system.
        scene->Init(proxy.GetContext(), audio);
        return false;
    }
    scene = new S();
    // Initialised before it is registered, so it is ready by the time the manager can hand it out.
    scene->Init(proxy.GetContext(), audio);
    manager.RegisterScene(*scene);
    return true;
}

// For callers that need neither the scene nor whether it is new.
template <class S> void InitScene(ResourceProxy& proxy, const char* name)
{
    S* scene = nullptr;
    InitScene(proxy, name, scene);
}

// The level scenes learn their controller once, when they are made.
template <class S> void InitLevelScene(ResourceProxy& proxy, const char* name)
{
    S* scene = nullptr;
    // A scene found again keeps the controller it has. The controller must therefore be in
    // GameServices before the first load of the game group, as a later one would not reach the
    // scene.
    if (InitScene(proxy, name, scene))
    {
        scene->SetGame(GameServices::Get().getGameScreenController());
    }
}

// A scene of that name registered as another class is left alone.
template <class S> void DeInitScene(const char* name)
{
    S* const scene = dynamic_cast<S*>(SceneManager::Instance()->GetScene(name));
    if (scene != nullptr)
    {
        // The scene stays registered, which is what lets the next InitScene find it.
        scene->DeInit();
    }
}

void LoadGame(ResourceProxy& proxy, lang::Array<uint8_t>& scratchBuffer, zq::SequentialAllocator& scratch)
{
    // Read first, because it can throw: a missing layout then stops the load before the large
    // level-play assets come in.
    LoadScreenSettings(proxy, GameSettings);
    // The level-play assets are loaded once per stay in the game screens: while the scratch memory is
    // there, so are they.
    if (!scratch.HasBuffer())
    {
        zq::LevelPlayResources::Load(scratchBuffer, scratch, GameServices::Get().getGraphicsDevice(),
                                     GameServices::Get().getGameScreenResources());
    }
    // Sheets and scenes are handled on every load, even when the level-play assets were already
    // there.
    CreateSheets(proxy, GameSheets);
    proxy.CreateCompoSpriteSet(GameSprites, false);
    InitLevelScene<GameScene>(proxy, "GameScene");
    InitLevelScene<SandboxScene>(proxy, "SandboxScene");
}

void UnloadGame(ResourceProxy& proxy, lang::Array<uint8_t>& scratchBuffer, zq::SequentialAllocator& scratch)
{
    // Both scenes let go before the sheets and level-play assets are released.
    DeInitScene<GameScene>("GameScene");
    DeInitScene<SandboxScene>("SandboxScene");
    ReleaseSheets(proxy, GameSheets);
    proxy.ReleaseCompoSpriteSet(GameSprites);
    zq::LevelPlayResources::Unload(GameServices::Get().getGraphicsDevice(),
                                   GameServices::Get().getGameScreenResources());
    if (scratch.HasBuffer())
    {
        // The allocator is detached before its memory goes, so it does not point into a freed
        // buffer. It also makes the next LoadGame load the level-play assets again.
        scratch.SetBuffer(nullptr);
        lang::Array<uint8_t> freed;
        // Swapping with an empty array moves the storage into the local one, which frees it at the
        // end of this block; the member is left empty.
        scratchBuffer.swap(freed);
    }
}

bool IsComicStart(ResourceProxy::LoadingGroup group)
{
    // Relies on the enum keeping the four start groups in one unbroken run: a group placed between
    // the first and the last would count as an opening comic.
    return group >= ResourceProxy::LOAD_COMIC_START_1 && group <= ResourceProxy::LOAD_COMIC_START_4;
}

bool IsComicEnd(ResourceProxy::LoadingGroup group)
{
    // The closing groups need the same unbroken run in the enum.
    return group >= ResourceProxy::LOAD_COMIC_END_1 && group <= ResourceProxy::LOAD_COMIC_END_4;
}

// Every comic but the closing one of the first chapter shows the first chapter's sheet for now.
const char* ComicSheetOf(ResourceProxy::LoadingGroup group)
{
    // Load and Unload both ask here, so they agree on the sheet: LOAD_COMIC_END_2 gives
    // COMIC_CH1.dat both times, and LOAD_COMIC_END_1 gives COMIC_CH1_END.dat.
    return group == ResourceProxy::LOAD_COMIC_END_1 ? ComicEndSheet : ComicSheet;
}

} // namespace

// No scratch memory yet, which LoadGame reads as level-play assets not loaded.
ResourceGroups::ResourceGroups() : m_scratchAllocator(nullptr) {}

// ---- Files

lang::String ResourceGroups::BundleAssetPath(bool common, const lang::String& name) const
{
    return zq::SerializationUtils::AllocPathFromBundleAssets(common, name);
}

lang::String ResourceGroups::LevelThumbnailPath(const lang::String& levelName) const
{
    return zq::SerializationUtils::AllocPathFromLevelThumbs(levelName);
}

Containers::DataDictionary* ResourceGroups::LoadSettings(const lang::String& path) const
{
    return zq::SerializationUtils::LoadDictionary(path, true, zq::SerializationUtils::MaxSettingsFileBytes);
}

// ---- Groups

void ResourceGroups::Load(ResourceProxy& proxy, ResourceProxy::LoadingGroup group)
{
    switch (group)
    {
    case ResourceProxy::LOAD_COMMON:
        // Not checked here, unlike the screen settings that follow, which throw when they cannot
        // be read.
        proxy.LoadSettings("Fonts", false);
        LoadScreenSettings(proxy, CommonSettings);
        proxy.LoadLocalization();
        for (const char* font : Fonts)
        {
            proxy.CreateBitmapFont(font, false);
        }
        proxy.SetDefaultFontName(DefaultFont);
        break;
    case ResourceProxy::LOAD_SPLASH:
        // Read directly and not through LoadScreenSettings, so the lookup that throws is not made
        // for the splash.
        proxy.LoadSettings("SplashScene", true);
        CreateSheets(proxy, SplashSheets);
        proxy.SetDefaultFontName(DefaultFont);
        break;
    case ResourceProxy::LOAD_MENUS:
        LoadScreenSettings(proxy, MenuSettings);
        CreateSheets(proxy, MenuSheets);
        proxy.CreateCompoSpriteSet(BookSprites, false);
        CreateSheets(proxy, MenuKeptSheets);
        // The border sheet is needed only on a letterboxed screen. Like the kept sheets, it stays
        // when the menus are unloaded.
        if (zq::GameParams::LetterBox)
        {
            proxy.CreateSpriteSheet(BorderSheet, false);
        }
        // The scenes come after the layouts and sheets, so that both are there when their Init
        // runs.
        InitScene<CreditsScene>(proxy, "CreditsScene");
        InitScene<MainMenuScene>(proxy, "MainMenuScene");
        InitScene<ChapterSelectionScene>(proxy, "ChapterSelectionScene");
        proxy.SetDefaultFontName(DefaultFont);
        break;
    case ResourceProxy::LOAD_GAME:
        LoadGame(proxy, m_scratchBuffer, m_scratchAllocator);
        break;
    case ResourceProxy::LOAD_CHAPTER_COMPLETE:
        LoadScreenSettings(proxy, ChapterCompleteSettings);
        proxy.CreateSpriteSheet(ChapterCompleteSheet, false);
        InitScene<ChapterCompleteScene>(proxy, "ChapterCompleteScene");
        InitScene<ChapterComplete3StarsScene>(proxy, "ChapterComplete3StarsScene");
        break;
    default:
        // The comic groups are recognised by range and not by eight cases; a group in neither
        // range loads nothing.
        if (IsComicStart(group) || IsComicEnd(group))
        {
            proxy.CreateSpriteSheet(ComicSheetOf(group), false);
            // All comic groups share this one scene, so loading a second comic initialises it
            // again.
            InitScene<ComicScene>(proxy, "ComicScene");
        }
        break;
    }
    // Done after every group, as the default font may just have changed. The game group sets no
    // font name and gets the one set earlier. Without a resources object there is nothing to apply
    // it to.
    if (proxy.GetResources() != nullptr)
    {
        proxy.GetResources()->useFont(proxy.GetDefaultFontName());
    }
}

// Gives back sheets, sprite sets and scenes but no settings, so layouts once read stay with the
// proxy. The common group has no case, and its fonts stay too.
void ResourceGroups::Unload(ResourceProxy& proxy, ResourceProxy::LoadingGroup group)
{
    switch (group)
    {
    case ResourceProxy::LOAD_SPLASH:
        ReleaseSheets(proxy, SplashSheets);
        break;
    case ResourceProxy::LOAD_MENUS:
        // Scenes first, then the sheets loaded for them.
        DeInitScene<CreditsScene>("CreditsScene");
        DeInitScene<MainMenuScene>("MainMenuScene");
        DeInitScene<ChapterSelectionScene>("ChapterSelectionScene");
        ReleaseSheets(proxy, MenuSheets);
        proxy.ReleaseCompoSpriteSet(BookSprites);
        break;
    case ResourceProxy::LOAD_GAME:
        UnloadGame(proxy, m_scratchBuffer, m_scratchAllocator);
        break;
    case ResourceProxy::LOAD_CHAPTER_COMPLETE:
        proxy.ReleaseSpriteSheet(ChapterCompleteSheet);
        DeInitScene<ChapterCompleteScene>("ChapterCompleteScene");
        DeInitScene<ChapterComplete3StarsScene>("ChapterComplete3StarsScene");
        break;
    case ResourceProxy::LOAD_ALL_COMICS:
        for (const ResourceProxy::LoadingGroup comic : AllComics)
        {
            // Each comic comes back through the default branch, loaded or not. COMIC_CH1.dat is
            // thus released seven times, the closing sheet once, and the shared scene is
            // de-initialised up to eight times, so these calls have to bear repeating.
            Unload(proxy, comic);
        }
        break;
    default:
        if (IsComicStart(group) || IsComicEnd(group))
        {
            // Released by file name, and that name is shared: unloading one comic names the same
            // sheet as the other groups that use it.
            proxy.ReleaseSpriteSheet(ComicSheetOf(group));
            DeInitScene<ComicScene>("ComicScene");
        }
        break;
    }
}

} // namespace UI

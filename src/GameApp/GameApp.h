#pragma once

#include "framework/App.h"
#include "lang/String.h"
#include "play/GameServices.h"
#include "screens/GameViewEnvironment.h"
#include "screens/game/GameSceneTutorialScreen.h"
#include "ui/scenes/SceneDriver.h"
#include "world/base/ActionQueue.h"
#include "world/base/math/Vec2.h"
#include "world/records/AudioId.h"

#include <ctime>

class GameScreenController;
class VemoAds;

namespace pf
{
class AppSettings;
}

namespace zq
{
struct AudioSystem;
struct BackgroundMusic;
class GraphicsDevice;
struct GameResources;
struct GameState;
} // namespace zq

// The game's application object. The constructor does only what costs little: the first-run test, the
// ad policy, the screen parameters, the keys and the first analytics events. Everything else is set up
// by the start-up machine in update, one step per frame, while the splash screen is on view; once
// running, every frame is the scene manager's, followed by the music and the sound effects. Input
// becomes UI events, activation keeps the analytics session and the daily launch record, and a level
// link waits for the running state to open the shared-levels browser and download the level.
class GameApp : public framework::App, public GameServices
{
public:
    enum StartUpState
    {
        Created = 0,
        SplashSetUp = 1,
        SplashShowing = 2,
        GameSetUp = 3,
        WaitingForMenu = 4,
        LeavingSplash = 5,
        Running = 6
    };

    // The objects that a tool or a test runs the game's code with in place of those that start-up
    // makes. The application only lends them out: it never deletes them.
    struct GameObjects
    {
        zq::GameState* state = nullptr;
        zq::GameResources* resources = nullptr;
        zq::AudioSystem* audio = nullptr;
        zq::BackgroundMusic* music = nullptr;
        zq::GraphicsDevice* device = nullptr;
        GameScreenController* controller = nullptr;
        VemoAds* ads = nullptr;
    };

    // The local date of the launch record.
    using LocalDate = std::tm (*)();

    // The game's application: throws lang::Exception when the asset tree's keys file is missing or
    // malformed.
    GameApp(gr::Context* context, framework::OSInterface* os);
    // The application of a tool or a test: no keys, no analytics and no start-up machine; it runs from the
    // start, with the given objects and the context's screen parameters as the caller set them.
    GameApp(framework::OSInterface* os, gr::Context* context, const GameObjects& objects);
    // Lends a tool's or a test's objects to an application made for them; false, with nothing changed, for
    // the game's application, whose objects are its own.
    bool lendObjects(const GameObjects& objects);
    // Takes down what start-up made, in the reverse order of need; lent objects stay the caller's.
    ~GameApp() override;

    // Fills the key store from the asset tree's "config/keys.txt"; false, with the reason, when the file
    // is missing or does not hold the three keys.
    static bool LoadKeys(lang::String& error);
    // Sets the server addresses and the news marker from the asset tree's "config/servers.txt", then
    // from the file the servers variable names; false, with no server set, when the tree's file is
    // missing or incomplete.
    static bool LoadServers();
    // Null puts the device's local date back.
    static void SetLocalDate(LocalDate date);

    // ---- Hooks of the entry layer
    void update(float dt, gr::Context* context, int flags) override;
    void keyDown(KeyType key) override;
    void keyUp(KeyType key) override;
    void orientationChanged() override;
    void mouseMove(int x, int y) override;
    void mouseWheel(int delta) override;
    void touchBegan(const framework::TouchEvent& touch) override;
    void touchMoved(const framework::TouchEvent& touch) override;
    void touchEnded(const framework::TouchEvent& touch) override;
    void touchCancel() override;
    void activate(bool active) override;
    // Only a link of the game's own scheme is kept, as the same address over HTTP.
    void loadFromUrl(const lang::String& url) override;
    // False without a sound output (before game set-up).
    bool activateAudio(bool active) override;

    // ---- Start-up steps
    void initializeSplash();
    // False until the game is set up and every chapter level's title is cached.
    bool initializeGame();

    // ---- Input
    bool checkDoubleTap(const zq::Vec2& position);
    // The emulated mouse button as touches of pointer LBUTTON at the mouse position.
    void mouseClickTouchEvent(float dt);

    // ---- The game's objects; null before game set-up
    zq::GameState* getGameState() const override { return m_gameState; }
    pf::AppSettings* getAppSettings() const { return m_appSettings; }
    zq::GameResources* getGameScreenResources() const override { return m_resources; }
    zq::GraphicsDevice* getGraphicsDevice() const override { return m_device; }
    zq::AudioSystem* getAudioSystem() const override { return m_audio; }
    GameScreenController* getGameScreenController() const override { return m_controller; }
    VemoAds* ads() const { return m_ads; }
    // The queue that the controller and the physics world post to.
    zq::ActionQueue& getActionQueue() { return m_actionQueue; }

    // ---- State
    int getStartUpState() const { return m_startUpState; }
    bool isFirstRun() const { return m_firstRun; }
    bool isLinkPending() const { return m_linkPending; }
    const lang::String& getPendingLink() const { return m_pendingLink; }
    // Seconds of the frames drawn, the time of every UI event.
    float getClock() const { return m_driver.GetClock(); }
    bool isKeyPressed(KeyType key) const;
    bool isKeyReleased(KeyType key) const;
    KeyType getLastReleasedKey() const { return m_lastReleasedKey; }
    // While suspended, update does nothing at all.
    void suspendUpdates(bool suspend) override { m_updatesSuspended = suspend; }

    // ---- Music and levels
    void playMusic(zq::AudioId::Enum id) override;
    void stopMusic() override;
    // Makes the index the current level of the current location and builds the game state from its file
    // (from the assets, or the data directory); false, with only the index changed, when the file cannot be
    // read or applied.
    bool selectLevel(int index, bool fromAssets) override;
    // Rebuilds the world from the solution file of the data directory, for set-up or for the simulation;
    // false, with the world as it was, when the file cannot be read or applied.
    bool createWorldFromSolution(const lang::String& path, bool forSetUp) override;

    // ---- What level play asks of the layers above it
    // The sharing manager.
    LevelUploader& getLevelUploader() const override;
    // Tells the ads, when there are any.
    void levelStarted() override;
    // The scene manager's switch.
    void setUserInteractionEnabled(bool enabled) override;
    // The resource proxy's sprite of the file.
    void releaseSprite(const lang::String& path) override;
    // While a button of the screens owns a touch.
    bool touchesReservedByUI() const override;

private:
    // The daily launch record "BI_data.plist" and its events.
    void RecordLaunch();
    // The pending link, in the running state.
    void OpenPendingLink();
    void ClearKeyTables();

    int m_startUpState;
    // Whether the game objects are the application's own, made by start-up.
    bool m_ownsObjects;
    GameScreenController* m_controller;
    zq::ActionQueue m_actionQueue;
    zq::GameState* m_gameState;
    zq::GraphicsDevice* m_device;
    zq::AudioSystem* m_audio;
    zq::BackgroundMusic* m_music;
    zq::GameResources* m_resources;
    gr::Context* m_context;
    pf::AppSettings* m_appSettings;
    bool m_keysPressed[KEY_COUNT];
    bool m_keysReleased[KEY_COUNT];
    bool m_keysHeldAsMouse[KEY_COUNT];
    KeyType m_lastReleasedKey;
    int m_mouseX;
    int m_mouseY;
    // The application clock, the double-tap state and the UI events.
    UI::SceneDriver m_driver;
    bool m_linkPending;
    lang::String m_pendingLink;
    bool m_bootToSplashLogged;
    bool m_splashToMenuLogged;
    bool m_firstRun;
    VemoAds* m_ads;
    bool m_updatesSuspended;
    // Where the tutorial hand finds the Play button, installed while the application lives.
    UI::GameSceneTutorialScreen m_tutorialScreen;
    // What the views measure and play, installed while the application lives.
    UI::GameViewEnvironment m_viewEnvironment;
};

// The folders of the data directory: the level folders, then the six profiles' state folders.
void CreateRequiredDirs();

// The context's orientation, as the constructor and orientationChanged read it.
extern int gCurrentOrientation;
// The GL name of the window's framebuffer, which the game's graphics device adopts.
extern const int EAGLBackbufferFrameBuffer;

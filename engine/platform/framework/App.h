#pragma once

#include "gr/Context.h"
#include "io/PathName.h"
#include "lang/Array.h"
#include "lang/String.h"

#include <cstdint>

namespace framework
{

class OSInterface;

// One touch as the host reports it: the pointer and its position in screen pixels.
struct TouchEvent
{
    int id;
    int x;
    int y;
};

// The engine's base of the application: the one object through which the entry layer drives the
// system. It keeps the key and touch state that the input hooks' defaults maintain, and registers
// itself as the process's application, which every other part reaches through get().
class App
{
public:
    // The logical keys; toString gives each its name.
    enum KeyType : int
    {
        NONE,
        A,
        B,
        C,
        D,
        E,
        F,
        G,
        H,
        I,
        J,
        K,
        L,
        M,
        N,
        O,
        P,
        Q,
        R,
        S,
        T,
        U,
        V,
        W,
        X,
        Y,
        Z,
        PAGEDOWN,
        PAGEUP,
        HOME,
        END,
        INSERT,
        DELETE,
        RETURN,
        SHIFT,
        CONTROL,
        TAB,
        SPACE,
        BACKSPACE,
        PAUSE,
        ESCAPE,
        F1,
        F2,
        F3,
        F4,
        F5,
        F6,
        F7,
        F8,
        F9,
        F10,
        F11,
        F12,
        LEFT,
        RIGHT,
        UP,
        DOWN,
        // The emulated mouse: pointer 0 of the touch screen presses LBUTTON.
        LBUTTON,
        MBUTTON,
        RBUTTON,
        KEY_0,
        KEY_1,
        KEY_2,
        KEY_3,
        KEY_4,
        KEY_5,
        KEY_6,
        KEY_7,
        KEY_8,
        KEY_9,
        MULTIPLY,
        ADD,
        SUBTRACT,
        DIVIDE,
        LEFTSOFT,
        RIGHTSOFT,
        MIDDLE,
        ASTERISK,
        HASH,
        CLEAR,
        EDIT,
        SEND,
        VOLUME_UP,
        VOLUME_DOWN,
        KEY_GAMING_A,
        KEY_GAMING_B,
        // The host's back and menu keys.
        KEY_BACK,
        KEY_MENU,
        KEY_ALT,
        DASH,
        KEY_ZOOM,
        KEY_COUNT
    };

    // The start-up configuration that the entry layer keeps beside the application. Only the
    // orientations are read (the host's orientation query); the rest is carried for the application.
    struct Configuration
    {
        lang::String title;
        int width = 0;
        int height = 0;
        int colorBits = 16;
        bool depthBuffer = true;
        bool vsync = true;
        bool stencilBuffer = false;
        bool fullscreen = false;
        bool resizable = false;
        int samples = 0;
        int windowX = 0;
        int windowY = 0;
        int swapInterval = 1;
        bool hideCursor = false;
        gr::Context::OrientationType orientation = gr::Context::ORIENTATION_0;
        // Further orientations the host may turn to.
        lang::Array<gr::Context::OrientationType> allowedOrientations;
        lang::String icon;
        int framesPerSecond = 60;
        lang::String company;
        lang::String product;
        lang::Array<uint32_t> attributes;
        bool debug = false;
    };

    // Registers the new object as the process's application, replacing any earlier registration.
    explicit App(OSInterface* os);
    // Leaves no application registered.
    virtual ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // ---- Hooks the entry layer calls; the defaults keep the base's state
    // One frame of dt seconds; flags carries nothing an application needs.
    virtual void update(float dt, gr::Context* context, int flags) = 0;
    virtual void keyDown(KeyType key);
    virtual void keyUp(KeyType key);
    virtual void orientationChanged();
    virtual void resolutionChanged();
    virtual void mouseMove(int x, int y);
    virtual void motion(double x, double y);
    virtual bool setControlsPresent(bool present);
    virtual void mouseWheel(int delta);
    // Appends the touch, even for a pointer already down.
    virtual void touchBegan(const TouchEvent& touch);
    // The first active touch of the pointer takes the event; an unknown pointer changes nothing.
    virtual void touchMoved(const TouchEvent& touch);
    // Removes the first active touch of the pointer; an unknown pointer changes nothing.
    virtual void touchEnded(const TouchEvent& touch);
    virtual void touchCancel();
    // Either way every key is released and every touch cancelled (through touchCancel, so an
    // override sees it).
    virtual void activate(bool active);
    virtual void loadFromUrl(const lang::String& url);
    virtual bool activateAudio(bool active);
    virtual void softQuit();

    // ---- The registered application
    static App* get();
    static bool initialized();
    // Destroys the registered application and clears the data directory's roots.
    static void deleteApp();

    // ---- State
    // The request stays for the rest of the object's life.
    void quit(int code);
    bool quitRequested() const { return m_quit; }
    int quitCode() const { return m_quitCode; }
    // A value outside the keys reads up and is never written.
    void setKeyDown(KeyType key, bool down);
    bool isKeyDown(KeyType key) const;
    // In the order the touches began.
    const lang::Array<TouchEvent>& touches() const { return m_touches; }
    OSInterface* os() const { return m_os; }
    static const char* toString(KeyType key);
    void setDataPath(const lang::String& path);
    // The file of the asset tree under the data path.
    lang::String path(const lang::String& name) const;

private:
    OSInterface* m_os;
    io::PathName m_dataPath;
    bool m_keysDown[KEY_COUNT];
    bool m_quit;
    int m_quitCode;
    lang::Array<TouchEvent> m_touches;
};

} // namespace framework

/*
 * Keeps the state of the running application: held keys, active touches, the quit request and the
 * data path. The constructor publishes the object in the global storage, from which get,
 * initialized and deleteApp read it back. Key state changes through setKeyDown, not through the
 * empty keyDown and keyUp hooks, while the default touch hooks edit the touch list themselves. An
 * override that skips the base version therefore leaves touches() stale.
 */
#include "framework/App.h"

#include "framework/OSInterface.h"
#include "io/AppDataInputStream.h"
#include "io/AppDataOutputStream.h"
#include "lang/GlobalStorage.h"

namespace framework
{

namespace
{

// Indexed by the key's value, so the order must follow KeyType exactly. The assertion below
// compares only the counts and would not notice two swapped names.
const char* const KEY_NAMES[] = {
    "NONE",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "PAGEDOWN",
    "PAGEUP",
    "HOME",
    "END",
    "INSERT",
    "DELETE",
    "RETURN",
    "SHIFT",
    "CONTROL",
    "TAB",
    "SPACE",
    "BACKSPACE",
    "PAUSE",
    "ESCAPE",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
    "LEFT",
    "RIGHT",
    "UP",
    "DOWN",
    "LBUTTON",
    "MBUTTON",
    "RBUTTON",
    "0",
    "1",
    "2",
    "3",
    "4",
    "5",
    "6",
    "7",
    "8",
    "9",
    "MULTIPLY",
    "ADD",
    "SUBTRACT",
    "DIVIDE",
    "LEFTSOFT",
    "RIGHTSOFT",
    "MIDDLE",
    "ASTERISK",
    "HASH",
    "CLEAR",
    "EDIT",
    "SEND",
    "VOLUME_UP",
    "VOLUME_DOWN",
    "KEY_GAMING_A",
    "KEY_GAMING_B",
    "KEY_BACK",
    "KEY_MENU",
    "KEY_ALT",
    "DASH",
    "KEY_ZOOM",
};

static_assert(sizeof(KEY_NAMES) / sizeof(KEY_NAMES[0]) == App::KEY_COUNT, "one name per key");
static_assert(App::ESCAPE == 40 && App::LBUTTON == 57 && App::RBUTTON == 59 && App::KEY_BACK == 86 &&
                  App::KEY_MENU == 87 && App::KEY_COUNT == 91,
              "the key values the host and the toolkit use");

// KeyType is an int underneath, so a cast can yield any number: -1 and 91 (KEY_COUNT) are both
// refused before they index an array.
bool isKey(App::KeyType key)
{
    return key >= 0 && key < App::KEY_COUNT;
}

// Gives the first match or -1. With ids 0, 2, 0 a search for 0 yields index 0, so the later
// duplicate is reached only once the first is removed.
int indexOf(const lang::Array<TouchEvent>& touches, int id)
{
    for (int i = 0; i < touches.size(); ++i)
    {
        if (touches[i].id == id)
        {
            return i;
        }
    }
    return -1;
}

} // namespace

// The registration happens in the base constructor, so get() already returns this object while a
// derived constructor is still running.
App::App(OSInterface* os) : m_os(os), m_dataPath(lang::String()), m_keysDown(), m_quit(false), m_quitCode(0)
{
    lang::GlobalStorage::sm_instance.app = this;
}

App::~App()
{
    lang::GlobalStorage::sm_instance.app = nullptr;
}

// ---- Hooks

void App::keyDown(KeyType) {}

void App::keyUp(KeyType) {}

void App::orientationChanged() {}

void App::resolutionChanged() {}

void App::mouseMove(int, int) {}

void App::motion(double, double) {}

bool App::setControlsPresent(bool)
{
    return true;
}

void App::mouseWheel(int) {}

void App::touchBegan(const TouchEvent& touch)
{
    m_touches.add(touch);
}

void App::touchMoved(const TouchEvent& touch)
{
    const int index = indexOf(m_touches, touch.id);
    if (index >= 0)
    {
        m_touches[index] = touch;
    }
}

void App::touchEnded(const TouchEvent& touch)
{
    const int index = indexOf(m_touches, touch.id);
    if (index >= 0)
    {
        m_touches.remove(index);
    }
}

void App::touchCancel()
{
    m_touches.clear();
}

// The flag is ignored. The keys are cleared directly, so no keyUp hook runs for a key that was
// held.
void App::activate(bool)
{
    for (bool& down : m_keysDown)
    {
        down = false;
    }
    touchCancel();
}

void App::loadFromUrl(const lang::String&) {}

bool App::activateAudio(bool)
{
    return true;
}

void App::softQuit() {}

// ---- The registered application

App* App::get()
{
    return lang::GlobalStorage::sm_instance.app;
}

bool App::initialized()
{
    return get() != nullptr;
}

// Deleting null does nothing, so the call also works with no application registered. The roots are
// cleared last, which leaves them untouched while the application's destructors run.
void App::deleteApp()
{
    delete get();
    lang::GlobalStorage::sm_instance.app = nullptr;
    io::AppDataInputStream::setRootPath(lang::String());
    io::AppDataOutputStream::setRootPath(lang::String());
}

// ---- State

void App::quit(int code)
{
    // Only records the request; the caller has to poll quitRequested. A second call replaces the
    // code.
    m_quitCode = code;
    m_quit = true;
}

void App::setKeyDown(KeyType key, bool down)
{
    if (isKey(key))
    {
        m_keysDown[key] = down;
    }
}

bool App::isKeyDown(KeyType key) const
{
    return isKey(key) && m_keysDown[key];
}

const char* App::toString(KeyType key)
{
    return isKey(key) ? KEY_NAMES[key] : "";
}

void App::setDataPath(const lang::String& path)
{
    m_dataPath = io::PathName(path);
}

// Joins from the outside in: the system's root, then the data path, then the name. Without an
// OSInterface the root is empty, as it also is on Android.
lang::String App::path(const lang::String& name) const
{
    const lang::String root = m_os ? m_os->getDefaultDataPath() : lang::String();
    const io::PathName base(root, lang::String(m_dataPath.fullPath()));
    return lang::String(io::PathName(lang::String(base.fullPath()), name).fullPath());
}

} // namespace framework

#pragma once

#include <string>
#include <vector>

struct SDL_Window;

namespace host
{

// One host event in the form the Java side reads: kind and up to five values.
struct HostEvent
{
    enum Kind
    {
        Pointer = 1, // action (0 down, 1 up, 2 move), x, y, pointer id
        Key = 2,     // key (see KeyName), down flag
        Character = 3,
        Focus = 4,
        Quit = 5,
        Resize = 6,
    };
    enum KeyName
    {
        Escape = 1,
        Backspace = 2,
        Return = 3,
        Menu = 4,
    };
    int values[6];
};

// A desktop window with an OpenGL ES 1.1 context, through SDL2 over EGL.
class SdlWindow
{
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool create(int width, int height, const std::string& title);
    void destroy();
    void swap();
    // Appends what happened since the last poll.
    void poll(std::vector<HostEvent>& events);

    const std::string& error() const { return m_error; }

private:
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_buttonDown = false;
    std::string m_error;
};

} // namespace host

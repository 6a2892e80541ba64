/*
 * Turns SDL2's window, OpenGL ES context and input into a small interface whose events are plain
 * integer records. create brings up SDL, the window and the context in that order, and destroy
 * undoes them. Each frame, poll empties SDL's queue and appends one HostEvent for each thing the
 * game cares about, using keyName for keys and appendCharacters for typed text, while swap puts
 * the drawn frame on the screen. The left button's state is kept between polls, because movement
 * is reported only while it is down.
 */
#include "SdlWindow.h"

#include <SDL.h>

namespace host
{

namespace
{

// The names start at 1, so 0 is free to mean a key the game does not use, and poll drops such a
// key by testing the result as a condition.
int keyName(SDL_Keycode key)
{
    switch (key)
    {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return HostEvent::Escape;
    case SDLK_BACKSPACE:
        return HostEvent::Backspace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return HostEvent::Return;
    case SDLK_F1:
    case SDLK_MENU:
        return HostEvent::Menu;
    default:
        return 0;
    }
}

// Decodes UTF-8 text from the window system into code points.
void appendCharacters(const char* text, std::vector<HostEvent>& events)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0)
    {
        // The lead byte's top bits give the length: 0xC3 shifted right by 5 is 6, so two bytes. A
        // stray continuation byte matches nothing and gives 0.
        int length = *p < 0x80 ? 1 : (*p >> 5) == 6 ? 2 : (*p >> 4) == 14 ? 3 : (*p >> 3) == 30 ? 4 : 0;
        if (length == 0)
        {
            ++p;
            continue;
        }
        // The mask strips the length bits: for two bytes 0x7f >> 2 is 0x1f. So 0xC3 0xA9 starts as
        // 3, and (3 << 6) | 0x29 makes 233.
        int codePoint = length == 1 ? *p : *p & (0x7f >> length);
        int i = 1;
        // The closing zero is no continuation byte, so a sequence cut short at the end of the text
        // stops here without reading past it.
        for (; i < length && (p[i] & 0xc0) == 0x80; ++i)
            codePoint = (codePoint << 6) | (p[i] & 0x3f);
        if (i == length)
            events.push_back({{HostEvent::Character, codePoint, 0, 0, 0, 0}});
        // Moves past only the bytes taken. After a broken sequence the byte that ended it is
        // decoded afresh and not lost.
        p += i;
    }
}

} // namespace

SdlWindow::~SdlWindow()
{
    destroy();
}

bool SdlWindow::create(int width, int height, const std::string& title)
{
    // A second create starts from nothing instead of leaking the window and context of the first.
    destroy();
    // GLX offers no OpenGL ES 1 profile; EGL on X11 does.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        m_error = std::string("SDL_Init failed: ") + SDL_GetError();
        return false;
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (m_window == nullptr)
    {
        // The message is copied before destroy, whose own SDL calls could replace it.
        m_error = std::string("SDL_CreateWindow failed: ") + SDL_GetError();
        destroy();
        return false;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (m_context == nullptr)
    {
        m_error = std::string("SDL_GL_CreateContext failed: ") + SDL_GetError();
        destroy();
        return false;
    }
    SDL_GL_SetSwapInterval(1);
    // SDL sends SDL_TEXTINPUT, the source of Character events, only while text input is on.
    SDL_StartTextInput();
    return true;
}

void SdlWindow::destroy()
{
    // The context goes before the window it was made for.
    if (m_context != nullptr)
        SDL_GL_DeleteContext(m_context);
    if (m_window != nullptr)
        SDL_DestroyWindow(m_window);
    // SDL_WasInit covers a create that failed between SDL_Init and the window, when both pointers
    // are null. With nothing started, destroy does nothing, so it can be called repeatedly.
    if (m_context != nullptr || m_window != nullptr || SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_Quit();
    m_context = nullptr;
    m_window = nullptr;
}

void SdlWindow::swap()
{
    if (m_window != nullptr)
        SDL_GL_SwapWindow(m_window);
}

void SdlWindow::poll(std::vector<HostEvent>& events)
{
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
    {
        switch (event.type)
        {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT)
            {
                m_buttonDown = event.type == SDL_MOUSEBUTTONDOWN;
                events.push_back(
                    {{HostEvent::Pointer, m_buttonDown ? 0 : 1, event.button.x, event.button.y, 0, 0}});
            }
            break;
        case SDL_MOUSEMOTION:
            // A touch screen reports movement only while a finger is down.
            if (m_buttonDown)
                events.push_back({{HostEvent::Pointer, 2, event.motion.x, event.motion.y, 0, 0}});
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Repeats that SDL sends for a held key are passed on as further down events.
            if (const int key = keyName(event.key.keysym.sym))
                events.push_back({{HostEvent::Key, key, event.type == SDL_KEYDOWN ? 1 : 0, 0, 0, 0}});
            break;
        case SDL_TEXTINPUT:
            appendCharacters(event.text.text, events);
            break;
        case SDL_WINDOWEVENT:
            // SDL sends SIZE_CHANGED for changes made by the program as well as by the user, so it
            // is the one event used for Resize.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                events.push_back({{HostEvent::Focus, 1, 0, 0, 0, 0}});
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                events.push_back({{HostEvent::Focus, 0, 0, 0, 0, 0}});
            else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                events.push_back({{HostEvent::Resize, event.window.data1, event.window.data2, 0, 0, 0}});
            break;
        case SDL_QUIT:
            events.push_back({{HostEvent::Quit, 0, 0, 0, 0, 0}});
            break;
        default:
            break;
        }
    }
}

} // namespace host

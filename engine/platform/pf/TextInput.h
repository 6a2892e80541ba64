#pragma once

#include "lang/Object.h"
#include "lang/Ptr.h"
#include "lang/String.h"

namespace pf
{

class TextInputImpl;
class TextInputObserver;

// One line of text typed on the host's on-screen keyboard. At most one input is active in the process,
// and only it receives the characters the host reports; everything runs on the render thread.
class TextInput : public lang::Object
{
public:
    TextInput();
    // An input destroyed while active stops being the active one.
    ~TextInput() override;

    // Makes this the active input with the text and the observer (not owned), closing whichever input
    // was active, this one included, and opening the keyboard.
    void activate(const lang::String& text, TextInputObserver* observer);
    // Closes the keyboard, whether or not this input is active.
    void deactivate();
    bool isActive() const;
    lang::String input() const;

    // Whether some input is active.
    static bool isVirtualKeyboardVisible();
    // Closes the keyboard and leaves no input active.
    static void hideVirtualKeyboard();

private:
    lang::Ptr<TextInputImpl> m_impl;
};

} // namespace pf

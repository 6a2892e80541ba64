#pragma once

#include "lang/Object.h"
#include "lang/String.h"

namespace pf
{

class TextInputObserver;

// The edited text of a text input and its observer, the process's one active input, and the keyboard
// through the host's activity method enableTextInput.
class TextInputImpl : public lang::Object
{
public:
    TextInputImpl();
    ~TextInputImpl() override;

    void activate(const lang::String& text, TextInputObserver* observer);
    void deactivate();
    bool isActive() const;
    const lang::String& input() const { return m_text; }

    // One character the host typed: 8 removes the last character (its whole UTF-8 sequence); 10, 13 and
    // 27 end the input and keep its text; any other is taken as one UTF-16 unit and appended unless the
    // observer refuses it.
    void addChar(int character);

    static bool isVirtualKeyboardVisible();
    static void hideVirtualKeyboard();

private:
    void removeLastCharacter();

    lang::String m_text;
    TextInputObserver* m_observer;
};

// Opens (true) or closes the host's keyboard.
void enableTextInput(bool enable);
// Hands a character the host typed to the active text input; nothing happens while none is active.
void textInputImpl(int character);

} // namespace pf

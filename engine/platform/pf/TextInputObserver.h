#pragma once

#include "lang/String.h"

namespace pf
{

// The client of a text input: it vets every typed character and learns every change of the text.
class TextInputObserver
{
public:
    // The candidate is the text with the character already appended; false refuses the character.
    virtual bool acceptInput(const lang::String& candidate, short character) = 0;
    virtual void inputChanged(const lang::String& text) = 0;

protected:
    ~TextInputObserver() = default;
};

} // namespace pf

/*
 * Forwards each call to the TextInputImpl in m_impl, except the two keyboard functions, which are
 * static because they concern the whole process: hideVirtualKeyboard() ends whichever input is
 * active.
 */
#include "pf/TextInput.h"

#include "pf/TextInputImpl.h"

namespace pf
{

TextInput::TextInput() : m_impl(new TextInputImpl) {}

TextInput::~TextInput() = default;

void TextInput::activate(const lang::String& text, TextInputObserver* observer)
{
    m_impl->activate(text, observer);
}

void TextInput::deactivate()
{
    m_impl->deactivate();
}

bool TextInput::isActive() const
{
    return m_impl->isActive();
}

lang::String TextInput::input() const
{
    return m_impl->input();
}

bool TextInput::isVirtualKeyboardVisible()
{
    return TextInputImpl::isVirtualKeyboardVisible();
}

void TextInput::hideVirtualKeyboard()
{
    TextInputImpl::hideVirtualKeyboard();
}

} // namespace pf

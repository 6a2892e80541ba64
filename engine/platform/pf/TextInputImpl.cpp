#include "pf/TextInputImpl.h"

#include "jni/JavaObject.h"
#include "lang/Ptr.h"
#include "pf/TextInputObserver.h"

namespace pf
{

namespace
{

const int BACKSPACE = 8;
const int LINE_FEED = 10;
const int CARRIAGE_RETURN = 13;
const int ESCAPE = 27;
// A UTF-8 sequence has at most three bytes after its lead byte.
const int MAX_CONTINUATION_BYTES = 3;

// The input the host's characters go to; it holds no reference.
TextInputImpl* s_active = nullptr;

bool isContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

bool isLeadByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0xC0;
}

} // namespace

TextInputImpl::TextInputImpl() : m_observer(nullptr) {}

TextInputImpl::~TextInputImpl()
{
    if (s_active == this)
    {
        s_active = nullptr;
    }
}

void TextInputImpl::activate(const lang::String& text, TextInputObserver* observer)
{
    if (s_active)
    {
        hideVirtualKeyboard();
    }
    enableTextInput(true);
    m_text = text;
    m_observer = observer;
    s_active = this;
}

void TextInputImpl::deactivate()
{
    enableTextInput(false);
    if (s_active == this)
    {
        s_active = nullptr;
    }
}

bool TextInputImpl::isActive() const
{
    return s_active == this;
}

void TextInputImpl::addChar(int character)
{
    if (character == BACKSPACE)
    {
        if (m_text.length() > 0)
        {
            removeLastCharacter();
            if (m_observer)
            {
                m_observer->inputChanged(m_text);
            }
        }
        return;
    }
    if (character == LINE_FEED || character == CARRIAGE_RETURN || character == ESCAPE)
    {
        deactivate();
        return;
    }
    const short unit[] = {static_cast<short>(character & 0xFFFF), 0};
    const lang::String candidate = m_text + lang::String::fromUTF16(unit);
    if (m_observer && !m_observer->acceptInput(candidate, unit[0]))
    {
        return;
    }
    m_text = candidate;
    if (m_observer)
    {
        m_observer->inputChanged(m_text);
    }
}

bool TextInputImpl::isVirtualKeyboardVisible()
{
    return s_active != nullptr;
}

void TextInputImpl::hideVirtualKeyboard()
{
    enableTextInput(false);
    s_active = nullptr;
}

// A whole sequence goes when it is one; a stray byte goes alone.
void TextInputImpl::removeLastCharacter()
{
    const int last = m_text.length() - 1;
    int start = last;
    while (start > 0 && last - start < MAX_CONTINUATION_BYTES && isContinuationByte(m_text.charAt(start)))
    {
        --start;
    }
    m_text.erase(start < last && isLeadByte(m_text.charAt(start)) ? start : last);
}

void enableTextInput(bool enable)
{
    jni::JavaObject::activity().callVoidMethod("enableTextInput", "(Z)V", {enable});
}

void textInputImpl(int character)
{
    // The observer may end the input while it is told; the implementation stays until the character is in.
    const lang::Ptr<TextInputImpl> input = s_active;
    if (input)
    {
        input->addChar(character);
    }
}

} // namespace pf

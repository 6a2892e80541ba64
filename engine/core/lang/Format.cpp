/*
 * Expands a message pattern with its stored arguments in a single left-to-right scan. The
 * constructors only store the pattern and move the arguments in, so a malformed pattern goes
 * unnoticed until formatting. The buffer version of format does the scanning and keeps counting
 * past the end of the buffer, which makes it a measuring pass too. The String version relies on
 * that: it tries a stack buffer first and repeats the scan in a heap block when the result is too
 * long.
 */
#include "lang/Format.h"

#include "lang/Character.h"
#include "lang/FormatException.h"
#include "lang/OutOfMemoryException.h"

#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace lang
{

namespace
{

const int FIRST_BUFFER_SIZE = 512;

// The faulty pattern goes in as argument 0, so this scan does not read its braces as markup and
// cannot fail on them again.
[[noreturn]] void throwPatternError(const char* message, const String& pattern, int position)
{
    throwError(FormatException(Format(message, pattern, position)));
}

} // namespace

Format::Format() : m_argumentCount(0) {}

Format::Format(String pattern) : m_pattern(std::move(pattern)), m_argumentCount(0) {}

Format::Format(String pattern, Formattable a0) : Format(std::move(pattern))
{
    setArguments({&a0});
}

Format::Format(String pattern, Formattable a0, Formattable a1) : Format(std::move(pattern))
{
    setArguments({&a0, &a1});
}

Format::Format(String pattern, Formattable a0, Formattable a1, Formattable a2) : Format(std::move(pattern))
{
    setArguments({&a0, &a1, &a2});
}

Format::Format(String pattern, Formattable a0, Formattable a1, Formattable a2, Formattable a3)
    : Format(std::move(pattern))
{
    setArguments({&a0, &a1, &a2, &a3});
}

Format::Format(String pattern, Formattable a0, Formattable a1, Formattable a2, Formattable a3, Formattable a4)
    : Format(std::move(pattern))
{
    setArguments({&a0, &a1, &a2, &a3, &a4});
}

Format::Format(String pattern, Formattable a0, Formattable a1, Formattable a2, Formattable a3, Formattable a4,
               Formattable a5)
    : Format(std::move(pattern))
{
    setArguments({&a0, &a1, &a2, &a3, &a4, &a5});
}

Format::Format(String pattern, Formattable a0, Formattable a1, Formattable a2, Formattable a3, Formattable a4,
               Formattable a5, Formattable a6)
    : Format(std::move(pattern))
{
    setArguments({&a0, &a1, &a2, &a3, &a4, &a5, &a6});
}

Format::Format(String pattern, Formattable a0, Formattable a1, Formattable a2, Formattable a3, Formattable a4,
               Formattable a5, Formattable a6, Formattable a7)
    : Format(std::move(pattern))
{
    setArguments({&a0, &a1, &a2, &a3, &a4, &a5, &a6, &a7});
}

Format::Format(String pattern, Formattable a0, Formattable a1, Formattable a2, Formattable a3, Formattable a4,
               Formattable a5, Formattable a6, Formattable a7, Formattable a8)
    : Format(std::move(pattern))
{
    setArguments({&a0, &a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8});
}

Format::Format(String pattern, Formattable a0, Formattable a1, Formattable a2, Formattable a3, Formattable a4,
               Formattable a5, Formattable a6, Formattable a7, Formattable a8, Formattable a9)
    : Format(std::move(pattern))
{
    setArguments({&a0, &a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8, &a9});
}

Format::Format(String pattern, int count, const Formattable* arguments) : Format(std::move(pattern))
{
    // A negative count copies nothing and is stored as 0 below.
    const int taken = count < MAX_ARGUMENTS ? count : MAX_ARGUMENTS;
    for (int i = 0; i < taken; ++i)
    {
        m_arguments[i] = arguments[i];
    }
    m_argumentCount = taken > 0 ? taken : 0;
}

// Takes pointers because the elements of an initializer_list are const and could only be copied;
// through them the constructors' own parameters are moved from. There is no bound check here, so a
// caller must pass at most MAX_ARGUMENTS.
void Format::setArguments(std::initializer_list<Formattable*> arguments)
{
    m_argumentCount = 0;
    for (Formattable* argument : arguments)
    {
        m_arguments[m_argumentCount++] = std::move(*argument);
    }
}

// The arguments stay, so the same values can be formatted with another pattern.
void Format::setPattern(const String& pattern)
{
    m_pattern = pattern;
}

int Format::format(char* buffer, int size) const
{
    const char* const pattern = m_pattern.c_str();
    const int length = m_pattern.length();
    int position = 0;
    // Bytes between the markup are written a run at a time, cut where the buffer ends.
    const auto write = [&](int from, int to)
    {
        // Turns negative once position has passed size, and then nothing is copied. With size 8
        // and position 6, a run of 5 bytes copies 2.
        const int fits = size - position < to - from ? size - position : to - from;
        if (fits > 0)
        {
            std::memcpy(buffer + position, pattern + from, static_cast<size_t>(fits));
        }
        // Advances by the full run even when it was cut, so that the return value gives the space
        // really needed.
        position += to - from;
    };
    int i = 0;
    while (i < length)
    {
        int run = i;
        while (run < length && pattern[run] != '\\' && pattern[run] != '{')
        {
            ++run;
        }
        write(i, run);
        i = run;
        if (i == length)
        {
            break;
        }
        if (pattern[i] == '\\')
        {
            // The next byte, whatever it is, is written as it stands; a final backslash writes nothing.
            if (i + 1 < length)
            {
                write(i + 1, i + 2);
            }
            // After a final backslash this steps one past length, which still ends the loop.
            i += 2;
            continue;
        }
        // A brace as the very last byte is ordinary text, whereas an unclosed one with anything
        // after it throws.
        if (i + 1 == length)
        {
            write(i, i + 1);
            break;
        }
        const int open = i + 1;
        int close = open;
        while (close < length && pattern[close] != '}')
        {
            ++close;
        }
        if (close == length)
        {
            throwPatternError("Failed to format \"{0}\", '}' not found after {1}", m_pattern, open);
        }
        if (close == open)
        {
            throwPatternError("Failed to format \"{0}\", argument index not found at {1}", m_pattern, open);
        }
        if (!Character::isDigit(static_cast<unsigned char>(pattern[open])))
        {
            throwPatternError("Failed to format \"{0}\", digit expected at {1}", m_pattern, open);
        }
        // Just one digit is read, which is why ten arguments are the limit.
        const int index = pattern[open] - '0';
        if (index >= m_argumentCount)
        {
            throwPatternError("Failed to format \"{0}\", invalid argument index at {1}", m_pattern, open);
        }
        // An offset into the whole pattern: for "{0,00}" at the start it is 3, the first byte
        // after the comma; for "{0}" it is 2, the closing brace.
        const int pictureStart = open + 1 < length && pattern[open + 1] == ',' ? open + 2 : open + 1;
        // With no room left the argument gets a null buffer and size 0, yet the length it returns
        // still counts towards position.
        const int room = size > position ? size - position : 0;
        position +=
            m_arguments[index].format(room > 0 ? buffer + position : nullptr, room, m_pattern, pictureStart);
        i = close + 1;
    }
    // A cut result gives up its last byte to the terminator: with size 8 and position 11 the zero
    // goes to index 7. A size of 0 yields -1, and nothing is written.
    const int terminator = position < size - 1 ? position : size - 1;
    if (terminator >= 0)
    {
        buffer[terminator] = 0;
    }
    return position + 1;
}

String Format::format() const
{
    char buffer[FIRST_BUFFER_SIZE];
    const int needed = format(buffer, FIRST_BUFFER_SIZE);
    // The strict comparison sends a result of exactly 512 bytes to the heap as well.
    if (needed < FIRST_BUFFER_SIZE)
    {
        return String(buffer);
    }
    // The first pass has measured the length, so the second one cannot be cut. The nothrow form
    // returns null on failure, which is turned into the engine's own exception.
    const std::unique_ptr<char[]> block(new (std::nothrow) char[static_cast<size_t>(needed) + 2]());
    if (!block)
    {
        throw_OutOfMemoryException();
    }
    format(block.get(), needed + 2);
    return String(block.get());
}

} // namespace lang

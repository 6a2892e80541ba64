#pragma once

namespace lang
{

// Throws a lang::OutOfMemoryException with an empty message. Declared apart from the exception class
// so that the containers can raise it without pulling in the message classes, which use them.
[[noreturn]] void throw_OutOfMemoryException();

} // namespace lang

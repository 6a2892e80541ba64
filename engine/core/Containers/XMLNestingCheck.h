#pragma once

#include "lang/String.h"

namespace Containers
{

// Guards the XML library, which parses nested elements recursively, against texts from other players that
// are nested deep enough to exhaust the stack. It follows the library's own reading of markup (comments,
// CDATA sections, declarations, other "<!" and "<?" nodes, quoted attribute values) without building
// anything, and refuses a text whose reading could differ from the library's: malformed UTF-8 lead bytes,
// stray characters inside a tag.
class XMLNestingCheck
{
public:
    // Far deeper than any property list of the system, and shallow enough for the recursive parser on any
    // thread.
    static constexpr int MAX_DEPTH = 128;

    // True when the text, up to its NUL, nests elements at most maxDepth deep and is read here as the
    // library reads it; a text the library stops reading early passes with what it would read.
    static bool Accepts(const char* text, int maxDepth);

    // The text as a writer puts it into a document, so that Accepts takes it and the library reads back
    // what was written: a byte that begins no whole UTF-8 character is taken as a Latin-1 character and
    // written as its UTF-8 form, and the marks that the library would skip while reading (U+FEFF, U+FFFE,
    // U+FFFF) are left out. A text without such bytes stays as it is.
    static lang::String Readable(const char* text);
};

} // namespace Containers

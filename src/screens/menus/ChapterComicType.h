#pragma once

namespace UI
{

// Which comic of a chapter: the one that opens it or the one that closes it.
struct ChapterComicType
{
    enum Enum
    {
        Begin = 0,
        End = 1
    };
};

} // namespace UI

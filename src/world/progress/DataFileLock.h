#pragma once

#include "lang/Mutex.h"

namespace zq
{

// The one lock of the data directory's level lists and their files: the render thread and the sharing
// workers both read, change and write them, so every load and save of a location list or its progress,
// and every change of a list together with its files, holds it. Recursive, so a caller may hold it
// around several of those steps. Taken before any other lock of the game.
class DataFileLock
{
public:
    static lang::Mutex& Get();
};

} // namespace zq

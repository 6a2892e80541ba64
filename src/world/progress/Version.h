#pragma once

#include "lang/String.h"

namespace zq
{

// The game's version texts, as the level server and the news page are told them.
class Version
{
public:
    static lang::String Get();
    static lang::String GetRevision();
};

} // namespace zq

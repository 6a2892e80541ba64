#pragma once

#include "lang/String.h"

// The root of the read-only asset tree.
class Storage
{
public:
    // The host's default data path joined with "Data".
    static lang::String GetApplicationPath();
};

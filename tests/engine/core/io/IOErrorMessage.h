#pragma once

#include "io/IOException.h"

#include <string>

// The formatted message of the io::IOException that work throws, or "no error".
template <class Work> std::string ioErrorOf(Work work)
{
    try
    {
        work();
    }
    catch (const io::IOException& error)
    {
        return error.getMessage().format().c_str();
    }
    return "no error";
}

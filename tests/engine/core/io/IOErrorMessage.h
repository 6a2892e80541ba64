#pragma once

#include "io/IOException.h"
#include "support/ErrorMessage.h"

#include <string>

// The formatted message of the io::IOException that work throws, or "no error".
template <class Work> std::string ioErrorOf(Work work)
{
    return test::errorOf<io::IOException>(work);
}

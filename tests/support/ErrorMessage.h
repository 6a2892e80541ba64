#pragma once

#include <string>

namespace test
{

// The formatted message of the Error that work throws, or "no error".
template <class Error, class Work> std::string errorOf(Work work)
{
    try
    {
        work();
    }
    catch (const Error& error)
    {
        return error.getMessage().format().c_str();
    }
    return "no error";
}

} // namespace test

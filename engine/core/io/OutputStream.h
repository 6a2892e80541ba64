#pragma once

#include "lang/Object.h"
#include "lang/String.h"

namespace io
{

// Sink of bytes. Streams are used by one thread at a time.
class OutputStream : public lang::Object
{
public:
    ~OutputStream() override = default;

    // Appends size bytes, or throws.
    virtual void write(const void* data, int size) = 0;
    // The stream's name, for messages.
    virtual lang::String toString() const = 0;
};

} // namespace io

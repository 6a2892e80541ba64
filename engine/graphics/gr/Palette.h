#pragma once

#include "gr/ContextObject.h"
#include "gr/SurfaceFormat.h"

namespace gr
{

// A colour table for paletted surfaces; entries go in and out converted between formats.
class Palette : public ContextObject
{
public:
    Palette();
    ~Palette() override;

    // Callers keep first + count within entries().
    virtual void setEntries(int first, const void* src, const SurfaceFormat& srcFormat, int count) = 0;
    virtual void getEntries(int first, void* dst, const SurfaceFormat& dstFormat, int count) = 0;
    virtual int entries() const = 0;
};

} // namespace gr

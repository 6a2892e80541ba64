#pragma once

#include "gr/ContextObject.h"
#include "gr/SurfaceFormat.h"

namespace gr
{

// Base of every texture kind: its size and pixel format.
class BaseTexture : public ContextObject
{
public:
    explicit BaseTexture(ClassId classId);
    ~BaseTexture() override;

    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual SurfaceFormat format() const = 0;
};

} // namespace gr

#pragma once

#include "gr/BaseTexture.h"

namespace gr
{

// A cube-map texture. The factory exists for every back end; the OpenGL ES 1.1 context refuses it.
class CubeTexture : public BaseTexture
{
public:
    CubeTexture();
    ~CubeTexture() override;
};

} // namespace gr

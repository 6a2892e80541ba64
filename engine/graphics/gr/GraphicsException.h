#pragma once

#include "lang/Exception.h"

namespace gr
{

// Every error of the graphics engine: unknown formats, missing shader templates, unsupported resources.
class GraphicsException : public lang::Exception
{
public:
    using lang::Exception::Exception;
};

} // namespace gr

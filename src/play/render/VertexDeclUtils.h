#pragma once

#include "play/render/VertexDecl.h"

namespace zq
{

// Sizes and offsets of a vertex declaration's elements, as the GL pointers need them.
class VertexDeclUtils
{
public:
    // Bytes of one element: its components times 2 for shorts, 1 for bytes and 4 for anything else.
    static int GetElementSizeInBytes(const VertexDeclElement& element);
    // Bytes of one vertex, the stride of its buffer.
    static int GetSizeInBytes(const VertexDecl& decl);
    // Bytes before the first element of that usage; -1 when none has it.
    static int GetOffset(const VertexDecl& decl, VertexElementUsage::Enum usage);
    static bool IsPresent(const VertexDecl& decl, VertexElementUsage::Enum usage);
};

} // namespace zq

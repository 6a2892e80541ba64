/*
 * Keeps a vertex layout in a fixed array filled from the front, so iterating visits just the
 * elements added.
 */
#include "play/render/VertexDecl.h"

namespace zq
{

VertexDecl::VertexDecl() : elements(), count(0) {}

bool VertexDecl::Add(uint16_t components, VertexElementType::Enum type, VertexElementUsage::Enum usage)
{
    if (count >= MaxElements)
    {
        return false;
    }
    elements[count++] = VertexDeclElement{components, type, usage};
    return true;
}

int VertexDecl::GetCount() const
{
    return count;
}

const VertexDeclElement* VertexDecl::begin() const
{
    return elements;
}

const VertexDeclElement* VertexDecl::end() const
{
    // One past the last added element, not the array's end; equal to begin when empty.
    return elements + count;
}

} // namespace zq
